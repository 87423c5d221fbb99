#include "help/HelpArchive.h"

#include "help/HelpLink.h"
#include "help/HelpSitemap.h"

#include <QFile>
#include <QtEndian>

#include <chm_lib.h>

namespace {

QString systemString(const QByteArray& data)
{
    const qsizetype nul = data.indexOf('\0');
    return decodeHelpText(nul < 0 ? data : data.left(nul)).trimmed();
}

struct PageList {
    QStringList pages;
    int limit = 0;
};

int collectPage(chmFile*, chmUnitInfo* info, void* context)
{
    auto* list = static_cast<PageList*>(context);
    if (list->pages.size() >= list->limit)
        return CHM_ENUMERATOR_SUCCESS;
    const QByteArray raw(info->path, qsizetype(qstrnlen(info->path, CHM_MAX_PATHLEN)));
    const QString path = QString::fromUtf8(raw);
    const QString lower = path.toLower();
    if (path.startsWith(QLatin1Char('/')) && (lower.endsWith(QLatin1String(".htm")) || lower.endsWith(QLatin1String(".html")))) {
        const QString inside = path.mid(1);
        if (isCleanHelpPath(inside))
            list->pages.append(inside);
    }
    return CHM_ENUMERATOR_CONTINUE;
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

HelpArchive::~HelpArchive()
{
    chm_close(m_file);
}

std::unique_ptr<HelpArchive> HelpArchive::open(const QString& path)
{
    chmFile* file = chm_open(QFile::encodeName(path).constData());
    if (!file)
        return nullptr;
    return std::unique_ptr<HelpArchive>(new HelpArchive(file));
}

std::optional<QByteArray> HelpArchive::readObject(const QByteArray& objectPath) const
{
    if (objectPath.size() > CHM_MAX_PATHLEN)
        return std::nullopt;
    chmUnitInfo info{};
    if (chm_resolve_object(m_file, objectPath.constData(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (info.length > quint64(MaxObjectSize))
        return std::nullopt;
    QByteArray data(qsizetype(info.length), Qt::Uninitialized);
    if (info.length == 0)
        return data;
    const LONGINT64 got = chm_retrieve_object(m_file, &info, reinterpret_cast<unsigned char*>(data.data()), 0,
                                              LONGINT64(info.length));
    if (got != LONGINT64(info.length))
        return std::nullopt; // a file cut short or damaged inside
    return data;
}

bool HelpArchive::contains(const QString& path) const
{
    if (!isCleanHelpPath(path))
        return false;
    const QByteArray objectPath = '/' + path.toUtf8();
    if (objectPath.size() > CHM_MAX_PATHLEN)
        return false;
    chmUnitInfo info{};
    return chm_resolve_object(m_file, objectPath.constData(), &info) == CHM_RESOLVE_SUCCESS;
}

std::optional<QByteArray> HelpArchive::read(const QString& path) const
{
    // The special objects (#SYSTEM and the like) have their own names; everything else is
    // a clean path inside the file, so nothing here reaches outside it.
    if (path.startsWith(QLatin1Char('#')) && !path.contains(QLatin1Char('/')))
        return readObject('/' + path.toLatin1());
    if (!isCleanHelpPath(path))
        return std::nullopt;
    return readObject('/' + path.toUtf8());
}

QStringList HelpArchive::pages(int limit) const
{
    PageList list;
    list.limit = limit;
    chm_enumerate(m_file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectPage, &list);
    return list.pages;
}
