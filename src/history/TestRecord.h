#pragma once

#include "history/AnswerRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// One finished sample test and every question in it, kept together.
struct TestRecord {
    QDateTime finished;
    QString rules;   ///< the name of the rules it was sat under
    int score = 0;   ///< right answers
    int total = 0;   ///< questions in the test
    QString verdict; ///< the verdict as the learner saw it
    int seconds = 0; ///< time taken
    QList<AnswerRecord> answers; ///< one per question, unanswered ones with no choice
};
