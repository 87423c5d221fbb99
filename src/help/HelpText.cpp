#include "help/HelpText.h"

#include "help/HelpSitemap.h"

namespace {

// Tags whose contents are not text a reader sees.
bool hidesContents(const QString& name)
{
    return name == QLatin1String("script") || name == QLatin1String("style") || name == QLatin1String("title") ||
           name == QLatin1String("head");
}

QString tagNameAt(const QString& html, qsizetype start)
{
    qsizetype end = start;
    while (end < html.size() && end - start < 16 && (html.at(end).isLetterOrNumber() || html.at(end) == QLatin1Char('/')))
        ++end;
    return html.mid(start, end - start).toLower();
}

} // namespace

HelpPageText extractHelpPageText(const QByteArray& bytes, qsizetype maxBytes)
{
    const QString html = decodeHelpText(bytes.left(maxBytes));
    HelpPageText page;

    const qsizetype titleOpen = html.indexOf(QLatin1String("<title"), 0, Qt::CaseInsensitive);
    if (titleOpen >= 0) {
        const qsizetype titleStart = html.indexOf(QLatin1Char('>'), titleOpen);
        const qsizetype titleEnd = html.indexOf(QLatin1String("</title"), titleOpen, Qt::CaseInsensitive);
        if (titleStart >= 0 && titleEnd > titleStart)
            page.title = decodeHtmlEntities(html.mid(titleStart + 1, std::min<qsizetype>(titleEnd - titleStart - 1, 512)))
                             .simplified();
    }

    QString text;
    text.reserve(html.size() / 2);
    qsizetype i = 0;
    const qsizetype size = html.size();
    while (i < size) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('<')) {
            const qsizetype next = html.indexOf(QLatin1Char('<'), i);
            const qsizetype stop = next < 0 ? size : next;
            text.append(html.mid(i, stop - i));
            i = stop;
            continue;
        }
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? size : end + 3;
            continue;
        }
        const QString name = tagNameAt(html, i + 1);
        const qsizetype close = html.indexOf(QLatin1Char('>'), i);
        i = close < 0 ? size : close + 1;
        if (hidesContents(name)) {
            const qsizetype end = html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
            if (end >= 0) {
                const qsizetype endClose = html.indexOf(QLatin1Char('>'), end);
                i = endClose < 0 ? size : endClose + 1;
            }
        }
        text.append(QLatin1Char(' ')); // tags separate words: "<td>a</td><td>b</td>" is "a b"
    }
    page.text = decodeHtmlEntities(text).simplified();
    page.text.replace(QChar(0xa0), QLatin1Char(' '));
    return page;
}
