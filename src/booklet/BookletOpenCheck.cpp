#include "booklet/BookletOpenCheck.h"

#include <QDeadlineTimer>
#include <QPdfDocument>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BookletOpenCheck {

namespace {

/// Runs in the child: opens the file and writes one byte that tells how it went.
[[noreturn]] void openInChild(const QString& path, int output)
{
    Result result = Result::Damaged;
    {
        QPdfDocument document;
        const QPdfDocument::Error error = document.load(path);
        if (error == QPdfDocument::Error::IncorrectPassword)
            result = Result::PasswordProtected;
        else if (error == QPdfDocument::Error::None && document.pageCount() > 0)
            result = Result::Opens;
    }
    const char code = char(result);
    [[maybe_unused]] const ssize_t written = ::write(output, &code, 1);
    // Leave without running this process's exit handlers: they belong to the parent.
    ::_exit(0);
}

} // namespace

Result check(const QString& path, int timeLimitMs)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return Result::Opens; // cannot try it apart: let the viewer open it as it always did
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return Result::Opens;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        openInChild(path, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);

    Result result = Result::TooSlow;
    const QDeadlineTimer deadline(timeLimitMs);
    for (;;) {
        pollfd wait{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0) {
            char code = 0;
            const ssize_t got = ::read(pipeEnds[0], &code, 1);
            // A child that died on the file without a word (a crash in the library) found it damaged.
            result = got == 1 ? Result(code) : Result::Damaged;
        }
        break;
    }
    if (result == Result::TooSlow)
        ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::close(pipeEnds[0]);
    return result;
}

} // namespace BookletOpenCheck
