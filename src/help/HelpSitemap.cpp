#include "help/HelpSitemap.h"

#include "help/HelpLink.h"

#include <QHash>
#include <QStringDecoder>

#include <vector>

namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

/// One tag of the input: its lower-case name ("ul", "/ul", "param" ...) and the only
/// attributes a sitemap uses.
struct Tag {
    QString name;
    QString type;
    QString paramName;
    QString value;
};

/// Walks through the tags of HTML text, skipping text, comments and declarations.
/// Every step moves forward, so a scan ends after at most one pass over the text.
class TagScanner {
public:
    TagScanner(const QString& text, int maxTextLength) : m_text(text), m_maxText(maxTextLength) {}

    bool next(Tag& tag)
    {
        const qsizetype size = m_text.size();
        while (m_pos < size) {
            const qsizetype open = m_text.indexOf(QLatin1Char('<'), m_pos);
            if (open < 0) {
                m_pos = size;
                return false;
            }
            m_pos = open + 1;
            if (QStringView(m_text).mid(m_pos, 3) == QLatin1String("!--")) {
                const qsizetype end = m_text.indexOf(QLatin1String("-->"), m_pos + 3);
                m_pos = end < 0 ? size : end + 3;
                continue;
            }
            if (m_pos < size && (m_text.at(m_pos) == QLatin1Char('!') || m_text.at(m_pos) == QLatin1Char('?'))) {
                const qsizetype end = m_text.indexOf(QLatin1Char('>'), m_pos);
                m_pos = end < 0 ? size : end + 1;
                continue;
            }
            if (readTag(tag))
                return true;
        }
        return false;
    }

private:
    QStringView readName()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (isSpace(c) || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('<') ||
                (c == QLatin1Char('/') && m_pos > start))
                break;
            ++m_pos;
        }
        return QStringView(m_text).mid(start, std::min<qsizetype>(m_pos - start, m_maxText));
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && isSpace(m_text.at(m_pos)))
            ++m_pos;
    }

    QStringView readValue()
    {
        const qsizetype size = m_text.size();
        if (m_pos < size && (m_text.at(m_pos) == QLatin1Char('"') || m_text.at(m_pos) == QLatin1Char('\''))) {
            const QChar quote = m_text.at(m_pos);
            const qsizetype start = m_pos + 1;
            const qsizetype end = m_text.indexOf(quote, start);
            const qsizetype stop = end < 0 ? size : end;
            m_pos = end < 0 ? size : end + 1;
            return QStringView(m_text).mid(start, std::min<qsizetype>(stop - start, m_maxText * 4));
        }
        const qsizetype start = m_pos;
        while (m_pos < size && !isSpace(m_text.at(m_pos)) && m_text.at(m_pos) != QLatin1Char('>'))
            ++m_pos;
        return QStringView(m_text).mid(start, std::min<qsizetype>(m_pos - start, m_maxText * 4));
    }

    bool readTag(Tag& tag)
    {
        const QStringView name = readName();
        if (name.size() > 8) // no tag a sitemap uses has a longer name; skip the rest of it
            tag.name.clear();
        else
            tag.name = name.toString().toLower();
        tag.type.clear();
        tag.paramName.clear();
        tag.value.clear();
        bool seenType = false, seenName = false, seenValue = false;
        const qsizetype size = m_text.size();
        while (m_pos < size) {
            skipSpace();
            if (m_pos >= size)
                break;
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('>')) {
                ++m_pos;
                break;
            }
            if (c == QLatin1Char('<'))
                break; // a tag left open: the next one starts here
            if (c == QLatin1Char('/') || c == QLatin1Char('=')) {
                ++m_pos;
                continue;
            }
            const QStringView key = readName();
            if (key.isEmpty()) {
                ++m_pos;
                continue;
            }
            skipSpace();
            QStringView value;
            if (m_pos < size && m_text.at(m_pos) == QLatin1Char('=')) {
                ++m_pos;
                skipSpace();
                value = readValue();
            }
            // The first of each attribute counts, as in a browser.
            if (!seenType && key.compare(QLatin1String("type"), Qt::CaseInsensitive) == 0) {
                tag.type = value.toString();
                seenType = true;
            } else if (!seenName && key.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0) {
                tag.paramName = value.toString();
                seenName = true;
            } else if (!seenValue && key.compare(QLatin1String("value"), Qt::CaseInsensitive) == 0) {
                tag.value = value.toString();
                seenValue = true;
            }
        }
        return !tag.name.isEmpty();
    }

    const QString& m_text;
    const int m_maxText;
    qsizetype m_pos = 0;
};

