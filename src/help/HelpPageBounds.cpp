#include "help/HelpPageBounds.h"

#include <QList>

#include <algorithm>

namespace {

bool isVoidElement(const QString& name)
{
    static const QStringList names{"area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img",
                                   "input", "isindex", "keygen", "link", "meta", "param", "source", "track", "wbr"};
    return names.contains(name);
}

// Elements inside which a word goes on: the text engine cannot break a line at them.
bool continuesWord(const QString& name)
{
    static const QStringList names{"a", "abbr", "b", "big", "cite", "code", "em", "font", "i", "kbd", "nobr", "q",
                                   "s", "samp", "small", "span", "strike", "strong", "sub", "sup", "tt", "u", "var"};
    return names.contains(name);
}

// Elements whose contents are not laid out as text.
bool hidesContents(const QString& name)
{
    return name == QLatin1String("script") || name == QLatin1String("style") || name == QLatin1String("title");
}

// A place where a line may break. Only blanks, and the scripts written without blanks, count:
// a no-break space does not.
bool breaksWord(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == 0x200b || (u >= 0x2000 && u <= 0x200a) ||
           u == 0x3000 || (u >= 0x2e80 && u <= 0x9fff) || (u >= 0xac00 && u <= 0xd7af);
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':');
}

/// The open elements, as the text engine's parser would nest them: elements that HTML
/// closes by themselves (a new item closes the item before it) are closed here too, so a
/// list written without end tags is not taken for a deep one.
class OpenElements {
public:
    explicit OpenElements(const HelpPageLimits& limits) : m_limits(limits) {}

    bool open(const QString& name)
    {
        if (name == QLatin1String("li"))
            closeSibling({QStringLiteral("li")}, {QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("menu"), QStringLiteral("dir")});
        else if (name == QLatin1String("dt") || name == QLatin1String("dd"))
            closeSibling({QStringLiteral("dt"), QStringLiteral("dd")}, {QStringLiteral("dl")});
        else if (name == QLatin1String("td") || name == QLatin1String("th"))
            closeSibling({QStringLiteral("td"), QStringLiteral("th")}, {QStringLiteral("tr"), QStringLiteral("table")});
        else if (name == QLatin1String("tr"))
            closeSibling({QStringLiteral("tr")}, {QStringLiteral("table")});
        else if (name == QLatin1String("p") || name == QLatin1String("option"))
            closeSibling({name}, {});
        m_stack.append(name);
        if (name == QLatin1String("table"))
            ++m_tables;
        // A cell costs as much outside a table, where the engine makes one up around it.
        if (name == QLatin1String("td") || name == QLatin1String("th") || name == QLatin1String("option"))
            m_tableCost += qint64(1) << std::clamp(m_tables - 1, 0, 40);
        m_nestingCost += m_stack.size();
        return m_stack.size() <= m_limits.maxDepth && m_tables <= m_limits.maxTableDepth;
    }

    void close(const QString& name)
    {
        const qsizetype at = m_stack.lastIndexOf(name);
        if (at >= 0)
            popTo(at);
    }

    bool withinCost() const
    {
        return m_tableCost <= m_limits.maxTableCost && m_nestingCost <= m_limits.maxNestingCost;
    }

private:
    // Closes the latest of `siblings` when it stands above the nearest of `containers`.
    void closeSibling(const QStringList& siblings, const QStringList& containers)
    {
        for (qsizetype i = m_stack.size() - 1; i >= 0; --i) {
            if (containers.contains(m_stack.at(i)))
                return;
            if (siblings.contains(m_stack.at(i))) {
                popTo(i);
                return;
            }
            if (containers.isEmpty())
                return; // only the element right on top is closed
        }
    }

    void popTo(qsizetype index)
    {
        while (m_stack.size() > index) {
            if (m_stack.last() == QLatin1String("table"))
                --m_tables;
            m_stack.removeLast();
        }
    }

    const HelpPageLimits& m_limits;
    QStringList m_stack;
    int m_tables = 0;
    qint64 m_tableCost = 0;
    qint64 m_nestingCost = 0;
};

} // namespace

HelpPageVerdict checkHelpPage(const QString& html, const HelpPageLimits& limits)
{
    OpenElements elements(limits);
    const qsizetype size = html.size();
    qsizetype word = 0;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('<') || i + 1 >= size ||
            !(html.at(i + 1).isLetter() || html.at(i + 1) == QLatin1Char('/') || html.at(i + 1) == QLatin1Char('!'))) {
            // Text (a "<" that opens no tag is text too).
            word = breaksWord(c) ? 0 : word + 1;
            if (word > limits.maxWordLength)
                return HelpPageVerdict::WordTooLong;
            ++i;
            continue;
        }
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? size : end + 3;
            continue;
        }
        const bool closing = html.at(i + 1) == QLatin1Char('/');
        qsizetype pos = i + (closing ? 2 : 1);
        const qsizetype nameStart = pos;
        while (pos < size && pos - nameStart < 32 && isNameChar(html.at(pos)))
            ++pos;
        const QString name = html.mid(nameStart, pos - nameStart).toLower();
        // The end of the tag, passing over quoted attribute values that may hold ">".
        QChar quote;
        while (pos < size) {
            const QChar t = html.at(pos);
            if (!quote.isNull()) {
                if (t == quote)
                    quote = QChar();
            } else if (t == QLatin1Char('"') || t == QLatin1Char('\'')) {
                quote = t;
            } else if (t == QLatin1Char('>')) {
                break;
            }
            ++pos;
        }
        const bool selfClosing = pos > i && pos < size && html.at(pos - 1) == QLatin1Char('/');
        i = pos < size ? pos + 1 : size;
        if (name.isEmpty() || name.startsWith(QLatin1Char('!')))
            continue;
        if (!continuesWord(name))
            word = 0;
        if (closing) {
            elements.close(name);
            continue;
        }
        if (hidesContents(name)) {
            const qsizetype end = html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
            i = end < 0 ? size : end;
            continue;
        }
        if (isVoidElement(name) || selfClosing)
            continue;
        if (!elements.open(name))
            return HelpPageVerdict::NestedTooDeep;
        if (!elements.withinCost())
            return HelpPageVerdict::TooComplex;
    }
    return HelpPageVerdict::Fits;
}
