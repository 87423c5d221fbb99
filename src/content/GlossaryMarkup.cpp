#include "content/GlossaryMarkup.h"

#include "content/Glossary.h"

namespace {

const QString LinkScheme = QStringLiteral("word:");

QString escaped(QStringView text)
{
    QString html = text.toString().toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    return html;
}

} // namespace

QString glossaryMarkedText(const Glossary& glossary, const QString& plainText, const QString& colour)
{
    // Only text-underline-style: with text-decoration:underline beside it, Qt draws a
    // solid line whatever the style says. A link takes the palette's link colour unless
    // it is given one.
    const QString style = QStringLiteral("text-underline-style:dotted") +
                          (colour.isEmpty() ? QString() : QStringLiteral("; color:") + colour.toHtmlEscaped());
    // pre-wrap keeps the blanks the texts are written with (two after a sentence, say)
    // and still wraps at the label's edge.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    qsizetype from = 0;
    for (const GlossarySpan& span : glossary.spans(plainText)) {
        html += escaped(QStringView(plainText).mid(from, span.start - from));
        html += QStringLiteral("<a href=\"%1%2\" style=\"%3\">").arg(LinkScheme).arg(span.entry).arg(style);
        html += escaped(QStringView(plainText).mid(span.start, span.length));
        html += QStringLiteral("</a>");
        from = span.start + span.length;
    }
    html += escaped(QStringView(plainText).mid(from));
    html += QStringLiteral("</span>");
    return html;
}

int glossaryEntryOfLink(const QString& link)
{
    if (!link.startsWith(LinkScheme))
        return -1;
    bool ok = false;
    const int entry = link.mid(LinkScheme.size()).toInt(&ok);
    return ok && entry >= 0 ? entry : -1;
}
