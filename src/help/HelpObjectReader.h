#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Every object a compiled help file holds, read out whole.
struct HelpObjects {
    QStringList paths;                 ///< paths inside the file ("/welcome.html"), in the file's order
    QHash<QString, QByteArray> data;   ///< by path in lower case; missing when the object could not be read
};

/// Limits on what is read out of a help file.
struct HelpObjectLimits {
    qint64 maxObjectBytes = 32 * 1024 * 1024; ///< a bigger object counts as unreadable
    qint64 maxTotalBytes = 64 * 1024 * 1024;  ///< objects past this total count as unreadable
    int maxObjects = 100000;                  ///< objects past this number are left out
};

/// Reads every object of the help file at `chmPath` with chmlib and hands the stream that
/// describes them, piece by piece, to `write`. Returns false when chmlib cannot open the
/// file or `write` fails. This is the part that trusts chmlib: it runs in a child process.
bool streamHelpObjects(const char* chmPath, const HelpObjectLimits& limits,
                       const std::function<bool(const void* data, std::size_t size)>& write);

/// Reads back what streamHelpObjects wrote; nothing when the stream is cut short or malformed.
std::optional<HelpObjects> parseHelpObjectStream(const QByteArray& stream, const HelpObjectLimits& limits);

/// Reads the objects of a help file whose bytes are `file` in a child process, so that a
/// file chmlib cannot cope with costs only that process: when it dies, or has not finished
/// after `timeoutMs`, the file counts as damaged and nothing is returned.
std::optional<HelpObjects> readHelpObjectsIsolated(const QByteArray& file, const HelpObjectLimits& limits = {},
                                                   int timeoutMs = 10000);
