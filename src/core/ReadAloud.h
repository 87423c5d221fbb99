#pragma once

#include <QString>

struct Services;
struct Settings;

/// How a speaker button reads its text.
enum class ReadAloudChoice {
    Wave,  ///< the recorded wave file
    Voice, ///< the speech engine reads the text
};

/// The recorded wave is used only where it can be: the audio index is loaded, the audio
/// setting is exactly "true" or "false", the index names a file that is there, and the
/// user has not asked for the voice throughout (prefer_voice). Everything else is read
/// by the voice. `wavePath` is the full path the audio index gives, or empty for none.
ReadAloudChoice chooseReadAloud(const QString& wavePath, bool audioIndexLoaded, const Settings& settings);

/// What every speaker button calls: plays the wave through PlayWave or has the voice
/// read `text`, by chooseReadAloud. Either one cuts off the sound or voice still going.
/// Without a speech engine the user is told once per run which package to install, and
/// recorded waves that exist still play.
void readAloud(const Services& services, const Settings& settings, bool audioIndexLoaded, const QString& wavePath,
               const QString& text);

/// The once-per-run notice for a computer without a speech engine.
QString noSpeechEngineText();
inline const QString NoSpeechEngineTitle = QStringLiteral("Information - Reading aloud not available");
/// The once-per-run notice for a voice in the settings that the engine does not offer.
QString unknownVoiceText(const QString& voice, const QStringList& offered);
inline const QString UnknownVoiceTitle = QStringLiteral("Information - Voice not found");
