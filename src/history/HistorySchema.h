#pragma once

#include <QStringList>

/// The tables of the history file and the steps that bring an older file up to date.
/// Step i turns a file of version i into version i + 1; a new file runs every step. A
/// step is only ever added, never changed, so every file ever written can be brought up.
class HistorySchema {
public:
    static constexpr int CurrentVersion = 4;
    /// The statements of the step from `fromVersion` to `fromVersion` + 1.
    static QStringList migration(int fromVersion);
};
