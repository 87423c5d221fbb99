#pragma once

#include <QString>

struct Settings;

/// Where the history file lives: the `history_path` setting when it is set (for tests
/// and for a copy of the program carried on a stick), otherwise `history.sqlite` in the
/// user's data folder (on Linux ~/.local/share/tarvelo2/).
class HistoryPath {
public:
    static QString resolve(const Settings& settings);
    static QString defaultPath();
};
