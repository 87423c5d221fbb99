#pragma once

#include <QString>

/// Tries a booklet file before the viewer opens it.
///
/// The PDF library gives no way to stop a document that sends it round in circles (a page
/// tree that holds itself spins for ever), and a thread stuck in it would hold the library's
/// lock for good. So the file is first opened in a short-lived child process that is killed
/// when it takes too long; only a file the child opened in time is opened by the viewer.
namespace BookletOpenCheck {

enum class Result {
    Opens,             ///< the file opens and has at least one page
    Damaged,           ///< no PDF, or one that cannot be read
    PasswordProtected, ///< a PDF that needs a password to open
    TooSlow,           ///< opening took longer than the time limit
};

/// Long enough for any real booklet on a slow machine; a whole booklet opens in well
/// under a second.
inline constexpr int DefaultTimeLimitMs = 5000;

/// Opens `path` away from this process and says how that went within `timeLimitMs`.
Result check(const QString& path, int timeLimitMs = DefaultTimeLimitMs);

} // namespace BookletOpenCheck
