#include "practice/JumpNumber.h"
#include "practice/PracticeAnswers.h"

#include "practice/PracticeResult.h"

#include <QLocale>

#include <cmath>
#include <limits>

std::optional<std::int16_t> convertJumpNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = roundHalfToEven(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return std::int16_t(rounded);
}

int largestJumpNumber(const ContentTables& tables, int mode)
{
    // Question numbers count from 1: the last number is the range's last index plus 1.
    return practiceLastIndex(tables, mode) + 1;
}

int clampJumpNumber(int number, const ContentTables& tables, int mode)
{
    return std::min(number, largestJumpNumber(tables, mode));
}