struct FlatEntry {
    QString name;
    QString link;
    int parent = -1;
    int depth = 1; ///< 1 for an entry at the top of the tree
};

/// Lists opened without an entry to belong to add no depth, but are still counted, so
/// "<UL>" repeated a million times cannot grow the list of open lists without end.
constexpr int MaxOpenLists = 256;

QString cleanText(const QString& raw, int maxLength)
{
    QString text = decodeHtmlEntities(raw.left(qsizetype(maxLength) * 4)).simplified();
    if (text.size() > maxLength)
        text.truncate(maxLength);
    return text;
}

void buildChildren(const std::vector<FlatEntry>& flat, const std::vector<std::vector<int>>& children, int parent,
                   QList<SitemapEntry>& into)
{
    const std::vector<int>& mine = children[std::size_t(parent + 1)];
    into.reserve(qsizetype(mine.size()));
    for (int index : mine) {
        const FlatEntry& source = flat[std::size_t(index)];
        SitemapEntry entry;
        entry.name = source.name;
        if (!source.link.isEmpty()) {
            if (const auto location = resolveHelpLink(QString(), source.link)) {
                entry.page = location->path;
                entry.fragment = location->fragment;
            } else {
                entry.linkRefused = true;
            }
        }
        if (entry.name.isEmpty())
            entry.name = entry.page.isEmpty() ? QStringLiteral("(untitled)") : entry.page;
        // The depth of this recursion is bounded by the depth limit, not by the input.
        buildChildren(flat, children, index, entry.children);
        into.append(std::move(entry));
    }
}

} // namespace

QString decodeHelpText(const QByteArray& data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(data);
}

