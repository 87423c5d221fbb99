/*
 * Builds the keyboard help page by putting one heading and one table per window in place of a
 * marker in a template, and reads those tables back out of a finished page. The two halves share
 * the opening and closing strings of the tables block: keyboardPage writes them around the tables
 * and keyTablesOf searches for them, so a change to either string affects both. Reading back
 * undoes the HTML escaping that the writer applies.
 */
#include "KeyboardPage.h"

#include <QRegularExpression>

namespace {

const QString TablesStart = QStringLiteral("<div class=\"windowkeys\">");
const QString TablesEnd = QStringLiteral("</div><!-- end of the key tables -->");

// Reverses toHtmlEscaped and the apostrophe entity. "&amp;" is replaced last, so an escaped entity
// such as "&amp;lt;" comes back as the text "&lt;" and not as "<".
QString unescaped(QString html)
{
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html;
}

} // namespace

QByteArray keyboardPage(const QByteArray& pageTemplate, const QList<WindowKeys>& windows)
{
    const qsizetype at = pageTemplate.indexOf(KeyTablesMarker);
    if (at < 0)
        return QByteArray();
    QString tables = TablesStart + QLatin1Char('\n');
    for (const WindowKeys& window : windows) {
        // A window with no keys gets no heading either, so the page never shows an empty table.
        if (window.keys.isEmpty())
            continue;
        tables += QStringLiteral("<h2>%1</h2>\n<table class=\"keys\">\n<tr><th>Keys</th><th>Does</th></tr>\n")
                      .arg(window.heading.toHtmlEscaped());
        for (const WindowKey& key : window.keys)
            tables += QStringLiteral("<tr><td class=\"key\">%1</td><td>%2</td></tr>\n")
                          .arg(key.keys.toHtmlEscaped(), key.does.toHtmlEscaped());
        tables += QStringLiteral("</table>\n");
    }
    tables += TablesEnd;
    // Only the first marker is replaced; sizeof counts the array's terminating zero, hence the
    // minus one, so exactly the marker's characters are cut out.
    return pageTemplate.left(at) + tables.toUtf8() + pageTemplate.mid(at + qsizetype(sizeof(KeyTablesMarker) - 1));
}

QList<WindowKeys> keyTablesOf(const QString& pageHtml)
{
    QList<WindowKeys> windows;
    const qsizetype start = pageHtml.indexOf(TablesStart);
    const qsizetype end = pageHtml.indexOf(TablesEnd, start);
    // The block runs from its opening tag up to the closing string, which is left out; if either
    // one is missing the result is empty.
    if (start < 0 || end < 0)
        return windows;
    const QString tables = pageHtml.mid(start, end - start);
    // Both alternatives go through one global match, so headings and rows come in page order. A
    // row before any heading is dropped. The lazy .*? keeps each capture inside its own cell.
    static const QRegularExpression part(
        QStringLiteral("<h2>(.*?)</h2>|<tr><td class=\"key\">(.*?)</td><td>(.*?)</td></tr>"));
    for (const QRegularExpressionMatch& match : part.globalMatch(tables)) {
        if (match.capturedLength(1) > 0)
            windows.append({unescaped(match.captured(1)), {}});
        else if (!windows.isEmpty())
            windows.last().keys.append({unescaped(match.captured(2)), unescaped(match.captured(3))});
    }
    return windows;
}
