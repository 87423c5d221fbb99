#include "help/HelpContainerCheck.h"

#include <QList>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// The sizes chmlib reads these structures with.
constexpr qsizetype FileHeaderV2 = 0x58;
constexpr qsizetype FileHeaderV3 = 0x60;
constexpr qsizetype DirectoryHeader = 0x54;
constexpr qsizetype ListingHeader = 0x14;
constexpr qsizetype IndexHeader = 0x08;
constexpr qsizetype ResetTableHeader = 0x28;
constexpr qsizetype ControlDataMinimum = 0x18;
constexpr qsizetype ControlDataMaximum = 256; // chmlib's own buffer for it
constexpr quint64 MaxPathLength = 512;        // CHM_MAX_PATHLEN
constexpr quint64 LzxFrame = 0x8000;
constexpr quint64 LzxSlack = 6144; // chmlib's room for one compressed frame beyond its size

const QByteArray ContentName = "::DataSpace/Storage/MSCompressed/Content";
const QByteArray ControlDataName = "::DataSpace/Storage/MSCompressed/ControlData";
const QByteArray ResetTableName =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

struct Entry {
    QByteArray name;
    quint64 section = 0;
    quint64 offset = 0;
    quint64 length = 0;
};

struct Chunk {
    bool listing = false;
    qint32 previous = -1;
    qint32 next = -1;
    QList<qint32> children; // index chunks: the chunks they point to
};

class Bytes {
public:
    explicit Bytes(const QByteArray& data) : m_data(reinterpret_cast<const uchar*>(data.constData())), m_size(quint64(data.size())) {}
    quint64 size() const { return m_size; }
    /// True when [at, at + length) lies inside the data.
    bool holds(quint64 at, quint64 length) const { return at <= m_size && length <= m_size - at; }
    quint32 u32(quint64 at) const { return qFromLittleEndian<quint32>(m_data + at); }
    qint32 i32(quint64 at) const { return qFromLittleEndian<qint32>(m_data + at); }
    quint64 u64(quint64 at) const { return qFromLittleEndian<quint64>(m_data + at); }
    bool startsWith(quint64 at, const char* tag) const { return holds(at, 4) && std::memcmp(m_data + at, tag, 4) == 0; }
    const uchar* at(quint64 offset) const { return m_data + offset; }

    /// The directory's variable-length numbers: 7 bits a byte, high bit set on all but the last.
    bool encodedInt(quint64& pos, quint64 end, quint64& value) const
    {
        value = 0;
        for (int count = 0; count < 9; ++count) {
            if (pos >= end)
                return false;
            const uchar byte = m_data[pos++];
            value = (value << 7) | (byte & 0x7f);
            if (byte < 0x80)
                return true;
        }
        return false; // longer than any 63-bit number
    }

private:
    const uchar* m_data;
    quint64 m_size;
};

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0; // chmlib matches names without regard to case
}

QString checkChunks(const Bytes& file, quint64 first, quint64 blockLength, qint32 count, QList<Chunk>& chunks,
                    QList<Entry>& entries)
{
    for (qint32 i = 0; i < count; ++i) {
        const quint64 start = first + quint64(i) * blockLength;
        Chunk chunk;
        qsizetype headerSize = 0;
        if (file.startsWith(start, "PMGL")) {
            chunk.listing = true;
            headerSize = ListingHeader;
        } else if (file.startsWith(start, "PMGI")) {
            headerSize = IndexHeader;
        } else {
            return QStringLiteral("directory chunk %1 is neither a listing nor an index").arg(i);
        }
        const quint64 freeSpace = file.u32(start + 4);
        if (freeSpace > blockLength - quint64(headerSize))
            return QStringLiteral("directory chunk %1 claims more free space than it has").arg(i);
        if (chunk.listing) {
            chunk.previous = file.i32(start + 0x0c);
            chunk.next = file.i32(start + 0x10);
            if (chunk.previous < -1 || chunk.previous >= count || chunk.next < -1 || chunk.next >= count)
                return QStringLiteral("listing chunk %1 links to a chunk that does not exist").arg(i);
        }
        const quint64 end = start + blockLength - freeSpace;
        quint64 pos = start + quint64(headerSize);
        while (pos < end) {
            quint64 nameLength = 0;
            if (!file.encodedInt(pos, end, nameLength) || nameLength == 0 || nameLength > MaxPathLength ||
                nameLength > end - pos)
                return QStringLiteral("directory chunk %1 holds a name that does not fit").arg(i);
            const QByteArray name(reinterpret_cast<const char*>(file.at(pos)), qsizetype(nameLength));
            pos += nameLength;
            if (name.contains('\0'))
                return QStringLiteral("directory chunk %1 holds a name with a zero byte").arg(i);
            if (chunk.listing) {
                Entry entry;
                entry.name = name;
                if (!file.encodedInt(pos, end, entry.section) || !file.encodedInt(pos, end, entry.offset) ||
                    !file.encodedInt(pos, end, entry.length))
                    return QStringLiteral("listing chunk %1 holds an entry cut short").arg(i);
                if (entry.section > 1)
                    return QStringLiteral("the entry %1 names section %2, which does not exist")
                        .arg(QString::fromLatin1(name.left(80)))
                        .arg(entry.section);
                entries.append(entry);
            } else {
                quint64 child = 0;
                if (!file.encodedInt(pos, end, child) || child >= quint64(count))
                    return QStringLiteral("index chunk %1 points to a chunk that does not exist").arg(i);
                chunk.children.append(qint32(child));
            }
        }
        chunks.append(chunk);
    }
    return QString();
}

