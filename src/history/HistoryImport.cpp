#include "history/HistoryImport.h"

#include "history/HistoryExport.h"
#include "history/HistoryStore.h"

namespace {

// Splits CSV text into rows of fields: fields in double quotes may hold commas, quotes
// (doubled) and line ends. Returns false on a quote left open.
bool splitCsv(const QString& text, QList<QStringList>& rows)
{
    QStringList row;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    if (quoted)
        return false;
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return true;
}

} // namespace

QString HistoryImport::unneutralised(const QString& field)
{
    if (field.size() >= 2 && field.at(0) == u'\'' && QStringView(u"=+-@\t\r").contains(field.at(1)))
        return field.mid(1);
    return field;
}

HistoryImport::Parsed HistoryImport::parse(const QByteArray& csv)
{
    Parsed parsed;
    const auto refuse = [&parsed](const QString& why) {
        parsed.answers.clear();
        parsed.problem = why;
        return parsed;
    };
    QList<QStringList> rows;
    QByteArray bytes = csv;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (!splitCsv(QString::fromUtf8(bytes), rows) || rows.isEmpty())
        return refuse(QStringLiteral("This file is not an export of Tarvelo2 answers."));
    const QString header = rows.first().join(u',');
    const bool withTexts = header == QString::fromLatin1(HistoryExport::CsvHeader);
    if (!withTexts && header != QString::fromLatin1(HistoryExport::EarlierCsvHeader))
        return refuse(QStringLiteral("This file is not an export of Tarvelo2 answers: its first line is not the "
                                     "line of column names an export begins with."));
    const int columns = withTexts ? 14 : 11;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        if (row.size() == 1 && row.first().isEmpty())
            continue;
        const QString where = QStringLiteral("line %1").arg(r + 1);
        if (row.size() != columns)
            return refuse(QStringLiteral("This file is not an export of Tarvelo2 answers: %1 has %2 fields instead of %3.")
                              .arg(where).arg(row.size()).arg(columns));
        AnswerRecord answer;
        bool ok = true;
        const QString timeText = unneutralised(row.at(0));
        answer.time = HistoryStore::timeFromStored(timeText);
        answer.question.key = unneutralised(row.at(1));
        answer.question.bank = unneutralised(row.at(2));
        answer.question.questNo = row.at(3).toInt(&ok);
        bool partOk = false;
        answer.question.part = row.at(4).toInt(&partOk);
        answer.mode = unneutralised(row.at(5));
        bool chosenOk = true;
        if (!row.at(6).isEmpty())
            answer.chosen = row.at(6).toInt(&chosenOk) - 1;
        const QString right = row.at(7);
        bool ratingOk = false;
        answer.rating = FsrsRating(row.at(8).toInt(&ratingOk));
        bool secondsOk = false;
        answer.seconds = row.at(9).toDouble(&secondsOk);
        answer.right = right == QLatin1String("yes");
        const bool valid = answer.time.isValid() && !answer.question.key.isEmpty() && ok && answer.question.questNo > 0 &&
                           partOk && answer.question.part >= 1 && answer.question.part <= 5 &&
                           (answer.mode == QLatin1String("practice") || answer.mode == QLatin1String("test") ||
                            answer.mode == QLatin1String("review")) &&
                           chosenOk && (!answer.chosen || (*answer.chosen >= 0 && *answer.chosen <= 2)) &&
                           (right == QLatin1String("yes") || right == QLatin1String("no")) && ratingOk &&
                           int(answer.rating) >= 1 && int(answer.rating) <= 4 && secondsOk && answer.seconds >= 0 &&
                           answer.question.key.startsWith(answer.question.bank + u'#');
        if (!valid)
            return refuse(QStringLiteral("This file is not an export of Tarvelo2 answers: %1 is not an answer as an "
                                         "export writes it.").arg(where));
        // Times are kept in the learner's own time zone, as the program gives them.
        answer.time = answer.time.toLocalTime();
        parsed.answers.append(answer);
    }
    return parsed;
}
