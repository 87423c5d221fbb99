#include "core/SpeechSettings.h"

#include "core/MessageBoxService.h"

#include <QLocale>

#include <cmath>

QStringList applySpeechSettings(Settings& settings, const QString& voice, const QString& speechRate,
                                const QString& preferVoice)
{
    QStringList problems;
    // Whether the engine offers this voice is only known once it runs; the read-aloud
    // path checks that on first use.
    settings.voice = voice;
    settings.voiceInFile = !voice.isEmpty();
    settings.speechRateInFile = !speechRate.isEmpty();
    settings.preferVoiceInFile = !preferVoice.isEmpty();

    settings.speech_rate = Settings::DefaultSpeechRate;
    if (!speechRate.isEmpty()) {
        // The file is the same on every desktop, so the number is read with a point,
        // whatever the user's language.
        bool ok = false;
        const double rate = QLocale::c().toDouble(speechRate, &ok);
        if (ok && std::isfinite(rate) && rate >= -1.0 && rate <= 1.0)
            settings.speech_rate = rate;
        else
            problems << QStringLiteral("speech_rate=%1 is not a number from -1.0 (slowest) to 1.0 (fastest), "
                                       "so the rate %2 (a little slower than normal) is used.")
                            .arg(speechRate)
                            .arg(Settings::DefaultSpeechRate);
    }

    // Like the audio switch, only the exact words count.
    settings.prefer_voice = false;
    if (preferVoice == QLatin1String("true"))
        settings.prefer_voice = true;
    else if (!preferVoice.isEmpty() && preferVoice != QLatin1String("false"))
        problems << QStringLiteral("prefer_voice=%1 is neither true nor false, so false is used: "
                                   "recorded sound files are played where they exist.")
                        .arg(preferVoice);
    return problems;
}

QString speechSettingsWarningText(const QStringList& problems)
{
    QStringList lines{QStringLiteral("Some reading-aloud settings in the settings file ctinit.ini were not understood:")};
    lines << problems;
    lines << QStringLiteral("The rest of the program works as usual.");
    return joinLines(lines);
}
