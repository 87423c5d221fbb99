#include "shell/SpeechEngines.h"

#include <utility>

SpeechEngines::SpeechEngines(std::vector<Maker> makers) : m_makers(std::move(makers))
{
}

SpeechOutput* SpeechEngines::chosen()
{
    if (m_tried)
        return m_chosen.get();
    m_tried = true;
    for (const Maker& make : m_makers) {
        std::unique_ptr<SpeechOutput> engine = make();
        if (engine && engine->available()) {
            engine->configure(m_voiceName, m_rate);
            m_chosen = std::move(engine);
            break;
        }
    }
    return m_chosen.get();
}

bool SpeechEngines::available()
{
    return chosen() != nullptr;
}

void SpeechEngines::say(const QString& text)
{
    if (SpeechOutput* engine = chosen())
        engine->say(text);
}

void SpeechEngines::stop()
{
    // Stopping never starts an engine: one that has not started has nothing to stop.
    if (m_chosen)
        m_chosen->stop();
}

SpeechState SpeechEngines::state() const
{
    if (m_chosen)
        return m_chosen->state();
    return m_tried ? SpeechState::Failed : SpeechState::Ready;
}

QStringList SpeechEngines::voiceNames()
{
    SpeechOutput* engine = chosen();
    return engine ? engine->voiceNames() : QStringList();
}

void SpeechEngines::configure(const QString& voiceName, double rate)
{
    m_voiceName = voiceName;
    m_rate = rate;
    if (m_chosen)
        m_chosen->configure(voiceName, rate);
}
