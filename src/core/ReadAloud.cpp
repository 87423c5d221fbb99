#include "core/ReadAloud.h"

#include "core/MessageBoxService.h"
#include "core/PlayWave.h"
#include "core/RunTimeError.h"
#include "core/Services.h"
#include "core/Settings.h"

namespace {

const QString NoEngineNotice = QStringLiteral("no engine");
const QString UnknownVoiceNotice = QStringLiteral("unknown voice");

bool waveIsThere(const QString& path)
{
    return !path.isEmpty() && isPlayableFile(path);
}

// The wave is only trusted where the audio index was loaded and the audio setting is
// one the program understands, and only if the file is there.
bool waveUsable(const QString& path, bool audioIndexLoaded, const Settings& settings)
{
    const bool audioUnderstood = settings.audio == QLatin1String("true") || settings.audio == QLatin1String("false");
    return audioUnderstood && audioIndexLoaded && waveIsThere(path);
}

// True when the wave was handed to PlayWave (which may still warn that there is no
// sound device); false when the file went away after it was looked for.
bool playWave(const Services& services, const QString& path)
{
    try {
        PlayWave(services, path);
        return true;
    } catch (const RunTimeError& error) {
        if (error.number() != ErrorNumber::FileNotFound)
            throw;
        return false;
    }
}

// `wavePath` is the usable recorded file for the text, or empty.
void speak(const Services& services, const Settings& settings, const QString& wavePath, const QString& text)
{
    SpeechOutput* speech = services.speech.get();
    if (!speech || !speech->available()) {
        // Said once where a recorded file still plays; every time where a press would
        // otherwise do nothing at all.
        if (!speech || wavePath.isEmpty() || speech->firstNotice(NoEngineNotice))
            services.messageBoxes->tell(noSpeechEngineText(), NoSpeechEngineTitle, MsgIcon::Information);
        // The recorded files do not need the engine.
        if (!wavePath.isEmpty())
            playWave(services, wavePath);
        return;
    }
    if (!soundDeviceOrWarn(services))
        return;
    if (!settings.voice.isEmpty()) {
        const QStringList offered = speech->voiceNames();
        // An engine still listing its voices offers none yet: that is no reason to warn.
        if (!offered.isEmpty() && !offered.contains(settings.voice) && speech->firstNotice(UnknownVoiceNotice))
            services.messageBoxes->tell(unknownVoiceText(settings.voice, offered), UnknownVoiceTitle,
                                        MsgIcon::Information);
    }
    services.sound->stop();
    speech->say(text);
}

} // namespace

ReadAloudChoice chooseReadAloud(const QString& wavePath, bool audioIndexLoaded, const Settings& settings)
{
    if (settings.prefer_voice || !waveUsable(wavePath, audioIndexLoaded, settings))
        return ReadAloudChoice::Voice;
    return ReadAloudChoice::Wave;
}

void readAloud(const Services& services, const Settings& settings, bool audioIndexLoaded, const QString& wavePath,
               const QString& text)
{
    const bool hasWave = waveUsable(wavePath, audioIndexLoaded, settings);
    const bool nothingToSay = text.trimmed().isEmpty();
    if (chooseReadAloud(wavePath, audioIndexLoaded, settings) == ReadAloudChoice::Wave || nothingToSay) {
        if (hasWave && playWave(services, wavePath))
            return;
        if (nothingToSay)
            return;
    }
    speak(services, settings, hasWave ? wavePath : QString(), text);
}

QString noSpeechEngineText()
{
    return joinLines({QStringLiteral("This computer cannot read text aloud yet, because the free voice program "
                                     "\"flite\" is not installed."),
                      QStringLiteral("Ask the person who looks after this computer to install it (on Debian or "
                                     "Ubuntu: sudo apt install flite). Recorded questions and answers still play.")});
}

QString unknownVoiceText(const QString& voice, const QStringList& offered)
{
    return joinLines({QStringLiteral("The voice \"%1\" named in the settings file ctinit.ini is not on this computer, "
                                     "so the usual voice reads instead.")
                          .arg(voice),
                      offered.isEmpty() ? QStringLiteral("This computer offers no voices by name.")
                                        : QStringLiteral("Voices on this computer: %1").arg(offered.join(QStringLiteral(", ")))});
}
