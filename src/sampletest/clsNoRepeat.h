#pragma once

#include <QVector>

#include <cstdint>
#include <optional>

struct Services;

/// Low + r * (High - Low) in single precision, kept below High when High is above Low:
/// rounding to single precision would otherwise carry an r just below 1 up to High.
float valueInRange(double r, float Low, float High);

/// A list of whole numbers with its own lower bound; both bounds count as inside.
struct NumberList {
    int lowerBound = 0;
    QVector<std::int32_t> values;

    NumberList() = default;
    NumberList(int lower, QVector<std::int32_t> numbers) : lowerBound(lower), values(std::move(numbers)) {}

    int upperBound() const { return lowerBound + int(values.size()) - 1; }
    bool isEmpty() const { return values.isEmpty(); }
    std::int32_t& operator()(int index) { return values[index - lowerBound]; }
    std::int32_t operator()(int index) const { return values[index - lowerBound]; }
    bool operator==(const NumberList&) const = default;
};

/// Draws distinct random whole numbers from a range, mixes and sorts lists of them. It
/// keeps no numbers of its own: every draw comes from the program's one random source,
/// and the draws let pending window events run at short intervals, so a long mix never
/// freezes the window. Invalid requests are refused with a message box.
class clsNoRepeat {
public:
    explicit clsNoRepeat(const Services& services);

    /// Fills `Result`, numbered from 1, with `Quantity` distinct numbers from `Lowest`
    /// (from 0 when it is negative) up to `MaxValue` - 1, in random order unless `Sorted`.
    /// False, with `Result` empty, after one of the four refusals.
    bool Non_Repeating_Numbers(int Quantity, int MaxValue, NumberList& Result, const int& Lowest, const bool& Sorted);

    /// Mixes `List` in place and returns a copy; nothing when the list is too short to
    /// mix. A list counted from 0 keeps its last entry where it is.
    std::optional<NumberList> Mix_The_Numbers(NumberList& List);

    /// Sorts List(Low) .. List(High) ascending in place.
    void QuickSort(NumberList& List, int Low, int High);

    /// Low + r * (High - Low), r uniform in [0, 1), in single precision and always
    /// below High when High is above Low.
    float Rnd2(float Low, float High);

private:
    static void SwapNumbers(std::int32_t& first, std::int32_t& second);
    void refuse(const QString& text);

    /// Draws between two passes of pending events.
    static constexpr int EventPassEvery = 32;

    const Services& m_services;
    long long m_draws = 0;
};
