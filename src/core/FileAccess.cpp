#include "core/FileAccess.h"

#include "core/RunTimeError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

int openForReading(const QString& path)
{
    // O_NONBLOCK: opening a named pipe that has no writer would otherwise wait for ever.
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

} // namespace

int openFailureNumber(const QString& path)
{
    const Descriptor fd(openForReading(path));
    if (fd.get() >= 0)
        return ErrorNumber::PathFileAccessError;
    return (errno == EACCES || errno == EPERM) ? ErrorNumber::PermissionDenied : ErrorNumber::PathFileAccessError;
}

FileReadResult readRegularFile(const QString& path, qint64 maxBytes)
{
    FileReadResult result;
    const Descriptor fd(openForReading(path));
    if (fd.get() < 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR: result.status = FileReadStatus::Missing; break;
        case EACCES:
        case EPERM: result.status = FileReadStatus::PermissionDenied; break;
        case ENXIO: // a socket or a device without a driver
        case EISDIR: result.status = FileReadStatus::NotRegularFile; break;
        default: result.status = FileReadStatus::ReadFailed; break;
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.status = FileReadStatus::ReadFailed;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::NotRegularFile;
        return result;
    }
    result.size = qint64(info.st_size);
    if (result.size > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    // The descriptor was opened without blocking; a regular file reads the same either way.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    // Read up to one byte past the limit, so a file that grew after fstat is still caught.
    QByteArray bytes;
    bytes.resize(qsizetype(result.size));
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes) {
                result.status = FileReadStatus::TooLarge;
                return result;
            }
            bytes.resize(qsizetype(std::min<qint64>(done + 65536, maxBytes + 1)));
            if (done == bytes.size()) { // exactly maxBytes + 1 were read
                result.status = FileReadStatus::TooLarge;
                return result;
            }
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.status = FileReadStatus::ReadFailed;
            return result;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(qsizetype(done));
    result.bytes = std::move(bytes);
    result.status = FileReadStatus::Ok;
    return result;
}

int errorNumberFor(FileReadStatus status)
{
    switch (status) {
    case FileReadStatus::Ok: return 0;
    case FileReadStatus::Missing: return ErrorNumber::InvalidProcedureCall;
    case FileReadStatus::PermissionDenied: return ErrorNumber::PermissionDenied;
    case FileReadStatus::TooLarge: return ErrorNumber::OutOfMemory;
    case FileReadStatus::NotRegularFile:
    case FileReadStatus::ReadFailed: break;
    }
    return ErrorNumber::PathFileAccessError;
}

bool isRegularFileOrMissing(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

bool isReadableRegularFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const Descriptor fd(openForReading(path));
    if (fd.get() < 0)
        return false;
    struct stat info {};
    return ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
}
