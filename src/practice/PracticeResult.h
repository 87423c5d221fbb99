#pragma once

#include "core/FileSaver.h"
#include "session/SessionState.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>

/// The counts of one practice result.
struct PracticeTally {
    /// Items 0 to 4: right answers in Parts 1 to 5; items 5 to 9: wrong answers in
    /// Parts 1 to 5. Items 4 and 9 count the Australian values, which only a home with a
    /// values bank has.
    std::array<std::int16_t, 10> PartCounts{};
    std::int16_t AnsweredCount = 0;

    int totalRight() const;
    int totalWrong() const;
    /// Right answers as a share of the answered ones, times 100; 0 when none was answered.
    double percentage() const;
    /// The percentage rounded to a whole number, a half going to the even neighbour.
    int roundedPercentage() const;
};

/// Counts the entries 0 to `upperBound` of the practice answer table (the question
/// table's upper bound): entries with a Part of 1 to 5 are answered, right or wrong by
/// their Correct flag; the rest are skipped.
PracticeTally TallyAnswers(const QVector<PracticeAnswer>& answers, int upperBound);

/// Rounds to the nearest whole number, a value exactly halfway going to the even one.
double roundHalfToEven(double value);

/// The date as the result file shows it: the user's short date format, in Latin-1
/// (ResultFileWriter::fileDateText). The file's name is made from this text too.
QString shortDateText(const QDate& date);

/// The date part of the result file name: the date text split at "/" if it holds one,
/// else at ".", else at "-", and the digits of its first three pieces run together.
/// Empty when the text does not split into three pieces with digits.
std::optional<QString> resultDatePart(const QString& shortDate);

/// The date part for a date whose text does not split into three pieces (such as
/// "13 Dec 2026"): day, month and year in digits, in that order.
QString numericDatePart(const QDate& date);

/// The result file's name for a date part: "prac_result" + date part + ".txt".
QString practiceResultFileName(const QString& datePart);

/// The eight lines of the result file, in Latin-1 with CR LF line ends; a number written
/// as a number carries one blank before and one after it. With `valuesRow` a ninth line
/// gives the Australian values like the four sections.
QByteArray practiceResultFileBytes(const QString& shortDate, const PracticeTally& tally, bool valuesRow = false);

/// Writes the whole file or nothing: the earlier file of the same name stays untouched
/// when the write fails, and a full disk is named as such. Returns the reason for a
/// failure, or nothing on success.
std::optional<QString> writeResultFile(const QString& path, const QByteArray& bytes,
                                       const FileSaver& saver = *realFileSaver());