QString decodeHtmlEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    static const QHash<QString, QChar> named{
        {QStringLiteral("amp"), QLatin1Char('&')},  {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')},   {QStringLiteral("quot"), QLatin1Char('"')},
        {QStringLiteral("apos"), QLatin1Char('\'')}, {QStringLiteral("nbsp"), QChar(0xa0)},
        {QStringLiteral("copy"), QChar(0xa9)},      {QStringLiteral("reg"), QChar(0xae)},
        {QStringLiteral("trade"), QChar(0x2122)},   {QStringLiteral("ndash"), QChar(0x2013)},
        {QStringLiteral("mdash"), QChar(0x2014)},
    };
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out.append(c);
            ++i;
            continue;
        }
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i + 1);
        if (semicolon < 0 || semicolon - i > 10) {
            out.append(c);
            ++i;
            continue;
        }
        const QString body = text.mid(i + 1, semicolon - i - 1);
        bool done = false;
        if (body.startsWith(QLatin1Char('#')) && body.size() > 1) {
            bool ok = false;
            const bool hex = body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X');
            const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff)) {
                const char32_t point = code;
                out.append(QString::fromUcs4(&point, 1));
                done = true;
            }
        } else if (const auto found = named.constFind(body.toLower()); found != named.constEnd()) {
            out.append(*found);
            done = true;
        }
        if (done) {
            i = semicolon + 1;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

Sitemap parseSitemap(const QByteArray& data, const SitemapLimits& limits)
{
    Sitemap result;
    const QString text = decodeHelpText(data.left(limits.maxBytes));
    if (data.size() > limits.maxBytes)
        result.truncated = true;

    std::vector<FlatEntry> flat;
    // The parent entry of each list that is open; -1 for a list at the top.
    std::vector<int> openLists;
    int listsPastDepth = 0; // lists opened beyond the depth limit, so their ends match up
    int lastEntry = -1;     // the newest entry, which a list opened next belongs under

    bool inEntry = false;
    bool entryIsSitemap = false;
    int params = 0;
    QString name;
    QString link;

    TagScanner scanner(text, limits.maxTextLength);
    Tag tag;
    while (scanner.next(tag)) {
        if (tag.name == QLatin1String("ul")) {
            // A list belongs under the entry just before it, when that entry is in the list
            // now open; otherwise it simply continues the open list.
            const int currentParent = openLists.empty() ? -1 : openLists.back();
            const bool entryBefore = lastEntry >= 0 && flat[std::size_t(lastEntry)].parent == currentParent;
            const int parent = entryBefore ? lastEntry : currentParent;
            const int depth = parent < 0 ? 1 : flat[std::size_t(parent)].depth + 1;
            if (depth > limits.maxDepth || int(openLists.size()) >= MaxOpenLists) {
                ++listsPastDepth; // its entries join the list open now
                result.truncated = true;
                continue;
            }
            openLists.push_back(parent);
        } else if (tag.name == QLatin1String("/ul")) {
            if (listsPastDepth > 0)
                --listsPastDepth;
            else if (!openLists.empty()) {
                const int closed = openLists.back();
                openLists.pop_back();
                lastEntry = closed; // a list opened next follows the entry that owned this one
            }
        } else if (tag.name == QLatin1String("object")) {
            inEntry = true;
            entryIsSitemap = QStringView(tag.type).trimmed().compare(QLatin1String("text/sitemap"),
                                                                      Qt::CaseInsensitive) == 0;
            params = 0;
            name.clear();
            link.clear();
        } else if (tag.name == QLatin1String("param")) {
            if (!inEntry || !entryIsSitemap || ++params > limits.maxParamsPerEntry)
                continue;
            const QStringView key = QStringView(tag.paramName).trimmed();
            if (key.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0 && name.isEmpty())
                name = cleanText(tag.value, limits.maxTextLength);
            else if (key.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0 && link.isEmpty())
                link = decodeHtmlEntities(tag.value.left(4096)).trimmed();
        } else if (tag.name == QLatin1String("/object")) {
            if (inEntry && entryIsSitemap && (!name.isEmpty() || !link.isEmpty())) {
                if (result.entryCount >= limits.maxEntries) {
                    result.truncated = true;
                } else {
                    const int parent = openLists.empty() ? -1 : openLists.back();
                    flat.push_back({name, link, parent, parent < 0 ? 1 : flat[std::size_t(parent)].depth + 1});
                    lastEntry = int(flat.size()) - 1;
                    ++result.entryCount;
                }
            }
            inEntry = false;
        }
    }

    std::vector<std::vector<int>> children(flat.size() + 1);
    for (std::size_t i = 0; i < flat.size(); ++i)
        children[std::size_t(flat[i].parent + 1)].push_back(int(i));
    buildChildren(flat, children, -1, result.entries);
    return result;
}

const SitemapEntry* firstPageEntry(const QList<SitemapEntry>& entries)
{
    // Depth first, without recursion: the tree is bounded, but this is used on any tree.
    std::vector<std::pair<const QList<SitemapEntry>*, qsizetype>> stack{{&entries, 0}};
    while (!stack.empty()) {
        auto& [list, index] = stack.back();
        if (index >= list->size()) {
            stack.pop_back();
            continue;
        }
        const SitemapEntry& entry = list->at(index++);
        if (!entry.page.isEmpty())
            return &entry;
        if (!entry.children.isEmpty())
            stack.push_back({&entry.children, 0});
    }
    return nullptr;
}
