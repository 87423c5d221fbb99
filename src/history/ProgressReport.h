#pragma once

#include "history/HistorySnapshot.h"
#include "history/QuestionKey.h"

#include <QDate>
#include <QDateTime>
#include <QList>

/// The numbers of "My Progress", worked out from the history for a given moment.
struct ProgressReport {
    /// One booklet Part of the questions on offer.
    struct PartNumbers {
        int part = 0;
        int questions = 0;  ///< on offer in this Part
        int seen = 0;       ///< answered at least once
        int remembered = 0; ///< last answered right, and recall probability of 90 % or more now
        int due = 0;        ///< due by the end of today
    };
    /// Answers of one week, Monday to Sunday of the learner's calendar.
    struct Week {
        QDate monday;
        int answers = 0;
        int right = 0;
        int percentRight() const { return answers > 0 ? int(100.0 * right / answers + 0.5) : 0; }
    };
    /// The weekly goal against the average of the last four weeks, or of the weeks since
    /// the learner's first answer when that is less than four weeks ago.
    struct Goal {
        int answersPerWeek = 0;
        double averagePerWeek = 0.0; ///< answers in the weeks counted, divided by their number
        int weeksCounted = 4;        ///< 1 to 4: the weeks begun since the first answer, at most 4
        bool met() const { return averagePerWeek >= answersPerWeek; }
    };

    static constexpr int DefaultWeeklyGoal = 50;
    static constexpr double RememberedRecall = 0.9;

    /// Parts 1 to 4, and Part 5 (Australian values) when a question of the bank is in it.
    QList<PartNumbers> parts;
    QList<Week> weeks;        ///< the weeks with answers, oldest first
    QList<TestRow> tests;     ///< every finished sample test, oldest first
    Goal goal;

    static ProgressReport compute(const HistorySnapshot& history, const QList<QuestionKey>& bank, const QDateTime& now,
                                  int weeklyGoal = DefaultWeeklyGoal);
};
