// Feeds arbitrary bytes to the content loaders. The first byte picks the form: the raw
// file as it would lie on disk, or the rest taken as plain table text and encrypted
// properly, so the row and field parsing is reached too. Any crash, or any error number
// other than the loaders' own, stops the fuzzer.

#include "content/ContentFile.h"
#include "content/ContentLoader.h"
#include "core/MessageBoxService.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class NoMessageBoxes : public MessageBoxService {
public:
    MsgAnswer ask(const MessageBoxRequest& request) override
    {
        std::fprintf(stderr, "unexpected message box: %s\n", qPrintable(request.title));
        std::abort();
    }
};

void expectLoaderNumber(int number, const QString& label, const QString&)
{
    switch (number) {
    case 5:  // missing or too short
    case 6:  // a number out of 16-bit range
    case 7:  // too large to hold
    case 9:  // odd hex, bad length field, short row
    case 13: // not a hex digit, not a number
        return;
    default:
        std::fprintf(stderr, "error %d in %s is not a loader error\n", number, qPrintable(label));
        std::abort();
    }
}

// The loaders read a file, so each input goes through one scratch file in the temp
// folder (scripts/fuzz.sh points TMPDIR at a folder it removes), deleted again at exit.
struct ScratchFile {
    QString path = QDir::tempPath() + QStringLiteral("/tarvelo-fuzz-%1.etf").arg(::getpid());
    ~ScratchFile() { QFile::remove(path); }
};

const QString& scratchPath()
{
    static const ScratchFile file;
    return file.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray file = (data[0] & 1) ? encryptContent(contentTextToBytes(QString::fromUtf8(rest)), ContentPassword)
                                          : rest;
    {
        QFile out(scratchPath());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            std::abort();
    }

    NoMessageBoxes boxes;
    ContentLoadContext context{boxes, expectLoaderNumber, [](const QString&) {}, ContentPassword};
    ContentTables tables;
    switch ((data[0] >> 1) % 3) {
    case 0: Loadfile(scratchPath(), PartTitles::Part1, tables.Questions, tables.PartStart1, context); break;
    case 1: LoadPDF(scratchPath(), tables.BookletIndex, context); break;
    default: LoadWav(scratchPath(), tables.AudioIndex, context); break;
    }
    return 0;
}