/// The index tree must lead down to listing chunks without coming back on itself, or chmlib
/// would search for ever.
QString checkIndexTree(const QList<Chunk>& chunks, qint32 root)
{
    enum State : uchar { Unseen, Open, Done };
    QList<uchar> state(chunks.size(), Unseen);
    // Depth-first without recursion: (chunk, next child to visit).
    QList<std::pair<qint32, qsizetype>> stack{{root, 0}};
    state[root] = Open;
    while (!stack.isEmpty()) {
        auto& [chunk, child] = stack.last();
        const QList<qint32>& children = chunks.at(chunk).children;
        if (child >= children.size()) {
            state[chunk] = Done;
            stack.removeLast();
            continue;
        }
        const qint32 next = children.at(child++);
        if (state.at(next) == Open)
            return QStringLiteral("the directory index leads round in a circle");
        if (state.at(next) == Unseen) {
            state[next] = Open;
            stack.append({next, 0});
        }
    }
    return QString();
}

/// Where the chain of listing chunks really starts. The header names its first chunk, but
/// chmcmd names the second one there once the directory needs two: the chain is followed
/// back from the named chunk, as long as each chunk and the one before it name each other.
qint32 listingChainStart(const QList<Chunk>& chunks, qint32 named)
{
    qint32 start = named;
    QList<bool> seen(chunks.size(), false);
    while (chunks.at(start).listing && !seen.at(start)) {
        seen[start] = true;
        const qint32 previous = chunks.at(start).previous;
        if (previous < 0 || !chunks.at(previous).listing || chunks.at(previous).next != start)
            break;
        start = previous;
    }
    return start;
}

/// Follows the chain from `head` to its end, which goes to `last`.
QString checkListingChain(const QList<Chunk>& chunks, qint32 head, qint32& last)
{
    QList<bool> seen(chunks.size(), false);
    for (qint32 chunk = head; chunk != -1; chunk = chunks.at(chunk).next) {
        if (!chunks.at(chunk).listing)
            return QStringLiteral("the chain of listing chunks leads to an index chunk");
        if (seen.at(chunk))
            return QStringLiteral("the chain of listing chunks leads round in a circle");
        seen[chunk] = true;
        last = chunk;
    }
    return QString();
}

const Entry* findEntry(const QList<Entry>& entries, const QByteArray& name)
{
    for (const Entry& entry : entries) {
        if (sameName(entry.name, name))
            return &entry;
    }
    return nullptr;
}

