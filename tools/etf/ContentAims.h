#pragma once

#include "etf/ContentFigures.h"

#include <QStringList>

/// What a home's questions aim at, so that a learner cannot pass by guessing from the
/// shape of the options, and so that people new to English can read them: the right
/// answer no more often the longest option than chance allows, right answers spread over
/// the positions, True and False right about equally often, short sentences and plain
/// words.
class ContentAims {
public:
    static constexpr int LongestRightMostPercent = 40;
    static constexpr int PositionLeastPercent = 25;
    static constexpr int PositionMostPercent = 42;
    static constexpr int TrueLeastPercent = 35;
    static constexpr int TrueMostPercent = 65;
    static constexpr int WordsPerSentenceMost = 15;
    static constexpr int ReadingEaseLeast = 60;

    /// One line for each aim `figures` misses, naming the figure, its value and the aim.
    /// A share with nothing to share out (no three-option questions, say) misses nothing.
    static QStringList shortfalls(const ContentFigures& figures);
    /// One line for each fault that no home may have, aims or not: repeated question
    /// texts, questions without a hint in the booklet or without their wave files.
    static QStringList faults(const ContentFigures& figures);
};
