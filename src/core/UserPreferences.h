#pragma once

#include "core/Settings.h"

#include <QString>

#include <optional>

/// The choices each user makes for themselves in the Settings window (or with Ctrl++ and
/// Ctrl+-): text size, look and the voice. They live in the user's own configuration
/// folder, never in the home's ctinit.ini, and are read once at start.
struct UserPreferences {
    /// Text sizes offered, in per cent; Ctrl++ and Ctrl+- step through them.
    static constexpr int TextSizes[] = {100, 125, 150, 175, 200};
    static constexpr int SmallestTextSize = 100;
    static constexpr int LargestTextSize = 200;

    int textSize = SmallestTextSize; ///< per cent, one of TextSizes
    bool highContrast = false;
    QString voice;                  ///< empty: the engine's own voice
    std::optional<double> speechRate; ///< none: the program's default
    std::optional<bool> preferVoice;  ///< none: the program's default

    /// The text size one step larger (`steps` > 0) or smaller, kept within the offered sizes.
    static int steppedTextSize(int current, int steps);
    /// The offered size nearest to `percent`.
    static int nearestTextSize(int percent);

    /// ~/.config/tarvelo2/preferences.ini (or under $XDG_CONFIG_HOME).
    static QString defaultPath();
    /// The preferences in `path`; a missing file or a value not understood gives the default.
    static UserPreferences read(const QString& path);
    /// Writes them to `path`, making the folder when needed; false when they could not be saved.
    bool write(const QString& path) const;

    friend bool operator==(const UserPreferences&, const UserPreferences&) = default;
};

/// Takes the user's voice choices into `settings` where the home's settings file left
/// the key out: a key set in ctinit.ini wins for that home.
void applyUserPreferences(Settings& settings, const UserPreferences& preferences);
