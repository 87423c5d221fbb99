#include "help/HelpObjectReader.h"

#include <QDeadlineTimer>
#include <QtEndian>

#include <chm_lib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The stream: for each object 'O', the path's length (32 bits) and the path, 1 when its
// data follows or 0 when it could not be read, the data's length (64 bits) and the data;
// then 'E' once every object was written. Numbers are little-endian.
constexpr char ObjectMark = 'O';
constexpr char EndMark = 'E';

struct StreamContext {
    const HelpObjectLimits* limits = nullptr;
    const std::function<bool(const void*, std::size_t)>* write = nullptr;
    int objects = 0;
    qint64 total = 0;
    bool failed = false;
};

bool writeNumber32(StreamContext& context, quint32 value)
{
    uchar bytes[4];
    qToLittleEndian(value, bytes);
    return (*context.write)(bytes, sizeof bytes);
}

bool writeNumber64(StreamContext& context, quint64 value)
{
    uchar bytes[8];
    qToLittleEndian(value, bytes);
    return (*context.write)(bytes, sizeof bytes);
}

int streamObject(chmFile* file, chmUnitInfo* info, void* opaque)
{
    auto& context = *static_cast<StreamContext*>(opaque);
    if (++context.objects > context.limits->maxObjects)
        return CHM_ENUMERATOR_SUCCESS;
    const std::size_t pathLength = strnlen(info->path, CHM_MAX_PATHLEN);
    if (pathLength == 0 || info->path[pathLength - 1] == '/')
        return CHM_ENUMERATOR_CONTINUE; // a folder
    const quint64 length = info->length;
    unsigned char* data = nullptr;
    if (length <= quint64(context.limits->maxObjectBytes) && qint64(length) <= context.limits->maxTotalBytes - context.total) {
        data = static_cast<unsigned char*>(std::malloc(length == 0 ? 1 : length));
        if (data && length > 0 && chm_retrieve_object(file, info, data, 0, LONGINT64(length)) != LONGINT64(length)) {
            std::free(data);
            data = nullptr;
        }
    }
    const char mark = ObjectMark;
    const unsigned char readable = data ? 1 : 0;
    bool ok = (*context.write)(&mark, 1) && writeNumber32(context, quint32(pathLength)) &&
              (*context.write)(info->path, pathLength) && (*context.write)(&readable, 1);
    if (ok && data) {
        ok = writeNumber64(context, length) && (length == 0 || (*context.write)(data, std::size_t(length)));
        context.total += qint64(length);
    }
    std::free(data);
    if (!ok) {
        context.failed = true;
        return CHM_ENUMERATOR_FAILURE;
    }
    return CHM_ENUMERATOR_CONTINUE;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

void closeQuietly(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace

bool streamHelpObjects(const char* chmPath, const HelpObjectLimits& limits,
                       const std::function<bool(const void*, std::size_t)>& write)
{
    chmFile* file = chm_open(chmPath);
    if (!file)
        return false;
    StreamContext context;
    context.limits = &limits;
    context.write = &write;
    chm_enumerate(file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_SPECIAL | CHM_ENUMERATE_FILES, streamObject, &context);
    chm_close(file);
    if (context.failed)
        return false;
    const char end = EndMark;
    return write(&end, 1);
}

std::optional<HelpObjects> parseHelpObjectStream(const QByteArray& stream, const HelpObjectLimits& limits)
{
    HelpObjects objects;
    const auto* bytes = reinterpret_cast<const uchar*>(stream.constData());
    const qsizetype size = stream.size();
    qsizetype pos = 0;
    qint64 total = 0;
    while (pos < size) {
        const char mark = char(bytes[pos++]);
        if (mark == EndMark)
            return pos == size ? std::optional<HelpObjects>(std::move(objects)) : std::nullopt;
        if (mark != ObjectMark || objects.paths.size() >= limits.maxObjects || size - pos < 5)
            return std::nullopt;
        const quint32 pathLength = qFromLittleEndian<quint32>(bytes + pos);
        pos += 4;
        if (pathLength == 0 || pathLength > CHM_MAX_PATHLEN || size - pos < qsizetype(pathLength) + 1)
            return std::nullopt;
        const QString path = QString::fromUtf8(stream.constData() + pos, qsizetype(pathLength));
        pos += pathLength;
        const uchar readable = bytes[pos++];
        if (readable > 1)
            return std::nullopt;
        objects.paths.append(path);
        if (readable == 0)
            continue;
        if (size - pos < 8)
            return std::nullopt;
        const quint64 length = qFromLittleEndian<quint64>(bytes + pos);
        pos += 8;
        if (length > quint64(limits.maxObjectBytes) || qint64(length) > limits.maxTotalBytes - total ||
            quint64(size - pos) < length)
            return std::nullopt;
        const QString key = path.toLower();
        if (!objects.data.contains(key)) // the first of two names that differ only in case, as chmlib finds it
            objects.data.insert(key, stream.mid(pos, qsizetype(length)));
        pos += qsizetype(length);
        total += qint64(length);
    }
    return std::nullopt; // no end mark: the reader stopped early
}

std::optional<HelpObjects> readHelpObjectsIsolated(const QByteArray& file, const HelpObjectLimits& limits, int timeoutMs)
{
    // The child reads the very bytes that were checked, from memory, not the file again.
    const int memory = ::memfd_create("tarvelo-help", MFD_CLOEXEC);
    if (memory < 0)
        return std::nullopt;
    if (!writeAll(memory, file.constData(), std::size_t(file.size()))) {
        ::close(memory);
        return std::nullopt;
    }
    char memoryPath[64];
    std::snprintf(memoryPath, sizeof memoryPath, "/proc/self/fd/%d", memory);

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        ::close(memory);
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(memory);
        closeQuietly(pipe[0]);
        closeQuietly(pipe[1]);
        return std::nullopt;
    }
    if (child == 0) {
        // Only chmlib and plain writes run here, and the child leaves without running any
        // of the program's exit handlers.
        ::close(pipe[0]);
        const int out = pipe[1];
        const bool ok = streamHelpObjects(memoryPath, limits,
                                          [out](const void* data, std::size_t size) { return writeAll(out, data, size); });
        ::_exit(ok ? 0 : 1);
    }
    ::close(memory);
    ::close(pipe[1]);

    // Room for every object's data and its description.
    const qint64 maxStream = limits.maxTotalBytes + qint64(limits.maxObjects) * (CHM_MAX_PATHLEN + 16) + 1;
    QByteArray stream;
    bool finished = false;
    const QDeadlineTimer deadline(timeoutMs);
    char buffer[64 * 1024];
    while (!deadline.hasExpired()) {
        pollfd wait{pipe[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::max<qint64>(1, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            finished = got == 0;
            break;
        }
        if (stream.size() + got > maxStream)
            break;
        stream.append(buffer, got);
    }
    ::close(pipe[0]);
    if (!finished)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return parseHelpObjectStream(stream, limits);
}