QString checkCompressedSection(const Bytes& file, quint64 dataOffset, const QList<Entry>& entries)
{
    const Entry* content = findEntry(entries, ContentName);
    const Entry* control = findEntry(entries, ControlDataName);
    const Entry* reset = findEntry(entries, ResetTableName);
    bool anyCompressed = false;
    for (const Entry& entry : entries)
        anyCompressed = anyCompressed || entry.section == 1;
    if (!content && !control && !reset && !anyCompressed)
        return QString(); // nothing is compressed, and chmlib leaves decompression off
    if (!content || !control || !reset)
        return QStringLiteral("the compressed section's tables are missing");
    // Every name chmlib may resolve to these tables must agree, or it could pick another.
    for (const Entry& entry : entries) {
        if ((sameName(entry.name, ContentName) && &entry != content) ||
            (sameName(entry.name, ControlDataName) && &entry != control) ||
            (sameName(entry.name, ResetTableName) && &entry != reset))
            return QStringLiteral("the compressed section's tables are named twice");
    }
    if (content->section != 0 || control->section != 0 || reset->section != 0)
        return QStringLiteral("the compressed section's tables are not stored plainly");

    // LZX control data.
    if (control->length < quint64(ControlDataMinimum) || control->length > quint64(ControlDataMaximum))
        return QStringLiteral("the compression settings have the wrong size");
    const quint64 controlAt = dataOffset + control->offset;
    if (!file.startsWith(controlAt + 4, "LZXC"))
        return QStringLiteral("the compression settings are not LZX settings");
    const quint32 version = file.u32(controlAt + 8);
    quint64 resetInterval = file.u32(controlAt + 0x0c);
    quint64 windowSize = file.u32(controlAt + 0x10);
    const quint64 windowsPerReset = file.u32(controlAt + 0x14);
    if (version != 1 && version != 2)
        return QStringLiteral("the compression settings have an unknown version");
    if (version == 2) {
        resetInterval *= LzxFrame;
        windowSize *= LzxFrame;
    }
    // chmlib keeps these in 32 bits; LZX windows are 32 KiB to 2 MiB, a power of two.
    if (windowSize < (1u << 15) || windowSize > (1u << 21) || (windowSize & (windowSize - 1)) != 0)
        return QStringLiteral("the compression window has an impossible size");
    if (resetInterval == 0 || resetInterval > std::numeric_limits<quint32>::max() || resetInterval % (windowSize / 2) != 0)
        return QStringLiteral("the compression reset interval is impossible");
    const quint64 blocksPerReset = resetInterval / (windowSize / 2) * windowsPerReset;
    if (windowsPerReset == 0 || blocksPerReset == 0 || blocksPerReset > std::numeric_limits<quint32>::max())
        return QStringLiteral("the compression reset count is impossible");

    // Reset table: where each 32 KiB frame starts in the compressed content.
    if (reset->length < quint64(ResetTableHeader))
        return QStringLiteral("the reset table is too short");
    const quint64 resetAt = dataOffset + reset->offset;
    const quint32 tableVersion = file.u32(resetAt);
    const quint64 blockCount = file.u32(resetAt + 4);
    const quint32 entrySize = file.u32(resetAt + 8);
    const quint64 tableOffset = file.u32(resetAt + 0x0c);
    const quint64 uncompressedLength = file.u64(resetAt + 0x10);
    const quint64 compressedLength = file.u64(resetAt + 0x18);
    const quint64 blockLength = file.u64(resetAt + 0x20);
    if (tableVersion != 2 || entrySize != 8 || blockLength != LzxFrame)
        return QStringLiteral("the reset table has an unknown form");
    if (blockCount == 0 || tableOffset < quint64(ResetTableHeader) || tableOffset > reset->length ||
        blockCount > (reset->length - tableOffset) / 8)
        return QStringLiteral("the reset table runs past its end");
    if (uncompressedLength > blockCount * blockLength)
        return QStringLiteral("the reset table's length does not match its frames");
    if (compressedLength > content->length)
        return QStringLiteral("the reset table points past the compressed content");
    quint64 previous = 0;
    for (quint64 block = 0; block < blockCount; ++block) {
        const quint64 start = file.u64(resetAt + tableOffset + block * 8);
        if ((block == 0 && start != 0) || start < previous || start > compressedLength)
            return QStringLiteral("the reset table's frames are out of order");
        const quint64 end = block + 1 < blockCount ? file.u64(resetAt + tableOffset + (block + 1) * 8) : compressedLength;
        if (end < start || end > compressedLength || end - start > blockLength + LzxSlack)
            return QStringLiteral("a compressed frame is larger than a frame can be");
        previous = start;
    }
    for (const Entry& entry : entries) {
        if (entry.section == 1 && (entry.offset > uncompressedLength || entry.length > uncompressedLength - entry.offset))
            return QStringLiteral("the entry %1 lies past the end of the compressed section")
                .arg(QString::fromLatin1(entry.name.left(80)));
    }
    return QString();
}

