#pragma once

#include "history/HistorySnapshot.h"
#include "history/QuestionKey.h"
#include "sampletest/ReadinessEstimate.h"

#include <QDateTime>
#include <QList>
#include <QVector>

/// What the history says of each question for "Am I ready?": whether its first answer
/// was right, and the recall probability the memory model projects to the day of the
/// test.
class ReadinessStudy {
public:
    /// One entry per question of `bank` (entry i is question index i). `testTime` is a
    /// moment on the day of the test.
    static QVector<ReadinessEstimate::QuestionStudy> of(const HistorySnapshot& history, const QList<QuestionKey>& bank,
                                                        const QDateTime& testTime);

    /// The first answer was wrong when there were more wrong answers than lapses, since
    /// the model counts a lapse for every wrong answer but the first one.
    static ReadinessEstimate::FirstAnswer firstAnswerOf(const CardRow& card);

    /// The recall probability of `card` at `testTime`. The model counts whole days, so on
    /// the day of a wrong answer it still gives 1; a question just got wrong is taken as
    /// the model sees it a day later instead.
    static double recallOn(const CardRow& card, const QDateTime& testTime);
};
