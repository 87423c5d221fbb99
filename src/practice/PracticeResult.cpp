#include "practice/PracticeResult.h"

#include "core/ResultFileWriter.h"

#include <QStringList>

#include <cmath>

int PracticeTally::totalRight() const
{
    return PartCounts[0] + PartCounts[1] + PartCounts[2] + PartCounts[3] + PartCounts[4];
}

int PracticeTally::totalWrong() const
{
    return PartCounts[5] + PartCounts[6] + PartCounts[7] + PartCounts[8] + PartCounts[9];
}

double PracticeTally::percentage() const
{
    if (AnsweredCount == 0)
        return 0.0;
    return double(totalRight()) / double(AnsweredCount) * 100.0;
}

int PracticeTally::roundedPercentage() const
{
    return int(roundHalfToEven(percentage()));
}

PracticeTally TallyAnswers(const QVector<PracticeAnswer>& answers, int upperBound)
{
    PracticeTally tally;
    const int last = std::min(upperBound, int(answers.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const PracticeAnswer& entry = answers.at(i);
        if (entry.Part < 1 || entry.Part > 5)
            continue;
        if (entry.Correct == 1)
            ++tally.PartCounts[entry.Part - 1];
        else
            ++tally.PartCounts[entry.Part + 4];
        ++tally.AnsweredCount;
    }
    return tally;
}

double roundHalfToEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

QString shortDateText(const QDate& date)
{
    return ResultFileWriter::fileDateText(date);
}

std::optional<QString> resultDatePart(const QString& shortDate)
{
    return ResultFileWriter::datePartOf(shortDate);
}

QString numericDatePart(const QDate& date)
{
    return ResultFileWriter::numericDatePart(date);
}

QString practiceResultFileName(const QString& datePart)
{
    return QStringLiteral("prac_result") + datePart + QStringLiteral(".txt");
}

namespace {

// A number written as a number: a blank for the sign, the digits, a blank after.
QString asPrintedNumber(int number)
{
    return (number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number)) + QLatin1Char(' ');
}

} // namespace

QByteArray practiceResultFileBytes(const QString& shortDate, const PracticeTally& tally, bool valuesRow)
{
    QStringList lines;
    lines << QStringLiteral("Practice test on ") + shortDate;
    lines << QStringLiteral("Correct = ") + asPrintedNumber(tally.totalRight());
    lines << QStringLiteral("Incorrect = ") + asPrintedNumber(tally.totalWrong());
    lines << QStringLiteral("Percentage = ") + QString::number(tally.roundedPercentage()) + QLatin1Char('%');
    for (int part = 1; part <= (valuesRow ? 5 : 4); ++part)
        lines << QStringLiteral("Section%1Correct = %2Incorrect = %3")
                     .arg(part)
                     .arg(tally.PartCounts[part - 1])
                     .arg(tally.PartCounts[part + 4]);
    return ResultFileWriter::fileBytes(lines);
}

std::optional<QString> writeResultFile(const QString& path, const QByteArray& bytes, const FileSaver& saver)
{
    const FileSaveOutcome outcome = ResultFileWriter::saveWhole(path, bytes, saver);
    if (outcome.saved)
        return std::nullopt;
    return outcome.reason;
}
