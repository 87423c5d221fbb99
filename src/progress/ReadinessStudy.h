#pragma once

#include "history/HistorySnapshot.h"
#include "history/QuestionKey.h"
#include "sampletest/ReadinessEstimate.h"

#include <QDateTime>
#include <QList>
#include <QVector>

/// What the history says of each question for "Am I ready?": whether its first and its
/// last answer showed the learner knew it, and the recall probability the memory model
/// projects to the day of the test.
class ReadinessStudy {
public:
    /// One entry per question of `bank` (entry i is question index i). `testTime` is a
    /// moment on the day of the test.
    static QVector<ReadinessEstimate::QuestionStudy> of(const HistorySnapshot& history, const QList<QuestionKey>& bank,
                                                        const QDateTime& testTime);

    /// Whether the first answer showed the learner knew the question (right, and not a guess).
    static ReadinessEstimate::FirstAnswer firstAnswerOf(const CardRow& card);

    /// The recall probability of `card` at `testTime`, as the memory model projects it.
    static double recallOn(const CardRow& card, const QDateTime& testTime);
};
