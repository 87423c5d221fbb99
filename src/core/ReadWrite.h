#pragma once

#include "core/Settings.h"

#include <QString>

class MessageBoxService;

/// Settings files are a few lines long; a larger one than this is refused as an error
/// rather than read into memory.
inline constexpr qint64 MaxSettingsFileBytes = qint64(1) << 20;
struct Services;

/// The settings loader: checks that ctinit.ini exists in the system folder and reads the
/// CTINIT keys into `settings`. A missing file shows the critical-file message; a file that
/// cannot be read is reported as a run-time error under "INIinit". Returns true when read.
bool INIinit(Settings& settings, const Services& services);

/// Reads one value from an INI file. The section and key are changed in place: the
/// section becomes "[" + lower case + "]" and the key lower case, so callers pass fresh
/// ones each time. Returns an empty string when the key is not in the section.
/// A file that cannot be opened, is not a regular file or is larger than
/// MaxSettingsFileBytes raises RunTimeError naming the file (70 when access is denied,
/// 7 when too large, else 75).
QString ReadIniValue(const QString& path, QString& section, QString& key);

/// Writes a value, replacing the key in its section or adding it (and the section), and
/// keeps every other line. Keys and values of 256 characters or more are refused with a
/// message. Returns true when the file was written.
bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value,
                   MessageBoxService& dialogs);

/// The folder that holds ctinit.ini: $TARVELO_SYSTEM_DIR when set, else
/// $XDG_CONFIG_HOME/tarvelo2 (by default ~/.config/tarvelo2).
QString GetSystemDir();
/// GetSystemDir() + "/" + name.
QString SystemFilePath(const QString& name);
/// True for an existing normal file (not hidden, not a folder).
bool DirFileExists(const QString& path);
/// True when anything exists at the path.
bool FsoFileExists(const QString& path);
