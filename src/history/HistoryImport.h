#pragma once

#include "history/AnswerRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// Reads back a CSV file written by "Export..." (this version's, with the texts, or an
/// earlier one's, without them) as the answers it holds. A file that is not such an
/// export is refused as a whole, with one plain sentence saying why.
class HistoryImport {
public:
    struct Parsed {
        QList<AnswerRecord> answers; ///< in the file's order
        QString problem;             ///< empty when the whole file was read
    };

    static Parsed parse(const QByteArray& csv);

    /// Takes off the apostrophe the export puts before a field a spreadsheet would run.
    static QString unneutralised(const QString& field);
};
