#include "sampletest/clsNoRepeat.h"

#include "core/Services.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Int() of the classic runtime: rounds toward minus infinity.
int wholePart(float value)
{
    return int(std::floor(value));
}

} // namespace

float valueInRange(double r, float Low, float High)
{
    float value = float(double(Low) + r * (double(High) - double(Low)));
    if (High > Low && value >= High)
        value = std::nextafter(High, Low);
    return value;
}

clsNoRepeat::clsNoRepeat(const Services& services) : m_services(services) {}

bool clsNoRepeat::Non_Repeating_Numbers(int Quantity, int MaxValue, NumberList& Result, const int& Lowest,
                                        const bool& Sorted)
{
    Result = NumberList(1, {});
    if (Quantity < 1 || MaxValue < 1) {
        refuse(QStringLiteral("Cannot process values less than one."));
        return false;
    }
    if (Lowest >= MaxValue) {
        refuse(QStringLiteral("The lowest possible number is greater than or equal to the maximum value."));
        return false;
    }
    if (Lowest > MaxValue - Quantity) {
        refuse(QStringLiteral("The base number is greater than or equal to the maximum value."));
        return false;
    }
    if (Quantity > MaxValue) {
        refuse(QStringLiteral("Quantity requested is greater than the value to choose from."));
        return false;
    }

    Result.values.resize(Quantity);
    if (Quantity == 1) {
        // Five draws in a row, the last one kept, as the old routine did.
        for (int draw = 0; draw < 5; ++draw)
            Result(1) = wholePart(Rnd2(float(Lowest), float(MaxValue)));
        return true;
    }

    // The pool holds only the numbers that may be drawn, counted from 1 so the mix moves
    // every one of them. Mixing numbers below Lowest only to skip them afterwards gives
    // the same kind of result for many times the work on a large question bank.
    const int first = std::max(0, Lowest);
    NumberList pool(1, {});
    pool.values.reserve(MaxValue - first);
    for (int value = first; value < MaxValue; ++value)
        pool.values.append(value);
    if (std::optional<NumberList> mixed = Mix_The_Numbers(pool))
        pool = std::move(*mixed);
    for (int count = 1; count <= Quantity; ++count)
        Result(count) = pool(count);

    if (!Sorted)
        return true;
    if (Quantity > 25) {
        int low = 1;
        int high = Quantity;
        QuickSort(Result, low, high);
        return true;
    }
    // Short lists: an exchange sort that starts over after every exchange.
    int i = 1;
    while (i <= Quantity - 1) {
        if (Result(i) > Result(i + 1)) {
            SwapNumbers(Result(i), Result(i + 1));
            i = 1;
        } else {
            ++i;
        }
    }
    return true;
}

std::optional<NumberList> clsNoRepeat::Mix_The_Numbers(NumberList& List)
{
    const int lo = List.lowerBound;
    const int hi = lo == 0 ? List.upperBound() - 1 : List.upperBound();
    if (lo >= hi)
        return std::nullopt;

    const int passes = wholePart(Rnd2(5, 10));
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = lo; i <= hi; ++i) {
            // The partner is drawn from lo .. hi - 1. In a span of two entries that range
            // holds only lo, so lo has no partner on its own turn and waits for hi's turn
            // instead of drawing for ever.
            if (hi - lo == 1 && i == lo)
                continue;
            int j = i;
            while (j == i)
                j = wholePart(Rnd2(float(lo), float(hi)));
            SwapNumbers(List(i), List(j));
        }
    }
    return List;
}

void clsNoRepeat::QuickSort(NumberList& List, int Low, int High)
{
    if (Low >= High)
        return;
    // The middle index rounded half to even, as the classic integer conversion did.
    const int middle = int(std::nearbyint((double(Low) + double(High)) / 2.0));
    const std::int32_t pivot = List(middle);
    int i = Low;
    int j = High;
    while (i <= j) {
        while (List(i) < pivot && i < High)
            ++i;
        while (pivot < List(j) && j > Low)
            --j;
        if (i <= j) {
            SwapNumbers(List(i), List(j));
            ++i;
            --j;
        }
    }
    if (Low < j)
        QuickSort(List, Low, j);
    if (i < High)
        QuickSort(List, i, High);
}

float clsNoRepeat::Rnd2(float Low, float High)
{
    // Events run before the first draw and then before every 32nd: a click or a clock
    // tick waits a few microseconds at most, while a mix of thousands of numbers does not
    // spend most of its time in empty event passes.
    if (m_draws++ % EventPassEvery == 0)
        m_services.events->processPendingEvents();
    // The one generator was seeded once at start-up; seeding it again from the clock
    // would repeat the same values many times within one second.
    return valueInRange(m_services.random->nextUnit(), Low, High);
}

void clsNoRepeat::SwapNumbers(std::int32_t& first, std::int32_t& second)
{
    std::swap(first, second);
}

void clsNoRepeat::refuse(const QString& text)
{
    m_services.messageBoxes->tell(text, QStringLiteral("Non-Repeating Numbers"), MsgIcon::Information);
}
