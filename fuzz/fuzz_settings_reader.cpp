// Feeds arbitrary bytes to the settings reader and writer as a settings file. The first
// byte picks the key looked up and the value written; the rest is the file. The reader
// must never crash and the writer must keep every line it does not change.

#include "core/MessageBoxService.h"
#include "core/ReadWrite.h"
#include "core/RunTimeError.h"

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
        std::fprintf(stderr, "unexpected message box: %s\n", qPrintable(request.text));
        std::abort();
    }
};

// One scratch file in the temp folder (scripts/fuzz.sh points TMPDIR at a folder it
// removes), deleted again at exit.
struct ScratchFile {
    QString path = QDir::tempPath() + QStringLiteral("/tarvelo-fuzz-%1.ini").arg(::getpid());
    ~ScratchFile() { QFile::remove(path); }
};

const QString& scratchPath()
{
    static const ScratchFile file;
    return file.path;
}

void writeScratch(const QByteArray& bytes)
{
    QFile out(scratchPath());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        std::abort();
}

QByteArray readScratch()
{
    QFile in(scratchPath());
    if (!in.open(QIODevice::ReadOnly))
        std::abort();
    return in.readAll();
}

// The file's lines without their line ends (CR LF, LF or CR).
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        lines << bytes.mid(from, i - from);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        from = i + 1;
    }
    if (from < bytes.size())
        lines << bytes.mid(from);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    static const QString keys[] = {QStringLiteral("home_path"), QStringLiteral("audio"), QStringLiteral("pdfURL"),
                                   QStringLiteral("content_password")};
    const QString& key = keys[data[0] % 4];
    writeScratch(file);

    try {
        QString section = QStringLiteral("CTINIT");
        QString name = key;
        const QString value = ReadIniValue(scratchPath(), section, name);
        if (section != QLatin1String("[ctinit]") || name != key.toLower())
            std::abort();
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
            std::abort();
    } catch (const RunTimeError& error) {
        // Only a file too large to read may fail here.
        if (error.number() != 7)
            std::abort();
        return 0;
    }

    // The writer replaces one line, or adds one line, or adds a section and a line;
    // every other line must come back byte for byte (a missing last line end aside).
    NoMessageBoxes boxes;
    const QString value = (data[0] & 0x80) ? QStringLiteral("false") : QStringLiteral("/srv/Caf\u00e9");
    if (!WriteIniValue(scratchPath(), QStringLiteral("CTINIT"), key, value, boxes))
        std::abort();
    const QList<QByteArray> before = linesOf(file);
    const QList<QByteArray> after = linesOf(readScratch());
    const qsizetype added = after.size() - before.size();
    if (added < 0 || added > 2)
        std::abort();
    qsizetype first = 0;
    while (first < before.size() && before[first] == after[first])
        ++first;
    const qsizetype skip = added == 0 ? 1 : added;
    for (qsizetype i = first + (added == 0 ? 1 : 0); i < before.size(); ++i) {
        if (before[i] != after[i - first - (added == 0 ? 1 : 0) + first + skip])
            std::abort();
    }
    return 0;
}
