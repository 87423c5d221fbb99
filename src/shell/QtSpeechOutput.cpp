/*
 * Wraps a Qt TextToSpeech engine, named at construction, behind the program's speech interface.
 * available(), say(), voiceNames() and currentVoice() call engine(), which builds the engine on
 * first use and never tries again after a failure. configure() stores a voice name and rate, and
 * applyVoice() applies them whenever the engine exists. The engine's state changes reach listeners
 * as stateChanged, mapped to SpeechState.
 */
#include "shell/QtSpeechOutput.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

#include <algorithm>
#include <utility>

namespace {

// Paused counts as Speaking, so callers see a single busy state; only Error maps to Failed.
SpeechState speechStateOf(QTextToSpeech::State state)
{
    switch (state) {
    case QTextToSpeech::Speaking:
    case QTextToSpeech::Paused: return SpeechState::Speaking;
    case QTextToSpeech::Error: return SpeechState::Failed;
    case QTextToSpeech::Ready: break;
    }
    return SpeechState::Ready;
}

// The program's texts are English; an engine that starts in another language (the
// desktop's) would read them with the wrong sounds.
void preferEnglish(QTextToSpeech& engine)
{
    // A locale already in English is kept. Otherwise Australian, then British, then US English is
    // tried, then any English; with none offered, the locale stays as it was.
    if (engine.locale().language() == QLocale::English)
        return;
    const QList<QLocale> locales = engine.availableLocales();
    for (const QLocale::Territory territory : {QLocale::Australia, QLocale::UnitedKingdom, QLocale::UnitedStates}) {
        for (const QLocale& locale : locales) {
            if (locale.language() == QLocale::English && locale.territory() == territory) {
                engine.setLocale(locale);
                return;
            }
        }
    }
    for (const QLocale& locale : locales) {
        if (locale.language() == QLocale::English) {
            engine.setLocale(locale);
            return;
        }
    }
}

} // namespace

QtSpeechOutput::QtSpeechOutput(QString engineName, QObject* parent)
    : QObject(parent), m_engineName(std::move(engineName))
{
}

QtSpeechOutput::~QtSpeechOutput() = default;

QTextToSpeech* QtSpeechOutput::engine()
{
    // One attempt only: once it has failed, each later call returns null without probing again.
    if (m_tried)
        return m_engine.get();
    m_tried = true;
    if (!QTextToSpeech::availableEngines().contains(m_engineName))
        return nullptr;
    auto candidate = std::make_unique<QTextToSpeech>(m_engineName);
    // speech-dispatcher's plug-in loads even where no daemon answers; it then reports an
    // error, or offers no voice at all.
    if (candidate->state() == QTextToSpeech::Error || candidate->availableVoices().isEmpty())
        return nullptr;
    m_engine = std::move(candidate);
    connect(m_engine.get(), &QTextToSpeech::stateChanged, this,
            [this](QTextToSpeech::State state) { Q_EMIT stateChanged(speechStateOf(state)); });
    // Runs here too, so a configure() made before the engine existed still takes effect.
    applyVoice();
    return m_engine.get();
}

void QtSpeechOutput::applyVoice()
{
    if (!m_engine)
        return;
    preferEnglish(*m_engine);
    const QList<QVoice> voices = m_engine->availableVoices();
    const auto named = std::find_if(voices.begin(), voices.end(),
                                    [this](const QVoice& voice) { return voice.name() == m_voiceName; });
    // An empty or unknown voice name leaves the engine's voice as it is.
    if (named != voices.end())
        m_engine->setVoice(*named);
    // Qt takes rates from -1 to 1; for example, 1.5 becomes 1.0.
    m_engine->setRate(std::clamp(m_rate, -1.0, 1.0));
}

bool QtSpeechOutput::available()
{
    return engine() != nullptr;
}

void QtSpeechOutput::say(const QString& text)
{
    QTextToSpeech* speech = engine();
    if (!speech)
        return;
    // Stops any current speech at once before handing over the new text.
    if (speech->state() == QTextToSpeech::Speaking || speech->state() == QTextToSpeech::Paused)
        speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    speech->say(text);
}

void QtSpeechOutput::stop()
{
    // Uses m_engine directly, so stopping never starts the engine.
    if (m_engine && m_engine->state() != QTextToSpeech::Ready)
        m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
}

SpeechState QtSpeechOutput::state() const
{
    // Before first use this reports Ready; after a failed attempt it reports Failed.
    if (!m_engine)
        return m_tried ? SpeechState::Failed : SpeechState::Ready;
    return speechStateOf(m_engine->state());
}

QStringList QtSpeechOutput::voiceNames()
{
    QStringList names;
    // Goes through engine(), so asking for voice names may start the engine.
    if (QTextToSpeech* speech = engine()) {
        for (const QVoice& voice : speech->availableVoices())
            names << voice.name();
    }
    return names;
}

void QtSpeechOutput::configure(const QString& voiceName, double rate)
{
    m_voiceName = voiceName;
    m_rate = rate;
    applyVoice();
}

QString QtSpeechOutput::currentVoice()
{
    QTextToSpeech* speech = engine();
    return speech ? speech->voice().name() : QString();
}
