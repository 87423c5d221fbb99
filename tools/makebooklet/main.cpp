// Makes the sample study booklet: a PDF whose pages carry the paragraphs of the sample
// booklet text at the places the booklet page index points to, with maps, flags and
// painted scenes between them, like the real booklet's.
//
//   tarvelo-makebooklet BOOKLET_TSV PAGE_INDEX_TSV OUTPUT_PDF
//
// BOOKLET_TSV: page <TAB> slot <TAB> heading <TAB> paragraph, one paragraph a line.
// Slot n of a page is the rectangle left 50, top 110 + 175 n, width 495, height 160
// (PDF points from the page's top-left corner), the rectangle the page index uses. The
// tool checks that every row of PAGE_INDEX_TSV points at a paragraph, and that every
// paragraph fits its rectangle, and fails otherwise.

#include "BookletArt.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr double PageWidth = 595.0;
constexpr double PageHeight = 842.0;
constexpr double SlotLeft = 50.0;
constexpr double SlotTop = 110.0;
constexpr double SlotStep = 175.0;
constexpr double SlotWidth = 495.0;
constexpr double SlotHeight = 160.0;
constexpr double ContentBottom = 795.0;
constexpr int FirstTextPage = 3;
// The values pages come last among the text pages, after Part 4.
constexpr int FirstValuesPage = 24;

struct Paragraph {
    int page = 0;
    int slot = 0;
    QString heading;
    QString text;
};

QRectF slotRect(int slot)
{
    return QRectF(SlotLeft, SlotTop + SlotStep * slot, SlotWidth, SlotHeight);
}

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "makebooklet: %s\n", qPrintable(message));
    std::exit(1);
}

QString clean(QString text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    return text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

QList<QStringList> readTable(const QString& path, int fields)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(path));
    QList<QStringList> rows;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList row = line.split(u'\t');
        if (row.size() != fields)
            fail(QStringLiteral("%1 line %2: %3 fields, expected %4").arg(path).arg(number).arg(row.size()).arg(fields));
        rows.append(row);
    }
    return rows;
}

