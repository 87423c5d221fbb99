#include "core/UserPreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QString TextSizeKey = QStringLiteral("look/text_size");
const QString HighContrastKey = QStringLiteral("look/high_contrast");
const QString VoiceKey = QStringLiteral("voice/voice");
const QString SpeechRateKey = QStringLiteral("voice/speech_rate");
const QString PreferVoiceKey = QStringLiteral("voice/prefer_voice");

} // namespace

int UserPreferences::nearestTextSize(int percent)
{
    int best = SmallestTextSize;
    for (int size : TextSizes) {
        if (std::abs(size - percent) < std::abs(best - percent))
            best = size;
    }
    return best;
}

int UserPreferences::steppedTextSize(int current, int steps)
{
    const int* first = std::begin(TextSizes);
    const int* last = std::end(TextSizes);
    const std::ptrdiff_t at = std::find(first, last, nearestTextSize(current)) - first;
    const std::ptrdiff_t next = std::clamp<std::ptrdiff_t>(at + steps, 0, (last - first) - 1);
    return TextSizes[next];
}

QString UserPreferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tarvelo2/preferences.ini");
}

UserPreferences UserPreferences::read(const QString& path)
{
    UserPreferences preferences;
    if (!QFileInfo(path).isFile())
        return preferences;
    const QSettings file(path, QSettings::IniFormat);
    bool ok = false;
    const int size = file.value(TextSizeKey).toString().toInt(&ok);
    if (ok)
        preferences.textSize = nearestTextSize(std::clamp(size, SmallestTextSize, LargestTextSize));
    preferences.highContrast = file.value(HighContrastKey).toString() == QLatin1String("true");
    preferences.voice = file.value(VoiceKey).toString().trimmed();
    const double rate = file.value(SpeechRateKey).toString().toDouble(&ok);
    if (ok && std::isfinite(rate) && rate >= -1.0 && rate <= 1.0)
        preferences.speechRate = rate;
    const QString prefer = file.value(PreferVoiceKey).toString();
    if (prefer == QLatin1String("true") || prefer == QLatin1String("false"))
        preferences.preferVoice = prefer == QLatin1String("true");
    return preferences;
}

bool UserPreferences::write(const QString& path) const
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings file(path, QSettings::IniFormat);
    file.setValue(TextSizeKey, QString::number(textSize));
    file.setValue(HighContrastKey, highContrast ? QStringLiteral("true") : QStringLiteral("false"));
    if (voice.isEmpty())
        file.remove(VoiceKey);
    else
        file.setValue(VoiceKey, voice);
    if (speechRate)
        file.setValue(SpeechRateKey, QString::number(*speechRate, 'f', 2));
    else
        file.remove(SpeechRateKey);
    if (preferVoice)
        file.setValue(PreferVoiceKey, *preferVoice ? QStringLiteral("true") : QStringLiteral("false"));
    else
        file.remove(PreferVoiceKey);
    file.sync();
    return file.status() == QSettings::NoError;
}

void applyUserPreferences(Settings& settings, const UserPreferences& preferences)
{
    if (!settings.voiceInFile)
        settings.voice = preferences.voice;
    if (!settings.speechRateInFile)
        settings.speech_rate = preferences.speechRate.value_or(Settings::DefaultSpeechRate);
    if (!settings.preferVoiceInFile)
        settings.prefer_voice = preferences.preferVoice.value_or(false);
}
