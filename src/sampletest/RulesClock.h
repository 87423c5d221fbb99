#pragma once

#include "sampletest/TestRules.h"

#include <QString>

/// The clock of a test under a rule set: it starts at the rule set's minutes and warns at
/// its warning time. The 2009 rules' TestClock counts with it too.
class RulesClock {
public:
    enum class Event { None, Warning, TimeUp };

    explicit RulesClock(const TestRules& rules);

    /// One second less; tells when the warning time is reached and when the time is up.
    Event tick();

    int minutesLeft() const { return m_minutes; }
    int secondsLeft() const { return m_seconds; }
    /// The time as the test window shows it, such as "44 min :59 sec".
    QString caption() const;

    /// The warning box's text, such as "You have 10 mins remaining!" and, on the next
    /// line, "Press OK to continue", and its title, "Warning - 10 mins remaining".
    QString warningText() const;
    QString warningTitle() const;

private:
    int m_minutes = 0;
    int m_seconds = 0;
    int m_warningMinutes = 0;
};
