#pragma once

#include <QString>

class HistoryRecorder;

/// The two ways of practising from the study history, beside the practice ranges.
enum class StudyMode { Mistakes, TodaysReview };

/// What the learner calls the mode: the caption of its menu button and the practice
/// window's heading.
inline QString studyModeTitle(StudyMode mode)
{
    return mode == StudyMode::Mistakes ? QStringLiteral("My Mistakes") : QStringLiteral("Today's Review");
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
