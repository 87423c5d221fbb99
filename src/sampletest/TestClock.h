#pragma once

#include "sampletest/RulesClock.h"

#include <QString>

/// The sample test's 45-minute clock, moved on by one-second ticks: the clock of the
/// rules of 2009, with the events the described test window names.
class TestClock {
public:
    /// What a tick brought besides the new time.
    enum class Event { None, TenMinutesLeft, TimeUp };

    static constexpr int StartMinutes = 45;
    static constexpr int WarningMinutes = 10;

    /// One second less; tells when ten minutes remain and when the time is up.
    Event tick();

    int minutesLeft() const { return m_clock.minutesLeft(); }
    int secondsLeft() const { return m_clock.secondsLeft(); }
    /// The time as the window shows it, such as "44 min :59 sec".
    QString caption() const { return m_clock.caption(); }

private:
    RulesClock m_clock{TestRules::rules2009()};
};