/// Where the directory is, and the chain of listing chunks the file names and truly has.
struct Directory {
    quint64 offset = 0;
    qint32 namedFirst = -1;
    qint32 namedLast = -1;
    qint32 first = -1;
    qint32 last = -1;
};

QString inspectContainer(const QByteArray& data, Directory& directory)
{
    if (data.size() > MaxHelpFileBytes)
        return QStringLiteral("the file is far larger than any help file");
    const Bytes file(data);
    // File header.
    if (!file.holds(0, FileHeaderV3) || !file.startsWith(0, "ITSF"))
        return QStringLiteral("the file does not start as a compiled help file");
    const quint32 version = file.u32(4);
    const quint32 headerLength = file.u32(8);
    if (!((version == 2 && headerLength == FileHeaderV2) || (version == 3 && headerLength == FileHeaderV3)))
        return QStringLiteral("the file header has an unknown version or size");
    const quint64 directoryOffset = file.u64(0x48);
    const quint64 directoryLength = file.u64(0x50);
    if (directoryOffset < headerLength || !file.holds(directoryOffset, directoryLength) ||
        directoryLength < quint64(DirectoryHeader))
        return QStringLiteral("the directory lies outside the file");
    const quint64 dataOffset = version == 3 ? file.u64(0x58) : directoryOffset + directoryLength;
    if (dataOffset > file.size())
        return QStringLiteral("the content lies outside the file");

    // Directory header.
    if (!file.startsWith(directoryOffset, "ITSP") || file.u32(directoryOffset + 4) != 1 ||
        file.u32(directoryOffset + 8) != DirectoryHeader)
        return QStringLiteral("the directory header is damaged");
    const quint64 blockLength = file.u32(directoryOffset + 0x10);
    const qint32 root = file.i32(directoryOffset + 0x1c);
    const qint32 head = file.i32(directoryOffset + 0x20);
    const qint32 count = file.i32(directoryOffset + 0x2c);
    if (blockLength < 0x100 || blockLength > 0x10000)
        return QStringLiteral("the directory chunks have an impossible size");
    const quint64 room = (directoryLength - quint64(DirectoryHeader)) / blockLength;
    if (count < 1 || quint64(count) > room)
        return QStringLiteral("the directory holds more chunks than fit in it");
    if (head < 0 || head >= count || root < -1 || root >= count)
        return QStringLiteral("the directory starts at a chunk that does not exist");

    QList<Chunk> chunks;
    QList<Entry> entries;
    if (QString fault = checkChunks(file, directoryOffset + quint64(DirectoryHeader), blockLength, count, chunks, entries);
        !fault.isEmpty())
        return fault;
    if (QString fault = checkIndexTree(chunks, root == -1 ? head : root); !fault.isEmpty())
        return fault;
    directory.offset = directoryOffset;
    directory.namedFirst = head;
    directory.namedLast = file.i32(directoryOffset + 0x24);
    directory.first = listingChainStart(chunks, head);
    if (QString fault = checkListingChain(chunks, directory.first, directory.last); !fault.isEmpty())
        return fault;

    const quint64 plainRoom = file.size() - dataOffset;
    for (const Entry& entry : entries) {
        if (entry.section == 0 && (entry.offset > plainRoom || entry.length > plainRoom - entry.offset))
            return QStringLiteral("the entry %1 lies past the end of the file").arg(QString::fromLatin1(entry.name.left(80)));
    }
    return checkCompressedSection(file, dataOffset, entries);
}
} // namespace

QString findHelpContainerFault(const QByteArray& data)
{
    Directory directory;
    return inspectContainer(data, directory);
}

QByteArray withTrueListingChain(const QByteArray& data)
{
    Directory directory;
    if (!inspectContainer(data, directory).isEmpty())
        return data;
    if (directory.first == directory.namedFirst && directory.last == directory.namedLast)
        return data;
    // chmlib lists a file's objects from the chunk the header names: name the true ends.
    QByteArray mended = data;
    qToLittleEndian<qint32>(directory.first, mended.data() + directory.offset + 0x20);
    qToLittleEndian<qint32>(directory.last, mended.data() + directory.offset + 0x24);
    return mended;
}
