// Feeds arbitrary bytes to the help file's structure check. Whatever the check passes,
// chmlib then reads object by object, in this process (the program itself does that in a
// child process, which may die), and the stream it writes is read back. So a crash or hang
// inside chmlib on a file the check let through is a finding, and so is a stream that
// does not read back. chmlib is the system's build: a fault inside it shows as a crash.

#include "help/HelpContainerCheck.h"
#include "help/HelpObjectReader.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Small limits, so the fuzzer reaches them with small inputs.
const HelpObjectLimits Limits{64 * 1024, 256 * 1024, 200};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!findHelpContainerFault(input).isEmpty())
        return 0;
    const int memory = ::memfd_create("fuzz-help", MFD_CLOEXEC);
    if (memory < 0 || ::write(memory, data, size) != ssize_t(size)) {
        std::fprintf(stderr, "cannot hold the input in memory\n");
        std::abort();
    }
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", memory);
    QByteArray stream;
    const bool read = streamHelpObjects(path, Limits, [&stream](const void* bytes, std::size_t length) {
        stream.append(static_cast<const char*>(bytes), qsizetype(length));
        return true;
    });
    ::close(memory);
    if (read && !parseHelpObjectStream(stream, Limits)) {
        std::fprintf(stderr, "the object stream does not read back\n");
        std::abort();
    }
    // Whatever the stream is, reading it back must stay within its bounds.
    parseHelpObjectStream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(std::min<std::size_t>(size, 4096))), Limits);
    return 0;
}
