#include "core/ResultFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

// Digits of any script as 0 to 9; everything else as it is.
QChar latinDigit(QChar c)
{
    return c.isDigit() ? QChar(char16_t(u'0' + c.digitValue())) : c;
}

// Reads the failure off the file before it is thrown away: a cancelled copy no longer
// shows what filled the disk.
FileSaveOutcome failureOf(SavingFile& file, const QString& fallback, bool throwAway = true)
{
    FileSaveOutcome outcome;
    outcome.diskFull = file.outOfSpace();
    if (outcome.diskFull)
        outcome.reason = QStringLiteral("the disk is full");
    else
        outcome.reason = file.errorString().isEmpty() ? fallback : file.errorString();
    if (throwAway)
        file.cancel();
    return outcome;
}

} // namespace

ResultFileWriter::ResultFileWriter(const QString& folder, const QString& stem, const QDate& date)
    : m_dateText(fileDateText(date)), m_path(pathFor(folder, stem, date))
{
}

QString ResultFileWriter::pathFor(const QString& folder, const QString& stem, const QDate& date)
{
    const QDir dir(folder);
    const QString named = dir.filePath(stem + datePart(date) + QStringLiteral(".txt"));
    if (!QFileInfo::exists(named) || isFileOfDay(named, fileDateText(date)))
        return named;
    // Unpadded short dates give two days the same digits (11/1 and 1/11): the other
    // day's file stays, and this day's takes a name that holds its whole date.
    return dir.filePath(stem + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
}

bool ResultFileWriter::isFileOfDay(const QString& path, const QString& dateText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The first line ends with the day's date: "Tested on 13/12/26".
    QString firstLine = QString::fromLatin1(file.readLine(4096));
    while (firstLine.endsWith(QLatin1Char('\n')) || firstLine.endsWith(QLatin1Char('\r')))
        firstLine.chop(1);
    return firstLine.endsWith(QLatin1Char(' ') + dateText);
}

FileSaveOutcome ResultFileWriter::write(const QStringList& lines, const FileSaver& saver) const
{
    return saveWhole(m_path, fileBytes(lines), saver);
}

QString ResultFileWriter::fileDateText(const QDate& date)
{
    // The default locale is the user's own unless a test pins another.
    const QString shortDate = QLocale().toString(date, QLocale::ShortFormat);
    QString text;
    for (const QChar c : shortDate) {
        // Right-to-left locales set direction marks between the numbers.
        if (c.category() == QChar::Other_Format)
            continue;
        text += latinDigit(c);
    }
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return date.toString(Qt::ISODate);
    }
    return text;
}

std::optional<QString> ResultFileWriter::datePartOf(const QString& dateText)
{
    QChar separator = QLatin1Char('-');
    if (dateText.contains(QLatin1Char('/')))
        separator = QLatin1Char('/');
    else if (dateText.contains(QLatin1Char('.')))
        separator = QLatin1Char('.');
    const QStringList pieces = dateText.split(separator);
    if (pieces.size() < 3)
        return std::nullopt;
    // Only digits go into a file name: no blanks, letters or marks that some short
    // dates carry beside their numbers.
    QString part;
    for (int i = 0; i < 3; ++i) {
        QString digits;
        for (const QChar c : pieces.at(i)) {
            if (c.isDigit())
                digits += latinDigit(c);
        }
        if (digits.isEmpty())
            return std::nullopt;
        part += digits;
    }
    return part;
}

QString ResultFileWriter::numericDatePart(const QDate& date)
{
    // Day and month in two digits each, so no two days share a name (11 Jan and 1 Nov).
    return date.toString(QStringLiteral("ddMMyyyy"));
}

QString ResultFileWriter::datePart(const QDate& date)
{
    return datePartOf(fileDateText(date)).value_or(numericDatePart(date));
}

QByteArray ResultFileWriter::fileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

FileSaveOutcome ResultFileWriter::saveWhole(const QString& path, const QByteArray& bytes, const FileSaver& saver)
{
    const std::unique_ptr<SavingFile> file = saver.saving(path);
    if (!file->open())
        return failureOf(*file, QStringLiteral("the file could not be made"));
    if (file->write(bytes) != bytes.size())
        return failureOf(*file, QStringLiteral("not all of it could be written"));
    if (!file->flushToDisk())
        return failureOf(*file, QStringLiteral("it could not be written to the disk"));
    // The last word before the earlier file is replaced: a copy shorter than the text
    // must never take its place, whatever the steps above reported.
    const std::optional<qint64> size = file->sizeOnDisk();
    if (!size || *size != bytes.size())
        return failureOf(*file, QStringLiteral("the saved copy came out shorter than the result"));
    if (!file->commit())
        return failureOf(*file, QStringLiteral("the new file could not replace the old one"), false);
    FileSaveOutcome outcome;
    outcome.saved = true;
    return outcome;
}
