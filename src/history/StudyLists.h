#pragma once

#include "history/HistorySnapshot.h"
#include "history/QuestionKey.h"

#include <QDateTime>
#include <QList>

/// The two lists a learner studies from, worked out from the history for a given
/// moment. Each takes the questions on offer as `bank` (entry i is the key of question
/// index i) and answers with indexes into it, so a question whose text has changed
/// since it was answered, or that is no longer on offer, never appears.
class StudyLists {
public:
    static constexpr int NewPerDay = 10;

    /// "My Mistakes": questions answered wrong that have not since been answered right on
    /// two different days; the latest mistake first.
    static QList<int> mistakes(const HistorySnapshot& history, const QList<QuestionKey>& bank);

    /// "Today's Review": the questions due by the end of today, longest overdue first,
    /// then never-answered questions in bank order, as many as make up `newPerDay` new
    /// questions today together with those already answered for the first time today.
    static QList<int> todaysReview(const HistorySnapshot& history, const QList<QuestionKey>& bank, const QDateTime& now,
                                   int newPerDay = NewPerDay);

    /// When the next question of `bank` is due, or an invalid time when none has been answered.
    static QDateTime nextDue(const HistorySnapshot& history, const QList<QuestionKey>& bank);

    /// Up to `count` never-answered questions, in bank order: new questions beyond the
    /// day's share, for a learner who asks for them.
    static QList<int> newQuestions(const HistorySnapshot& history, const QList<QuestionKey>& bank, int count = NewPerDay);

    /// The first moment of the day after `now`, in the time zone of `now`.
    static QDateTime endOfDay(const QDateTime& now);
};
