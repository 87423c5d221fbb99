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
