#include "sampletest/TestClock.h"

TestClock::Event TestClock::tick()
{
    if (m_minutes == 0 && m_seconds == 0)
        return Event::None; // the time is up already: the clock stays at zero
    if (m_seconds != 0) {
        --m_seconds;
    } else {
        m_seconds = 59;
        --m_minutes;
    }
    if (m_minutes == WarningMinutes && m_seconds == 0)
        return Event::TenMinutesLeft;
    if (m_minutes == 0 && m_seconds == 0)
        return Event::TimeUp;
    return Event::None;
}

QString TestClock::caption() const
{
    return QStringLiteral("%1 min :%2 sec").arg(m_minutes).arg(m_seconds);
}
