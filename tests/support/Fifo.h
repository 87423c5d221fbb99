#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

/// Makes a named pipe at `path`. Returns false when the file system cannot hold one.
inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

/// Runs `work` on a helper thread and waits up to `seconds` for it. When it is still
/// running then (blocked on opening or reading the pipe), the pipe is opened for writing
/// and closed again, which lets a blocked reader go on, and false is returned: the work
/// blocked. Without this a test of a hang would hang itself.
inline bool finishesWithoutBlocking(const QString& fifoPath, std::function<void()> work, int seconds = 10)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::promise<void> finishedPromise;
    std::future<void> finishedFuture = finishedPromise.get_future();
    std::thread worker([done, work = std::move(work), promise = std::move(finishedPromise)]() mutable {
        work();
        done->store(true);
        promise.set_value();
    });
    const bool finished = finishedFuture.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
    while (!done->load()) {
        // Release the reader: a writer that opens and closes gives it an end of file.
        const int fd = ::open(QFile::encodeName(fifoPath).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    worker.join();
    return finished;
}

} // namespace testsupport
