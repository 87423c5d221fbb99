#include "history/FsrsScheduler.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MinStability = 0.001;
constexpr double MaxStability = 36500.0;
constexpr qint64 MillisecondsPerDay = 24LL * 60 * 60 * 1000;

// Half-way values round up, towards +infinity, as the reference model does; floor(x + 0.5)
// would be wrong for the largest double below 0.5.
double roundHalfUp(double value)
{
    const double down = std::floor(value);
    return value - down >= 0.5 ? down + 1.0 : down;
}

double roundTo8(double value)
{
    return roundHalfUp(value * 1e8) / 1e8;
}

double clamp(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

constexpr FsrsRating AllRatings[] = {FsrsRating::Again, FsrsRating::Hard, FsrsRating::Good, FsrsRating::Easy};

} // namespace

FsrsScheduler::FsrsScheduler(double desiredRetention)
{
    m_decay = -m_w[20];
    m_factor = roundTo8(std::exp(std::log(0.9) / m_decay) - 1.0);
    m_intervalModifier = roundTo8((std::pow(desiredRetention, 1.0 / m_decay) - 1.0) / m_factor);
}

int FsrsScheduler::elapsedDays(const QDateTime& from, const QDateTime& to)
{
    // Converting through the time zone database is slow; local time and UTC have faster roads.
    QDateTime converted;
    switch (to.timeSpec()) {
    case Qt::LocalTime: converted = from.toLocalTime(); break;
    case Qt::UTC: converted = from.toUTC(); break;
    default: converted = from.toTimeZone(to.timeZone()); break;
    }
    const QDate start = converted.date();
    return std::max<qint64>(0, start.daysTo(to.date()));
}

double FsrsScheduler::forgettingCurve(double elapsed, double stability) const
{
    return roundTo8(std::pow(1.0 + m_factor * elapsed / stability, m_decay));
}

double FsrsScheduler::retrievability(const FsrsCard& card, const QDateTime& now) const
{
    if (card.isNew() || card.stability <= 0.0)
        return 0.0;
    return forgettingCurve(elapsedDays(card.lastReview, now), card.stability);
}

int FsrsScheduler::intervalDays(double stability) const
{
    const double days = std::max(1.0, roundHalfUp(stability * m_intervalModifier));
    return int(std::min<double>(days, MaximumIntervalDays));
}

double FsrsScheduler::initialStability(FsrsRating rating) const
{
    return std::max(m_w[int(rating) - 1], 0.1);
}

double FsrsScheduler::initialDifficulty(FsrsRating rating) const
{
    return roundTo8(m_w[4] - std::exp((int(rating) - 1) * m_w[5]) + 1.0);
}

// Harder answers raise the difficulty, less so the nearer it is to 10; then it drifts a
// little back towards the difficulty of a first Easy answer.
double FsrsScheduler::nextDifficulty(double difficulty, FsrsRating rating) const
{
    const double delta = -m_w[6] * (int(rating) - 3);
    const double damped = roundTo8(delta * (10.0 - difficulty) / 9.0);
    const double reverted = roundTo8(m_w[7] * initialDifficulty(FsrsRating::Easy) + (1.0 - m_w[7]) * (difficulty + damped));
    return clamp(reverted, 1.0, 10.0);
}

double FsrsScheduler::recallStability(double difficulty, double stability, double recall, FsrsRating rating) const
{
    const double hardPenalty = rating == FsrsRating::Hard ? m_w[15] : 1.0;
    const double easyBonus = rating == FsrsRating::Easy ? m_w[16] : 1.0;
    const double growth = std::exp(m_w[8]) * (11.0 - difficulty) * std::pow(stability, -m_w[9]) *
                          (std::exp((1.0 - recall) * m_w[10]) - 1.0) * hardPenalty * easyBonus;
    return roundTo8(clamp(stability * (1.0 + growth), MinStability, MaxStability));
}

double FsrsScheduler::forgetStability(double difficulty, double stability, double recall) const
{
    return roundTo8(clamp(m_w[11] * std::pow(difficulty, -m_w[12]) * (std::pow(stability + 1.0, m_w[13]) - 1.0) *
                              std::exp((1.0 - recall) * m_w[14]),
                          MinStability, MaxStability));
}

FsrsScheduler::Memory FsrsScheduler::nextMemory(const FsrsCard& card, double recall, FsrsRating rating) const
{
    if (card.isNew())
        return {initialStability(rating), clamp(initialDifficulty(rating), 1.0, 10.0)};
    double stability;
    if (rating == FsrsRating::Again) {
        // Without short-term steps a lapse never leaves the card more stable than before.
        stability = clamp(roundTo8(card.stability), MinStability, forgetStability(card.difficulty, card.stability, recall));
    } else {
        stability = recallStability(card.difficulty, card.stability, recall, rating);
    }
    return {stability, nextDifficulty(card.difficulty, rating)};
}

FsrsCard FsrsScheduler::review(const FsrsCard& card, const QDateTime& now, FsrsRating rating) const
{
    const int elapsed = card.isNew() ? 0 : elapsedDays(card.lastReview, now);
    const double recall = card.isNew() ? 0.0 : forgettingCurve(elapsed, card.stability);

    // The intervals of the four ratings are kept in order (Again < Hard < Good < Easy),
    // so each rating's interval depends on the others'.
    Memory memories[4];
    int intervals[4];
    for (FsrsRating each : AllRatings) {
        const int i = int(each) - 1;
        memories[i] = nextMemory(card, recall, each);
        intervals[i] = intervalDays(memories[i].stability);
    }
    intervals[0] = std::min(intervals[0], intervals[1]);
    intervals[1] = std::max(intervals[1], intervals[0] + 1);
    intervals[2] = std::max(intervals[2], intervals[1] + 1);
    intervals[3] = std::max(intervals[3], intervals[2] + 1);

    const int i = int(rating) - 1;
    FsrsCard next = card;
    next.state = FsrsCard::State::Review;
    next.stability = memories[i].stability;
    next.difficulty = memories[i].difficulty;
    next.lastReview = now;
    next.due = now.addMSecs(intervals[i] * MillisecondsPerDay);
    next.reps = card.reps + 1;
    if (rating == FsrsRating::Again && !card.isNew())
        next.lapses = card.lapses + 1;
    return next;
}
