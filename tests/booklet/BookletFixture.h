#pragma once

#include "content/ContentTables.h"
#include "core/Settings.h"
#include "session/AppContext.h"
#include "session/SessionState.h"
#include "support/FakeServices.h"
#include "support/RecordingWindows.h"
#include "support/TempHome.h"

#include <QByteArray>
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

} // namespace bookletfixture
