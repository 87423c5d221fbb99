#pragma once

#include "history/CardRow.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

/// Answers and right answers given on one of the learner's days.
struct DayTally {
    QDate day;
    int answers = 0;
    int right = 0;
};

/// One finished sample test as read back from the history file.
struct TestRow {
    qint64 id = 0;
    QDateTime finished; ///< UTC
    QString rules;
    int score = 0;
    int total = 0;
    QString verdict;
    int seconds = 0;
};

/// Everything the study lists and the progress numbers are worked out from, read in one go.
struct HistorySnapshot {
    QHash<QString, CardRow> cards; ///< by question key
    QList<DayTally> days;          ///< oldest first
    QList<TestRow> tests;          ///< oldest first
};