QFont font(double points, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont sans(double points, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QString partOf(int page)
{
    if (page <= 8)
        return QStringLiteral("Part 1 \u2014 Australia and its people");
    if (page <= 12)
        return QStringLiteral("Part 2 \u2014 Democratic beliefs, rights and liberties");
    if (page <= 18)
        return QStringLiteral("Part 3 \u2014 Government and the law in Australia");
    if (page < FirstValuesPage)
        return QStringLiteral("Part 4 \u2014 Australia today and its stories");
    return QStringLiteral("Part 5 \u2014 Australian values");
}

void drawFrame(QPainter& p, int page, const QString& part)
{
    p.fillRect(QRectF(0, 0, PageWidth, 70), QColor(0x01, 0x21, 0x69));
    p.fillRect(QRectF(0, 70, PageWidth, 5), QColor(0xff, 0xcc, 0x00));
    p.setPen(Qt::white);
    p.setFont(sans(9.5, true));
    p.drawText(QRectF(SlotLeft, 18, SlotWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("AUSTRALIAN CITIZENSHIP \u2014 SAMPLE STUDY BOOKLET"));
    p.setFont(sans(12, true));
    p.drawText(QRectF(SlotLeft, 36, SlotWidth, 22), Qt::AlignLeft | Qt::AlignVCenter, part);
    p.setPen(QColor(0x44, 0x44, 0x44));
    p.setFont(sans(8.5));
    p.drawLine(QPointF(SlotLeft, 806), QPointF(SlotLeft + SlotWidth, 806));
    p.drawText(QRectF(SlotLeft, 810, SlotWidth, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(page));
    p.drawText(QRectF(SlotLeft, 810, SlotWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("A sample booklet made for Tarvelo2. Study the official booklet for the test."));
}

void drawParagraph(QPainter& p, const Paragraph& paragraph)
{
    const QRectF rect = slotRect(paragraph.slot);
    const QRectF headingRect(rect.left() + 8, rect.top() + 6, rect.width() - 16, 22);
    p.setPen(QColor(0x01, 0x21, 0x69));
    p.setFont(sans(13, true));
    p.drawText(headingRect, Qt::AlignLeft | Qt::AlignVCenter, paragraph.heading);
    p.setPen(QColor(0xc8, 0x10, 0x2e));
    p.drawLine(QPointF(rect.left() + 8, rect.top() + 30), QPointF(rect.left() + 60, rect.top() + 30));

    const QRectF textRect(rect.left() + 8, rect.top() + 36, rect.width() - 16, rect.height() - 42);
    for (double size = 11.0; size >= 8.0; size -= 0.25) {
        const QFont body = font(size);
        const QRectF needed = QFontMetricsF(body).boundingRect(textRect, Qt::TextWordWrap, paragraph.text);
        if (needed.height() <= textRect.height()) {
            p.setFont(body);
            p.setPen(QColor(0x1e, 0x1e, 0x1e));
            p.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, paragraph.text);
            return;
        }
    }
    fail(QStringLiteral("page %1 slot %2: \"%3\" does not fit its rectangle")
             .arg(paragraph.page)
             .arg(paragraph.slot)
             .arg(paragraph.heading));
}

void drawPicture(QPainter& p, const QRectF& area, const QImage& image, const QString& caption)
{
    const QRectF pictureArea(area.left(), area.top(), area.width(), area.height() - 20);
    const QSizeF fitted = QSizeF(image.size()).scaled(pictureArea.size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF(pictureArea.center().x() - fitted.width() / 2, pictureArea.top()), fitted);
    p.drawImage(target, image);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(target);
    p.setFont(sans(8.5));
    p.drawText(QRectF(area.left(), target.bottom() + 3, area.width(), 16), Qt::AlignCenter, caption);
}

/// A picture of `area` at `dpi` dots per inch.
QSize pixelsFor(const QSizeF& area, double dpi)
{
    return QSize(int(area.width() / 72.0 * dpi), int(area.height() / 72.0 * dpi));
}

struct FreeArt {
    BookletArt::Scene scene;
    QString caption;
};

void drawCover(QPainter& p)
{
    const QRectF page(0, 0, PageWidth, PageHeight);
    p.drawImage(page, BookletArt::paintScene(BookletArt::Scene::Outback, pixelsFor(page.size(), 200), 101));
    p.fillRect(QRectF(0, 90, PageWidth, 190), QColor(1, 33, 105, 215));
    p.setPen(Qt::white);
    p.setFont(sans(30, true));
    p.drawText(QRectF(40, 105, 515, 50), Qt::AlignCenter, QStringLiteral("Australian Citizenship"));
    p.setFont(sans(20));
    p.drawText(QRectF(40, 155, 515, 36), Qt::AlignCenter, QStringLiteral("Our Common Bond"));
    p.setFont(sans(11));
    p.drawText(QRectF(40, 200, 515, 60), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("A sample study booklet for practising with Tarvelo2.\n"
                              "Written in its own words from public facts about Australia."));
    const QRectF flag(177.5, 620, 240, 120);
    BookletArt::drawNationalFlag(p, flag);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(flag);
}

void drawContents(QPainter& p, const QMap<int, QList<Paragraph>>& pages)
{
    drawFrame(p, 2, QStringLiteral("Contents"));
    p.setPen(QColor(0x01, 0x21, 0x69));
    p.setFont(sans(16, true));
    p.drawText(QRectF(SlotLeft, 90, SlotWidth, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("What is in this booklet"));
    double y = 126;
    // Rows close up when there are many pages, so the list stays clear of the footer.
    const double step = std::min(29.0, 614.0 / std::max<qsizetype>(pages.size(), 1));
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        QStringList headings;
        for (const Paragraph& paragraph : it.value())
            headings.append(paragraph.heading);
        p.setFont(sans(9.5, true));
        p.setPen(QColor(0x1e, 0x1e, 0x1e));
        p.drawText(QRectF(SlotLeft, y, 40, 28), Qt::AlignLeft | Qt::AlignTop, QString::number(it.key()));
        p.setFont(font(9.5));
        p.drawText(QRectF(SlotLeft + 40, y, SlotWidth - 40, 28), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   headings.join(QStringLiteral(" \u00b7 ")));
        y += step;
    }
    p.setFont(font(9.5));
    p.drawText(QRectF(SlotLeft, y + 6, SlotWidth, 60), Qt::TextWordWrap,
               QStringLiteral("After the study pages come a map of Australia, the flags of Australia and pictures "
                              "of the country's landscapes."));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        fail(QStringLiteral("usage: tarvelo-makebooklet BOOKLET_TSV PAGE_INDEX_TSV OUTPUT_PDF"));

    QMap<int, QList<Paragraph>> pages;
    for (const QStringList& row : readTable(args[1], 4)) {
        bool pageOk = false, slotOk = false;
        Paragraph paragraph{row[0].toInt(&pageOk), row[1].toInt(&slotOk), clean(row[2]), clean(row[3])};
        if (!pageOk || !slotOk || paragraph.page < FirstTextPage || paragraph.slot < 0 || paragraph.slot > 3)
            fail(QStringLiteral("bad page or slot: %1").arg(row.join(u'\t')));
        for (const Paragraph& other : pages.value(paragraph.page))
            if (other.slot == paragraph.slot)
                fail(QStringLiteral("page %1 slot %2 used twice").arg(paragraph.page).arg(paragraph.slot));
        pages[paragraph.page].append(paragraph);
    }
    // Every hint must land on a paragraph: its page and rectangle are one of the slots in use.
    for (const QStringList& row : readTable(args[2], 6)) {
        const int page = row[1].toInt();
        const QRectF rect(row[2].toInt(), row[3].toInt(), row[4].toInt(), row[5].toInt());
        bool found = false;
        for (const Paragraph& paragraph : pages.value(page))
            found = found || slotRect(paragraph.slot) == rect;
        if (!found)
            fail(QStringLiteral("question %1 points at page %2 where no paragraph is").arg(row[0]).arg(page));
    }
    const int lastTextPage = pages.lastKey();
    for (int page = FirstTextPage; page <= lastTextPage; ++page)
        if (!pages.contains(page))
            fail(QStringLiteral("page %1 has no paragraphs").arg(page));

    QSaveFile out(args[3]);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(args[3]));
    {
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        writer.setTitle(QStringLiteral("Australian Citizenship: Our Common Bond (sample)"));
        writer.setCreator(QStringLiteral("Tarvelo2 sample booklet maker"));
        QPainter p(&writer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);

        drawCover(p);
        writer.newPage();
        drawContents(p, pages);

        const QMap<int, FreeArt> art{
            {3, {BookletArt::Scene::Outback, QStringLiteral("The red centre: country cared for by its first peoples")}},
            {4, {BookletArt::Scene::Harbour, QStringLiteral("Sydney Cove, where the First Fleet landed in 1788, today")}},
            {7, {BookletArt::Scene::Bush, QStringLiteral("Golden wattle in flower")}},
            {8, {BookletArt::Scene::Harbour, QStringLiteral("A harbour city that people from all over the world call home")}},
            {11, {BookletArt::Scene::Bush, QStringLiteral("Bushland near a country town")}},
            {12, {BookletArt::Scene::Reef, QStringLiteral("Life on the reef")}},
            {13, {BookletArt::Scene::Harbour, QStringLiteral("Sydney Harbour")}},
            {14, {BookletArt::Scene::Outback, QStringLiteral("A desert plain at sunset")}},
            {16, {BookletArt::Scene::Bush, QStringLiteral("Gum trees in the bush")}},
            {20, {BookletArt::Scene::Harbour, QStringLiteral("The Harbour Bridge and the Opera House")}},
            {22, {BookletArt::Scene::Reef, QStringLiteral("The Great Barrier Reef")}},
            {23, {BookletArt::Scene::Outback, QStringLiteral("Uluru in the evening light")}},
            {26, {BookletArt::Scene::Bush, QStringLiteral("Neighbours and volunteers look after each other")}},
        };
        for (int page = FirstTextPage; page <= lastTextPage; ++page) {
            writer.newPage();
            drawFrame(p, page, partOf(page));
            int lowest = -1;
            for (const Paragraph& paragraph : pages[page]) {
                drawParagraph(p, paragraph);
                lowest = std::max(lowest, paragraph.slot);
            }
            const QRectF free(SlotLeft, SlotTop + SlotStep * (lowest + 1), SlotWidth,
                              ContentBottom - (SlotTop + SlotStep * (lowest + 1)));
            if (free.height() < 120)
                continue;
            if (page == 5 || page == 17) {
                const QRectF mapArea = free.adjusted(60, 0, -60, -20);
                p.drawImage(BookletArt::mapOfAustralia(mapArea).frame,
                            BookletArt::reliefMap(pixelsFor(BookletArt::mapOfAustralia(mapArea).frame.size(), 110), 500 + page));
                BookletArt::drawMapLabels(p, mapArea, page == 17);
                p.setPen(QColor(0x55, 0x55, 0x55));
                p.setFont(sans(8.5));
                p.drawText(QRectF(free.left(), free.bottom() - 16, free.width(), 16), Qt::AlignCenter,
                           page == 5 ? QStringLiteral("The states and territories and their capital cities")
                                     : QStringLiteral("The capital cities"));
            } else if (art.contains(page)) {
                const QRectF area = free.adjusted(0, 4, 0, 0);
                const QSizeF pictureSize(area.width(), std::min(area.height() - 20, area.width() * 0.6));
                drawPicture(p, area, BookletArt::paintScene(art[page].scene, pixelsFor(pictureSize, 110), 200 + page),
                            art[page].caption);
            }
        }

        // The plates at the back: the map, the flags and the landscapes.
        int page = lastTextPage + 1;
        writer.newPage();
        drawFrame(p, page++, QStringLiteral("Map of Australia"));
        {
            const QRectF area(30, 95, 535, 690);
            const QRectF frame = BookletArt::mapOfAustralia(area).frame;
            p.drawImage(frame, BookletArt::reliefMap(pixelsFor(frame.size(), 300), 77));
            BookletArt::drawMapLabels(p, area, false);
        }
        writer.newPage();
        drawFrame(p, page++, QStringLiteral("The flags of Australia"));
        {
            const QList<std::pair<QString, void (*)(QPainter&, const QRectF&)>> flags{
                {QStringLiteral("The Australian National Flag"), &BookletArt::drawNationalFlag},
                {QStringLiteral("The Aboriginal Flag"), &BookletArt::drawAboriginalFlag},
                {QStringLiteral("The Torres Strait Islander Flag"), &BookletArt::drawTorresStraitFlag},
            };
            double y = 100;
            for (const auto& [caption, draw] : flags) {
                const QRectF rect(147.5, y, 300, 150);
                draw(p, rect);
                p.setPen(QPen(QColor(0x55, 0x55, 0x55), 0.6));
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect);
                p.setFont(sans(11, true));
                p.setPen(QColor(0x1e, 0x1e, 0x1e));
                p.drawText(QRectF(SlotLeft, y + 156, SlotWidth, 20), Qt::AlignCenter, caption);
                y += 230;
            }
        }
        const QList<std::pair<FreeArt, FreeArt>> plates{
            {{BookletArt::Scene::Outback, QStringLiteral("Uluru, in the Northern Territory")},
             {BookletArt::Scene::Reef, QStringLiteral("The Great Barrier Reef, off the Queensland coast")}},
            {{BookletArt::Scene::Harbour, QStringLiteral("Sydney Harbour, New South Wales")},
             {BookletArt::Scene::Bush, QStringLiteral("Wattle and gum trees in the bush")}},
        };
        unsigned seed = 900;
        for (const auto& [upper, lower] : plates) {
            writer.newPage();
            drawFrame(p, page++, QStringLiteral("Australian landscapes"));
            const QRectF top(SlotLeft, 90, SlotWidth, 350), bottom(SlotLeft, 450, SlotWidth, 350);
            drawPicture(p, top, BookletArt::paintScene(upper.scene, pixelsFor(QSizeF(495, 330), 250), seed++), upper.caption);
            drawPicture(p, bottom, BookletArt::paintScene(lower.scene, pixelsFor(QSizeF(495, 330), 250), seed++),
                        lower.caption);
        }
    }
    if (!out.commit())
        fail(QStringLiteral("cannot write %1").arg(args[3]));
    std::printf("makebooklet: %s, %lld bytes\n", qPrintable(args[3]), QFileInfo(args[3]).size());
    return 0;
}
