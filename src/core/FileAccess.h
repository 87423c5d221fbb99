#pragma once

#include <QByteArray>
#include <QString>

/// The run-time error number for a file that could not be opened for reading: 70 when
/// access is denied, else 75. QFile does not tell permission problems apart, so this asks
/// the system directly (without blocking, so a named pipe cannot hold it up).
int openFailureNumber(const QString& path);

/// How reading a whole file went.
enum class FileReadStatus {
    Ok,
    Missing,          ///< nothing at the path
    NotRegularFile,   ///< a folder, a named pipe, a device or a socket
    PermissionDenied, ///< the user may not read it
    TooLarge,         ///< larger than the limit the caller gave
    ReadFailed,       ///< opened, but reading it failed
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::ReadFailed;
    QByteArray bytes; ///< the whole file when status is Ok
    qint64 size = 0;  ///< the file's size as the system reported it, when it was opened
};

/// Reads a whole file, but only a regular one and only up to `maxBytes`. The file is
/// opened without blocking and checked on its open descriptor, so a named pipe or a
/// device standing at the path is refused at once instead of hanging the program, and
/// the check cannot be raced by swapping the file after it.
FileReadResult readRegularFile(const QString& path, qint64 maxBytes);

/// The run-time error number the loaders report for a status other than Ok:
/// 70 permission, 7 too large, 75 everything else (5 for Missing, as an absent file is an
/// invalid argument to the loaders).
int errorNumberFor(FileReadStatus status);

/// True when nothing is at the path or a regular file is: a file may be written there
/// without the write ending up in a pipe or a device.
bool isRegularFileOrMissing(const QString& path);

/// True when a regular file stands at the path and this user may read it: what a sound,
/// a picture or a document must be before the program hands it on. A folder, a named
/// pipe or a device at the path is not one, and checking never blocks.
bool isReadableRegularFile(const QString& path);
