#pragma once

#include <QString>

/// The sample test's 45-minute clock, moved on by one-second ticks.
class TestClock {
public:
    /// What a tick brought besides the new time.
    enum class Event { None, TenMinutesLeft, TimeUp };

    static constexpr int StartMinutes = 45;
    static constexpr int WarningMinutes = 10;

    /// One second less; tells when ten minutes remain and when the time is up.
    Event tick();

    int minutesLeft() const { return m_minutes; }
    int secondsLeft() const { return m_seconds; }
    /// The time as the window shows it, such as "44 min :59 sec".
    QString caption() const;

private:
    int m_minutes = StartMinutes;
    int m_seconds = 0;
};
