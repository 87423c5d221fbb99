#pragma once

#include "history/HistorySnapshot.h"
#include "history/StoredAnswer.h"

#include <QByteArray>
#include <QList>

/// The history in forms for other programs: the learner's "Export..." CSV and the JSON
/// that `tarvelo-etf history` prints for scripts.
class HistoryExport {
public:
    /// One row per answer, oldest first, UTF-8 with CR LF line ends and a header row:
    /// time (ISO-8601, UTC), question (key), bank, quest_no, part (1-4), mode,
    /// chosen (1-3 as the learner counts, empty when unanswered), right (yes/no),
    /// rating (1-4), seconds (one decimal), test (the sample test's number, or empty).
    static QByteArray answersCsv(const QList<StoredAnswer>& answers);

    /// {"answers": [...], "cards": [...], "tests": [...]}; cards by question key.
    static QByteArray json(const QList<StoredAnswer>& answers, const HistorySnapshot& history);
};
