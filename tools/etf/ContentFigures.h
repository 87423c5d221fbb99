#pragma once

#include "etf/FigureQuestion.h"
#include "etf/TextCounts.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

/// The figures that say how fair and how readable a set of questions is: a Part, the
/// testable Parts together, or the whole home.
struct ContentFigures {
    QString name; ///< "Part 2", "Part 4 (not tested)", "Parts 1-3 (tested)", "Home"
    int questions = 0;
    int threeOption = 0;          ///< questions with three options
    int longestRight = 0;         ///< ... whose right answer is at least as long as each other option
    std::array<int, 3> rightAt{}; ///< ... whose right answer is option 1, 2, 3
    int trueFalse = 0;            ///< two-option questions whose options are True and False
    int trueRight = 0;            ///< ... where True is right
    int repeats = 0;              ///< questions whose text an earlier question of the home already has
    TextCounts text;              ///< the questions and explanations together
    int withoutHint = 0;
    int withoutWaves = 0;

    /// Shares in percent, none when there is nothing to share out.
    std::optional<double> longestShare() const;
    std::optional<double> positionShare(int position) const;
    std::optional<double> trueShare() const;

    /// Counts `questions`: one row for each Part that has questions, then the testable
    /// Parts 1 to 3 together, then the whole home. Repeats are found over the whole
    /// list, so they count in the Part of the later question.
    static QVector<ContentFigures> of(const QVector<FigureQuestion>& questions);
    /// One line for each question whose text an earlier one already has, naming both.
    static QStringList repeatLines(const QVector<FigureQuestion>& questions);
    /// The question text as compared for repeats: lower case, letters and digits only,
    /// single spaces.
    static QString comparableText(const QString& question);
    /// Whether the options are True and False (in either order, any case).
    static bool isTrueFalse(const QuestionRecord& question);
    /// Whether the right answer is at least as long as every other option (ties count:
    /// a learner who picks the longest option is not put off by them).
    static bool rightIsLongest(const QuestionRecord& question);
};
