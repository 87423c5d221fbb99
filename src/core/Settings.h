#pragma once

#include <QString>

/// The values of the settings file, read once at start-up and only read afterwards.
/// A key missing from the file reads as an empty string.
struct Settings {
    /// A little slower than normal speech: many users are still learning English.
    static constexpr double DefaultSpeechRate = -0.2;

    QString home_path; ///< the home folder, without a trailing separator
    QString audio;     ///< exactly "true": load the audio index; exactly "false": hide read-aloud buttons
    QString pdfURL;    ///< where the booklet PDF is downloaded from
    QString content_password; ///< empty: the built-in content password
    QString history_path;     ///< empty: the study history in the user's data folder
    QString voice;     ///< the speech engine's voice by name; empty: the engine's own
    double speech_rate = DefaultSpeechRate; ///< -1.0 (slowest) to 1.0 (fastest), 0.0 normal
    bool prefer_voice = false; ///< true: speak even where a recorded wave file exists
    // Whether the settings file set each reading-aloud key: such a key wins over the
    // user's own choice in the Settings window.
    bool voiceInFile = false;
    bool speechRateInFile = false;
    bool preferVoiceInFile = false;
};
