#pragma once

#include "history/HistorySnapshot.h"
#include "history/ProgressReport.h"
#include "history/QuestionKey.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct ContentTables;

/// Everything "My Progress" shows, read from the history file in one go. On a large
/// history this takes a good part of a second, so the window runs it on another thread:
/// it opens a read-only store of its own there, which is only used on that thread.
struct HistoryReading {
    /// False when there is no history yet, it cannot be opened, or it holds nothing.
    bool hasHistory = false;
    HistorySnapshot history;
    QList<QuestionKey> bank; ///< the questions on offer (QuestionKey::allOf)
    ProgressReport report;

    static HistoryReading read(const QString& path, const ContentTables& tables, const QDateTime& now);
};
