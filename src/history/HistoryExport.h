#pragma once

#include "history/HistorySnapshot.h"
#include "history/StoredAnswer.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QList>

/// The history in forms for other programs: the learner's "Export..." CSV and the JSON
/// that `tarvelo-etf history` prints for scripts.
class HistoryExport {
public:
    /// One row per answer, oldest first, UTF-8 with CR LF line ends and a header row:
    /// time (ISO-8601, UTC), question (key), bank, quest_no, part (1-4), mode,
    /// chosen (1-3 as the learner counts, empty when unanswered), right (yes/no),
    /// rating (1-4), seconds (one decimal), test (the sample test's number, or empty).
    /// Then, when `texts` knows the question (by key), the question's text, the chosen
    /// answer's text and the right answer's text. Every text field that a spreadsheet
    /// would take for a formula (starting with =, +, -, @, tab or CR) starts with an
    /// apostrophe instead, which the import takes off again.
    struct QuestionTexts {
        QString question;
        QString answers[3];
        int right = -1; ///< 0 to 2
    };
    static QByteArray answersCsv(const QList<StoredAnswer>& answers,
                                 const QHash<QString, QuestionTexts>& texts = {});
    /// The header row of answersCsv, without its line end.
    static const QByteArray CsvHeader;
    /// The header row that exports of earlier versions began with.
    static const QByteArray EarlierCsvHeader;
    /// A text field as written: quoted when it must be, and never a formula.
    static QByteArray csvField(const QString& text);

    /// {"answers": [...], "cards": [...], "tests": [...]}; cards by question key.
    static QByteArray json(const QList<StoredAnswer>& answers, const HistorySnapshot& history);
};
