#pragma once

#include <QString>

class HistoryRecorder;

/// The ways of practising from the study history, beside the practice ranges: the two
/// lists of the menu, and the questions "Am I ready?" suggests.
enum class StudyMode { Mistakes, TodaysReview, Suggested };

/// What the learner calls the mode: the caption of its button and the practice
/// window's heading.
inline QString studyModeTitle(StudyMode mode)
{
    switch (mode) {
    case StudyMode::Mistakes: return QStringLiteral("My Mistakes");
    case StudyMode::TodaysReview: return QStringLiteral("Today's Review");
    case StudyMode::Suggested: return QStringLiteral("Practise These");
    }
    return QString();
}

/// How windows reach the learner's study history. The application implements it and
/// starts the history only once the settings are read, after the first windows exist,
/// so a window asks for the recorder each time it needs it.
class StudyHistory {
public:
    virtual ~StudyHistory() = default;
    /// The program's one recorder; null while no history is kept.
    virtual HistoryRecorder* recorder() = 0;
};
