#include "help/HelpArchive.h"

#include "help/HelpContainerCheck.h"
#include "help/HelpLink.h"
#include "help/HelpSitemap.h"

#include <QFile>
#include <QtEndian>

namespace {

QString systemString(const QByteArray& data)
{
    const qsizetype nul = data.indexOf('\0');
    return decodeHelpText(nul < 0 ? data : data.left(nul)).trimmed();
}

} // namespace

HelpSystemRecord parseSystemRecord(const QByteArray& record)
{
    HelpSystemRecord result;
    qsizetype pos = 4; // the record's version
    while (pos + 4 <= record.size()) {
        const auto* bytes = reinterpret_cast<const uchar*>(record.constData() + pos);
        const quint16 code = qFromLittleEndian<quint16>(bytes);
        const quint16 length = qFromLittleEndian<quint16>(bytes + 2);
        pos += 4;
        if (pos + length > record.size())
            break;
        const QByteArray data = record.mid(pos, length);
        pos += length;
        switch (code) {
        case 0: result.contentsFile = systemString(data); break;
        case 1: result.indexFile = systemString(data); break;
        case 2: result.defaultTopic = systemString(data); break;
        case 3: result.title = systemString(data); break;
        default: break;
        }
    }
    return result;
}

std::unique_ptr<HelpArchive> HelpArchive::open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential() || file.size() > MaxHelpFileBytes)
        return nullptr;
    return fromBytes(file.read(MaxHelpFileBytes + 1));
}

std::unique_ptr<HelpArchive> HelpArchive::fromBytes(const QByteArray& bytes)
{
    if (!findHelpContainerFault(bytes).isEmpty())
        return nullptr;
    HelpObjectLimits limits;
    limits.maxObjectBytes = MaxObjectSize;
    std::optional<HelpObjects> objects = readHelpObjectsIsolated(withTrueListingChain(bytes), limits);
    if (!objects)
        return nullptr;
    return std::unique_ptr<HelpArchive>(new HelpArchive(std::move(*objects)));
}

std::optional<QByteArray> HelpArchive::readObject(const QString& objectPath) const
{
    // chmlib finds names without regard to case; so does this.
    const auto found = m_objects.data.constFind(objectPath.toLower());
    if (found == m_objects.data.constEnd())
        return std::nullopt;
    return *found;
}

bool HelpArchive::contains(const QString& path) const
{
    return isCleanHelpPath(path) && readObject(QLatin1Char('/') + path).has_value();
}

std::optional<QByteArray> HelpArchive::read(const QString& path) const
{
    // The special objects (#SYSTEM and the like) have their own names; everything else is
    // a clean path inside the file, so nothing here reaches outside it.
    if (path.startsWith(QLatin1Char('#')) && !path.contains(QLatin1Char('/')))
        return readObject(QLatin1Char('/') + path);
    if (!isCleanHelpPath(path))
        return std::nullopt;
    return readObject(QLatin1Char('/') + path);
}

QStringList HelpArchive::pages(int limit) const
{
    QStringList pages;
    for (const QString& path : m_objects.paths) {
        if (pages.size() >= limit)
            break;
        const QString lower = path.toLower();
        if (!path.startsWith(QLatin1Char('/')) || !(lower.endsWith(QLatin1String(".htm")) || lower.endsWith(QLatin1String(".html"))))
            continue;
        const QString inside = path.mid(1);
        if (isCleanHelpPath(inside))
            pages.append(inside);
    }
    return pages;
}
