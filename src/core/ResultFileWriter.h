#pragma once

#include "core/FileSaver.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

/// How saving a file went.
struct FileSaveOutcome {
    bool saved = false;
    bool diskFull = false;
    /// Why it was not saved, in words a user can act on; empty when saved.
    QString reason;
};

/// Writes the dated result file of a practice run or a sample test. Both modes write
/// through it, so their files share one date, one naming rule and one way of writing:
/// the date is taken once, when the writer is made, and the file's name and the date
/// written inside it both come from it, even when the day turns over in between.
class ResultFileWriter {
public:
    /// A file named `stem` + the date's digits + ".txt" in `folder` (see pathFor).
    ResultFileWriter(const QString& folder, const QString& stem, const QDate& date);

    /// The path of the day's file: `stem` + the date part + ".txt" in `folder`, unless a
    /// file of that name was written on another day (two days can share the digits of an
    /// unpadded short date); then `stem` + the date as yyyy-MM-dd + ".txt", which no
    /// other day can have. A later file of the same day replaces the earlier one.
    static QString pathFor(const QString& folder, const QString& stem, const QDate& date);

    /// Whether the file at `path` is the result of the day whose date text is
    /// `dateText`: its first line ends with that date.
    static bool isFileOfDay(const QString& path, const QString& dateText);

    /// The date as the file shows it (see fileDateText).
    QString dateText() const { return m_dateText; }
    /// The file's full path.
    QString path() const { return m_path; }

    /// Writes the lines in Latin-1, each ended by CR LF. The file is replaced only by a
    /// whole new one: on any failure the earlier file stays untouched.
    FileSaveOutcome write(const QStringList& lines, const FileSaver& saver) const;

    /// The date in the user's short date format, as the file holds it. The file is
    /// Latin-1, so digits of other scripts are written as 0 to 9 and invisible direction
    /// marks are left out; a date that still holds a character Latin-1 lacks is written
    /// as year-month-day, so nothing turns into question marks.
    static QString fileDateText(const QDate& date);

    /// The date part of a name for a date text: the text split at "/" if it holds one,
    /// else at ".", else at "-", and the digits of its first three pieces run together.
    /// Empty when there are fewer than three pieces or a piece holds no digit.
    static std::optional<QString> datePartOf(const QString& dateText);

    /// The date part when the date text gives none: day and month in two digits each,
    /// then the year in four.
    static QString numericDatePart(const QDate& date);

    /// The date part of the file name for a date: from the date as the file shows it,
    /// or from its numbers when that text does not split into three pieces.
    static QString datePart(const QDate& date);

    /// The lines as the file holds them: Latin-1, each ended by CR LF.
    static QByteArray fileBytes(const QStringList& lines);

    /// Saves `bytes` at `path` whole or not at all, checking each step itself: what the
    /// system took, the sync to disk, and the size on disk before the copy replaces the
    /// earlier file. A disk without room is named as such.
    static FileSaveOutcome saveWhole(const QString& path, const QByteArray& bytes, const FileSaver& saver);

private:
    QString m_dateText;
    QString m_path;
};
