#include "sampletest/RulesClock.h"

RulesClock::RulesClock(const TestRules& rules)
    : m_minutes(rules.minutes), m_seconds(0), m_warningMinutes(rules.warningMinutesLeft)
{
}

RulesClock::Event RulesClock::tick()
{
    if (m_minutes <= 0 && m_seconds == 0)
        return Event::None; // the time is up already: the clock stays at zero
    if (m_seconds != 0) {
        --m_seconds;
    } else {
        m_seconds = 59;
        --m_minutes;
    }
    if (m_warningMinutes > 0 && m_minutes == m_warningMinutes && m_seconds == 0)
        return Event::Warning;
    if (m_minutes == 0 && m_seconds == 0)
        return Event::TimeUp;
    return Event::None;
}

QString RulesClock::caption() const
{
    return QStringLiteral("%1 min :%2 sec").arg(m_minutes).arg(m_seconds);
}

QString RulesClock::warningText() const
{
    return QStringLiteral("You have %1 mins remaining!\r\nPress OK to continue").arg(m_warningMinutes);
}

QString RulesClock::warningTitle() const
{
    return QStringLiteral("Warning - %1 mins remaining").arg(m_warningMinutes);
}
