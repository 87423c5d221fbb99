#pragma once

#include "content/ContentTables.h"
#include "core/Settings.h"
#include "session/AppContext.h"
#include "session/SessionState.h"
#include "support/FakeServices.h"
#include "support/RecordingWindows.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <QList>
#include <QBuffer>
#include <QPageSize>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace bookletfixture {

/// A window context on fakes, with a home folder of its own.
struct Harness {
    testsupport::FakeServices fakes;
    testsupport::TempHome home;
    ContentTables tables;
    Settings settings;
    SessionState state;
    testsupport::RecordingWindows windows;
    AppContext context{fakes.services(), tables, settings, state, windows};

    Harness() { settings.home_path = home.path(); }
};

/// A real PDF of `pages` A4 pages, each saying its number, made long enough to pass the
/// size test by comment lines after its end (readers skip them).
inline QByteArray wholeBooklet(int pages = 6, qint64 size = 4946149)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                writer.newPage();
            QFont font;
            font.setPointSize(24);
            painter.setFont(font);
            painter.drawText(QRectF(50, 110, 495, 160), Qt::AlignCenter, QStringLiteral("Page %1").arg(page));
        }
    }
    const QByteArray line = "%" + QByteArray(78, ' ') + "\n";
    while (pdf.size() + line.size() <= size)
        pdf += line;
    pdf += QByteArray(size - pdf.size(), '\n');
    return pdf;
}

/// A small, perfectly good PDF of three pages saying that the booklet has moved: the kind
/// of file a publisher leaves at the old address.
inline QByteArray movedNotice()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(QRectF(50, 110, 495, 160), Qt::AlignCenter,
                         QStringLiteral("The booklet has moved (page %1 of 3).").arg(page));
    }
    painter.end();
    return pdf;
}

/// A page of dense monospace text, laid out so that every character's place is known:
/// column c of line l is drawn from x = left + c * advance, on baseline(l).
struct DensePage {
    QByteArray pdf;
    int lines = 0;
    int columns = 0;
    double fontSize = 0;
    double left = 20;
    double advance = 0;
    double lineHeight = 0;
    double baseline(int line) const { return 20 + lineHeight * (line + 1); }
    /// The characters of line `line`: letters, with a space as every seventh.
    QString line(int line) const
    {
        QString text;
        for (int c = 0; c < columns; ++c)
            text += c % 7 == 6 ? QChar(u' ') : QChar(u'a' + (line + c) % 26);
        return text;
    }
    /// A mark over columns [first, last) of lines [top, bottom].
    QRectF mark(int top, int bottom, int first, int last) const
    {
        return QRectF(QPointF(left + first * advance, baseline(top) - 0.8 * fontSize),
                      QPointF(left + last * advance, baseline(bottom) + 0.3 * fontSize));
    }
    /// What that mark holds, in reading order with single spaces.
    QString expected(int top, int bottom, int first, int last) const
    {
        QStringList parts;
        for (int l = top; l <= bottom; ++l)
            parts.append(line(l).mid(first, last - first));
        return parts.join(QLatin1Char(' ')).simplified();
    }
};

inline DensePage densePage(int lines, int columns, double fontSize)
{
    DensePage page;
    page.lines = lines;
    page.columns = columns;
    page.fontSize = fontSize;
    page.lineHeight = 1.2 * fontSize;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSizeF(fontSize);
    QBuffer buffer(&page.pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    page.advance = QFontMetricsF(font, &writer).horizontalAdvance(QLatin1Char('a'));
    writer.setPageSize(QPageSize(QSizeF(page.left * 2 + columns * page.advance, 40 + page.lineHeight * (lines + 1)),
                                 QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setFont(font);
    for (int l = 0; l < lines; ++l)
        painter.drawText(QPointF(page.left, page.baseline(l)), page.line(l));
    painter.end();
    return page;
}

/// A PDF written by hand from its objects (numbered from 1, the first being the catalogue),
/// for the kinds of file a PDF writer would never make. Comment lines after the header
/// bring it to `size` bytes while every offset in its table stays right.
inline QByteArray handWrittenPdf(const QList<QByteArray>& objects, const QByteArray& trailerExtra = {},
                                 qint64 size = 4946149)
{
    const QByteArray line = "%" + QByteArray(78, ' ') + "\n";
    QByteArray pdf;
    for (qint64 padding = 0; pdf.size() < size; padding += (size - pdf.size()) / line.size() + 1) {
        pdf = "%PDF-1.4\n";
        for (qint64 i = 0; i < padding; ++i)
            pdf += line;
        QList<qint64> offsets;
        for (int i = 0; i < objects.size(); ++i) {
            offsets.append(pdf.size());
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const qint64 table = pdf.size();
        pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (const qint64 offset : offsets)
            pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " + trailerExtra
               + ">>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    }
    return pdf;
}

/// A booklet whose page tree holds itself: a reader that follows it never comes back.
inline QByteArray loopingBooklet()
{
    return handWrittenPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"});
}

/// A booklet locked with a user password (the standard 40-bit handler; the keys match no
/// password, so no guess opens it).
inline QByteArray passwordBooklet()
{
    return handWrittenPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
                           "<< /Filter /Standard /V 1 /R 2 /O <" + QByteArray(64, '1') + "> /U <" + QByteArray(64, '2')
                               + "> /P -4 >>"},
                          "/Encrypt 4 0 R /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>] ");
}

} // namespace bookletfixture
