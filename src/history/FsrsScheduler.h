#pragma once

#include "history/FsrsCard.h"

#include <array>

/// The FSRS-6 spaced-repetition scheduler with whole-day intervals: no short-term
/// steps and no random fuzz, so the same answers always give the same dates. The
/// arithmetic follows the published model step by step, including its rounding to
/// eight decimals, so that results agree with other implementations of it.
class FsrsScheduler {
public:
    static constexpr std::array<double, 21> DefaultWeights{
        0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
        1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    static constexpr double DefaultRetention = 0.9;
    static constexpr int MaximumIntervalDays = 36500;

    explicit FsrsScheduler(double desiredRetention = DefaultRetention);

    /// The card after an answer given at `now`. Days are counted as calendar days in
    /// the time zone of `now`, so a review late in the evening and one early next
    /// morning are a day apart.
    FsrsCard review(const FsrsCard& card, const QDateTime& now, FsrsRating rating) const;

    /// The probability of recalling the card at `now` (0 for a new card).
    double retrievability(const FsrsCard& card, const QDateTime& now) const;

    /// Whole calendar days from `from` to `to`, in the time zone of `to`; never negative.
    static int elapsedDays(const QDateTime& from, const QDateTime& to);

    /// Whole days until the next review for a stability.
    int intervalDays(double stability) const;

private:
    struct Memory {
        double stability;
        double difficulty;
    };

    double forgettingCurve(double elapsedDays, double stability) const;
    double initialStability(FsrsRating rating) const;
    double initialDifficulty(FsrsRating rating) const;
    double nextDifficulty(double difficulty, FsrsRating rating) const;
    double recallStability(double difficulty, double stability, double recall, FsrsRating rating) const;
    double forgetStability(double difficulty, double stability, double recall) const;
    Memory nextMemory(const FsrsCard& card, double recall, FsrsRating rating) const;

    std::array<double, 21> m_w = DefaultWeights;
    double m_decay;
    double m_factor;
    double m_intervalModifier;
};
