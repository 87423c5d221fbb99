#include "sampletest/TestClock.h"

TestClock::Event TestClock::tick()
{
    switch (m_clock.tick()) {
    case RulesClock::Event::Warning: return Event::TenMinutesLeft;
    case RulesClock::Event::TimeUp: return Event::TimeUp;
    case RulesClock::Event::None: break;
    }
    return Event::None;
}
