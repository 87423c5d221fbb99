// Makes the sample study booklet: a PDF whose pages carry the paragraphs of the sample
// booklet text at the places the booklet page index points to, with maps, flags and
// painted scenes between them, like the real booklet's.
//
//   tarvelo-makebooklet BOOKLET_TSV PAGE_INDEX_TSV OUTPUT_PDF QUESTION_TSV...
//
// BOOKLET_TSV: page <TAB> slot <TAB> heading <TAB> paragraph, one paragraph a line.
// Slot n of a page is the rectangle left 50, top 110 + 175 n, width 495, height 160
// (PDF points from the page's top-left corner), the rectangle the page index uses.
// QUESTION_TSV: the question banks, testQ1.tsv to testQ5.tsv. The tool fails unless
// every row of PAGE_INDEX_TSV points at a paragraph, every question has a hint on the
// page its bank names, and every paragraph fits its rectangle. It warns when few words
// of a right answer stand in the paragraph of its hint.
// The banks also give each page its Part: the Part of the questions it answers, or of
// the page before it. Pictures fill the room below the paragraphs, so a booklet of any
// length comes out whole.

#include "BookletArt.h"
#include "BookletQuestions.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QGuiApplication>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

// These are A4 in whole points; the writer's resolution of 72 makes one painter unit one point.
constexpr double PageWidth = 595.0;
constexpr double PageHeight = 842.0;
// Slot n runs from 110 + 175n down 160 points. Slot 3 spans 635 to 795, exactly ContentBottom, so
// slots 0 to 3 fill the page body with 15-point gaps between them.
constexpr double SlotLeft = 50.0;
constexpr double SlotTop = 110.0;
constexpr double SlotStep = 175.0;
constexpr double SlotWidth = 495.0;
constexpr double SlotHeight = 160.0;
constexpr double ContentBottom = 795.0;
// Pages 1 and 2 are the cover and the contents, so text pages start here. Their numbers must match
// the order in which the PDF pages are written.
constexpr int FirstTextPage = 3;

struct Paragraph {
    int page = 0;
    int slot = 0;
    QString heading;
    QString text;
};

// checkHints compares this rectangle exactly with the page index's, so changing the slot constants
// stops existing index rows from matching. Slot 1, for example, is 50, 285, 495, 160.
QRectF slotRect(int slot)
{
    return QRectF(SlotLeft, SlotTop + SlotStep * slot, SlotWidth, SlotHeight);
}

// Exits with status 1 at once. When this happens during drawing, the QSaveFile is never committed,
// so the output file is not replaced by a partial PDF.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "makebooklet: %s\n", qPrintable(message));
    std::exit(1);
}

QString clean(const QString& text)
{
    return BookletQuestions::cleanField(text);
}

// Fields come back as read: untrimmed, with quotes left on. Any row with another field count ends
// the run, naming its file and line.
QList<QStringList> readTable(const QString& path, int fields)
{
    QString error;
    const QList<BookletQuestions::SourceRow> source = BookletQuestions::readRows(path, error);
    if (!error.isEmpty())
        fail(error);
    QList<QStringList> rows;
    for (const BookletQuestions::SourceRow& row : source) {
        if (row.fields.size() != fields)
            fail(QStringLiteral("%1 line %2: %3 fields, expected %4").arg(path).arg(row.line).arg(row.fields.size()).arg(fields));
        rows.append(row.fields);
    }
    return rows;
}

// drawParagraph and drawContents measure text with these families, so whether text fits depends on
// which fonts Qt finds on the machine.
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

// The header band covers 0 to 75 and the footer starts at 806, both outside the slots (110 to
// 795). Pen and font are left changed, so callers set their own before drawing.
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

// The heading sits in a fixed 22-point line. The body gets a 479 by 118 area and is tried from 11
// down to 8 points in quarter-point steps, then drawn at the first size whose wrapped height fits.
// If no size fits, the run fails, naming page, slot and heading.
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

// The bottom 20 points are kept for the caption. The image is scaled with its aspect ratio kept,
// centred across and set at the top. The caption goes 3 points below the image rather than at the
// bottom of the area.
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
    // Fractions are truncated: 495 by 300 points at 110 dpi gives 756 by 458 pixels.
    return QSize(int(area.width() / 72.0 * dpi), int(area.height() / 72.0 * dpi));
}

struct FreeArt {
    BookletArt::Scene scene;
    QString caption;
};

// Seed 101 and fixed sizes make the cover the same on every run. The background is 1652 by 2338
// pixels at 200 dpi, under a band with alpha 215. The 240 by 120 flag is centred at (595 − 240) /
// 2 = 177.5.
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

// One line of the contents: a Part's title, or a page with its headings.
struct ContentsLine {
    int page = 0; ///< 0 for a Part's title
    QString text;
};

// Walks pages in ascending order and adds a Part title whenever a page's Part differs from the
// last one. Since part starts at 0, the first page always gets a title, and a Part that returns
// after another gets its title again. Each page line joins that page's headings with a middle dot.
void drawContents(QPainter& p, const QMap<int, QList<Paragraph>>& pages, const QMap<int, int>& parts)
{
    drawFrame(p, 2, QStringLiteral("Contents"));
    p.setPen(QColor(0x01, 0x21, 0x69));
    p.setFont(sans(16, true));
    p.drawText(QRectF(SlotLeft, 90, SlotWidth, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("What is in this booklet"));

    QList<ContentsLine> lines;
    int part = 0;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        if (parts.value(it.key()) != part) {
            part = parts.value(it.key());
            lines.append({0, BookletQuestions::partTitle(part)});
        }
        QStringList headings;
        for (const Paragraph& paragraph : it.value())
            headings.append(paragraph.heading);
        lines.append({it.key(), headings.join(QStringLiteral(" \u00b7 "))});
    }

    // The contents must stay on page 2: the page numbers of the text are fixed. Lines
    // wrap in one column, or else in two; a long booklet gets two or three columns of
    // single lines cut short with an ellipsis, never smaller than a clear 8.5 points.
    const double top = 126, bottom = 770, gap = 14, numberWidth = 24;
    struct Layout {
        int columns = 1;
        bool wrap = true;
        double columnWidth = SlotWidth;
        QList<QRectF> places; ///< where each line goes
        double end = 0;       ///< below the lowest line
    };
    const auto titleFont = [](int columns) { return sans(columns == 1 ? 10.5 : 8.5, true); };
    const auto numberFont = [](int columns) { return sans(columns == 1 ? 9.5 : 8.5, true); };
    const auto textFont = [](int columns) { return font(columns == 1 ? 9.5 : 8.5); };
    // Wrapped layouts measure every line. Single-line layouts give each line the same step,
    // min(16, 644 / lines per column), and reject a step under 12.5. So two single-line columns
    // hold up to 102 lines (51 a column, step 12.6) and three hold up to 153; 160 lines in three
    // columns give a step of 11.9 and fail.
    const auto tryLayout = [&](int columns, bool wrap) -> std::optional<Layout> {
        // Column width is 495 for one column, (495 − 14) / 2 = 240.5 for two and about 155.7 for
        // three.
        Layout layout{columns, wrap, (SlotWidth - gap * (columns - 1)) / columns, {}, top};
        const qsizetype perColumn = (lines.size() + columns - 1) / columns;
        const double step = wrap ? 0 : std::min(16.0, (bottom - top) / double(std::max<qsizetype>(perColumn, 1)));
        if (!wrap && step < 12.5)
            return std::nullopt;
        int column = 0;
        double y = top;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            double height = step;
            if (wrap) {
                const bool title = lines[i].page == 0;
                // Page lines lose the 24-point number column; Part titles use the whole width. The
                // 8 or 5 points added below give room between lines.
                const double width = layout.columnWidth - (title ? 0 : numberWidth);
                // Measured on the page itself: its resolution sets the size of a point.
                height = QFontMetricsF(title ? titleFont(columns) : textFont(columns), p.device())
                             .boundingRect(QRectF(0, 0, width, 1000), Qt::TextWordWrap, lines[i].text)
                             .height()
                         + (title ? 8 : 5);
            }
            // A wrapped column ends where the page does, a single-line one after its share.
            const bool full = wrap ? y + height > bottom : i > 0 && i % perColumn == 0;
            // Running out of columns returns nothing, so the caller moves on to the next layout in
            // its list.
            if (full) {
                if (++column >= columns)
                    return std::nullopt;
                y = top;
            }
            layout.places << QRectF(SlotLeft + (layout.columnWidth + gap) * column, y, layout.columnWidth, height);
            y += height;
            layout.end = std::max(layout.end, y);
        }
        return layout;
    };
    std::optional<Layout> layout;
    // Layouts are tried in this order and the first that fits wins. The larger 10.5 and 9.5 point
    // fonts are therefore used only with a single wrapped column.
    for (const auto& [columns, wrap] : {std::pair{1, true}, {2, true}, {2, false}, {3, false}}) {
        layout = tryLayout(columns, wrap);
        if (layout)
            break;
    }
    if (!layout)
        fail(QStringLiteral("%1 lines do not fit the contents page").arg(lines.size()));

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ContentsLine& line = lines[i];
        const QRectF place = layout->places[i];
        if (line.page == 0) {
            p.setFont(titleFont(layout->columns));
            p.setPen(QColor(0x01, 0x21, 0x69));
            // In wrapped layouts the 3-point drop sits inside the 8 extra points measured for a
            // title. Titles are elided to the column width in both modes.
            p.drawText(place.adjusted(0, layout->wrap ? 3 : 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                       QFontMetricsF(p.font(), p.device()).elidedText(line.text, Qt::ElideRight, place.width()));
            continue;
        }
        p.setFont(numberFont(layout->columns));
        p.setPen(QColor(0x1e, 0x1e, 0x1e));
        p.drawText(QRectF(place.left(), place.top(), numberWidth, place.height()), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(line.page));
        p.setFont(textFont(layout->columns));
        const QRectF textRect = place.adjusted(numberWidth, 0, 0, 0);
        // In single-line mode the text is elided to its width, so each line stays within the
        // uniform step.
        if (layout->wrap)
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line.text);
        else
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop,
                       QFontMetricsF(p.font(), p.device()).elidedText(line.text, Qt::ElideRight, textRect.width()));
    }
    // The closing note goes 6 points below the lowest line of any column.
    p.setFont(font(9.5));
    p.setPen(QColor(0x1e, 0x1e, 0x1e));
    p.drawText(QRectF(SlotLeft, layout->end + 6, SlotWidth, 30), Qt::TextWordWrap,
               QStringLiteral("After the study pages come a map of Australia, the flags of Australia and pictures "
                              "of the country's landscapes."));
}

// The scenes that fill the room below the paragraphs, taken in turn.
const QList<FreeArt>& scenes()
{
    // main takes these ten in turn and wraps round, so the eleventh scene page repeats the first
    // picture and caption.
    static const QList<FreeArt> list{
        {BookletArt::Scene::Outback, QStringLiteral("The red centre: country cared for by its first peoples")},
        {BookletArt::Scene::Harbour, QStringLiteral("A harbour city that people from all over the world call home")},
        {BookletArt::Scene::Bush, QStringLiteral("Golden wattle in flower")},
        {BookletArt::Scene::Reef, QStringLiteral("Life on the reef")},
        {BookletArt::Scene::Outback, QStringLiteral("A desert plain at sunset")},
        {BookletArt::Scene::Harbour, QStringLiteral("The Harbour Bridge and the Opera House")},
        {BookletArt::Scene::Bush, QStringLiteral("Gum trees in the bush")},
        {BookletArt::Scene::Reef, QStringLiteral("The Great Barrier Reef")},
        {BookletArt::Scene::Outback, QStringLiteral("Uluru in the evening light")},
        {BookletArt::Scene::Bush, QStringLiteral("Bushland near a country town")},
    };
    return list;
}

// Checks the hints against the paragraphs and the question banks; fails on a hint that
// lands on no paragraph or on another page than its question names, warns when the
// paragraph hardly mentions the right answer.
void checkHints(const QList<QStringList>& hints, const QMap<int, QList<Paragraph>>& pages,
                const QList<BookletQuestions::Question>& questions)
{
    // These are pointers into questions, which stays unchanged for the whole call. A question
    // number that appears twice ends the run.
    QHash<int, const BookletQuestions::Question*> byNumber;
    for (const BookletQuestions::Question& question : questions) {
        if (byNumber.contains(question.questNo))
            fail(QStringLiteral("question %1 is in two question banks").arg(question.questNo));
        byNumber.insert(question.questNo, &question);
    }
    QSet<int> hinted;
    int warnings = 0;
    // Each hint row holds a question number, a page, and the left, top, width and height of a
    // slot. For example, 12, 5, 50, 285, 495, 160 is slot 1 of page 5.
    for (const QStringList& row : hints) {
        bool numberOk = false, pageOk = false;
        const int questNo = row[0].toInt(&numberOk);
        const int page = row[1].toInt(&pageOk);
        if (!numberOk || !pageOk)
            fail(QStringLiteral("bad page index row: %1").arg(row.join(u'\t')));
        // The rectangle fields are not checked. A non-number reads as 0 and matches no slot, so
        // such a row fails as pointing at no paragraph.
        const QRectF rect(row[2].toInt(), row[3].toInt(), row[4].toInt(), row[5].toInt());
        std::optional<Paragraph> target;
        // main rejects repeated slots on a page, so at most one paragraph matches.
        for (const Paragraph& paragraph : pages.value(page)) {
            if (slotRect(paragraph.slot) == rect)
                target = paragraph;
        }
        if (!target)
            fail(QStringLiteral("question %1 points at page %2 where no paragraph is").arg(questNo).arg(page));
        const BookletQuestions::Question* question = byNumber.value(questNo);
        if (!question)
            fail(QStringLiteral("question %1 has a hint but is in no question bank").arg(questNo));
        if (question->page != page) {
            fail(QStringLiteral("question %1 names page %2, but its hint is on page %3")
                     .arg(questNo)
                     .arg(question->page)
                     .arg(page));
        }
        hinted.insert(questNo);
        // For a true/false question the answer is only "True" or "False": its statement
        // is what the paragraph must speak of.
        const QString answer = question->trueFalse ? question->question : question->rightAnswer;
        // The heading counts as part of the paragraph, so answer words found only in the heading
        // still count.
        if (BookletQuestions::fewAnswerWordsIn(answer, target->heading + u' ' + target->text)) {
            ++warnings;
            std::fprintf(stderr,
                         "makebooklet: warning: question %d: only %d of %d words of \"%s\" stand in the "
                         "paragraph \"%s\" on page %d\n",
                         questNo, BookletQuestions::wordsFoundIn(answer, target->heading + u' ' + target->text),
                         int(BookletQuestions::meaningfulWords(answer).size()), qPrintable(answer),
                         qPrintable(target->heading), page);
        }
    }
    // A question with two valid hint rows passes. A question with no hint row ends the run.
    for (const BookletQuestions::Question& question : questions) {
        if (!hinted.contains(question.questNo))
            fail(QStringLiteral("question %1 has no hint in the page index").arg(question.questNo));
    }
    if (warnings > 0)
        std::fprintf(stderr, "makebooklet: %d hint(s) to look at\n", warnings);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set only when none is chosen, so the tool runs without a display.
    // QGuiApplication must exist before any font is measured or anything is painted.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name, three paths and at least one question bank make five arguments.
    if (args.size() < 5)
        fail(QStringLiteral("usage: tarvelo-makebooklet BOOKLET_TSV PAGE_INDEX_TSV OUTPUT_PDF QUESTION_TSV..."));

    QMap<int, QList<Paragraph>> pages;
    for (const QStringList& row : readTable(args[1], 4)) {
        bool pageOk = false, slotOk = false;
        Paragraph paragraph{row[0].toInt(&pageOk), row[1].toInt(&slotOk), clean(row[2]), clean(row[3])};
        // Slots 0 to 3 are the four that fit above ContentBottom. Pages before FirstTextPage are
        // the cover and the contents.
        if (!pageOk || !slotOk || paragraph.page < FirstTextPage || paragraph.slot < 0 || paragraph.slot > 3)
            fail(QStringLiteral("bad page or slot: %1").arg(row.join(u'\t')));
        for (const Paragraph& other : pages.value(paragraph.page))
            if (other.slot == paragraph.slot)
                fail(QStringLiteral("page %1 slot %2 used twice").arg(paragraph.page).arg(paragraph.slot));
        pages[paragraph.page].append(paragraph);
    }
    if (pages.isEmpty())
        fail(QStringLiteral("%1 holds no paragraphs").arg(args[1]));
    QString error;
    // Every argument after the output path is a bank file, taken in the given order. That order
    // sets the bank number of any file not named testQ<n>.tsv.
    const QList<BookletQuestions::Question> questions = BookletQuestions::read(args.mid(4), error);
    if (!error.isEmpty())
        fail(error);
    // The page index is checked before page gaps, so a bad hint is reported first.
    checkHints(readTable(args[2], 6), pages, questions);
    // pages is not empty here, so lastKey is valid. Every page from 3 to the last must hold text,
    // because each number becomes the next PDF page in turn.
    const int lastTextPage = pages.lastKey();
    for (int page = FirstTextPage; page <= lastTextPage; ++page)
        if (!pages.contains(page))
            fail(QStringLiteral("page %1 has no paragraphs").arg(page));
    const QMap<int, int> parts = BookletQuestions::partsOfPages(questions, FirstTextPage, lastTextPage);

    // QSaveFile writes elsewhere and replaces the output only when commit succeeds.
    QSaveFile out(args[3]);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(args[3]));
    {
        // These braces end the painter, and then the writer, before commit, so the PDF data is
        // complete when it is written out. The painter is declared after the writer, so it is
        // destroyed first.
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
        drawContents(p, pages, parts);

        // Pictures fill the room below the paragraphs: the map of the states on the first
        // page with room that speaks of the states and territories (else the first of
        // Part 1), the map of the capitals on the next that speaks of a capital (else the
        // first of Part 3), and the scenes in turn everywhere else.
        const auto freeArea = [&](int page) {
            int lowest = -1;
            for (const Paragraph& paragraph : pages[page])
                lowest = std::max(lowest, paragraph.slot);
            const double top = SlotTop + SlotStep * (lowest + 1);
            return QRectF(SlotLeft, top, SlotWidth, ContentBottom - top);
        };
        // Returns the first page with at least 120 points free whose heading or text contains
        // topic, ignoring case. Failing that, it returns the first such page of Part part; failing
        // that, 0, which matches no page because text starts at 3. besides keeps the two maps off
        // one page, and a topical page later in the booklet beats an earlier fallback.
        const auto mapPage = [&](const QString& topic, int part, int besides) {
            int fallback = 0;
            for (int page = FirstTextPage; page <= lastTextPage; ++page) {
                if (page == besides || freeArea(page).height() < 120)
                    continue;
                for (const Paragraph& paragraph : pages[page]) {
                    if ((paragraph.heading + u' ' + paragraph.text).contains(topic, Qt::CaseInsensitive))
                        return page;
                }
                if (fallback == 0 && parts.value(page) == part)
                    fallback = page;
            }
            return fallback;
        };
        const int statesMapPage = mapPage(QStringLiteral("states and territories"), 1, 0);
        const int capitalsMapPage = mapPage(QStringLiteral("capital"), 3, statesMapPage);
        qsizetype nextScene = 0;
        for (int page = FirstTextPage; page <= lastTextPage; ++page) {
            // Each text page opens a new PDF page, because the contents page is still the current
            // one.
            writer.newPage();
            drawFrame(p, page, BookletQuestions::partTitle(parts.value(page)));
            for (const Paragraph& paragraph : pages[page])
                drawParagraph(p, paragraph);
            const QRectF free = freeArea(page);
            // With less than 120 points free, the page gets no picture and nextScene does not
            // advance.
            if (free.height() < 120)
                continue;
            const bool statesMap = page == statesMapPage;
            const bool capitalsMap = page == capitalsMapPage;
            if (statesMap || capitalsMap) {
                // The map is inset 60 points at each side and 20 at the bottom, which keeps room
                // for the caption line. The relief image goes into the map's frame, and its seed
                // varies with the page number.
                const QRectF mapArea = free.adjusted(60, 0, -60, -20);
                p.drawImage(BookletArt::mapOfAustralia(mapArea).frame,
                            BookletArt::reliefMap(pixelsFor(BookletArt::mapOfAustralia(mapArea).frame.size(), 110), 500 + page));
                BookletArt::drawMapLabels(p, mapArea, capitalsMap);
                p.setPen(QColor(0x55, 0x55, 0x55));
                p.setFont(sans(8.5));
                p.drawText(QRectF(free.left(), free.bottom() - 16, free.width(), 16), Qt::AlignCenter,
                           statesMap ? QStringLiteral("The states and territories and their capital cities")
                                     : QStringLiteral("The capital cities"));
            } else {
                // nextScene counts scene pages only, so map pages do not make the cycle skip a
                // scene.
                const FreeArt& art = scenes()[nextScene++ % scenes().size()];
                const QRectF area = free.adjusted(0, 4, 0, 0);
                // The picture is at most 0.6 of its width tall. A 495-wide area 331 high gives 495
                // by 297, drawn at 110 dpi with seed 200 plus the page number.
                const QSizeF pictureSize(area.width(), std::min(area.height() - 20, area.width() * 0.6));
                drawPicture(p, area, BookletArt::paintScene(art.scene, pixelsFor(pictureSize, 110), 200 + page),
                            art.caption);
            }
        }
        // The plates at the back: the map, the flags and the landscapes.
        int page = lastTextPage + 1;
        // The back pages keep counting on from the last text page.
        writer.newPage();
        drawFrame(p, page++, QStringLiteral("Map of Australia"));
        {
            const QRectF area(30, 95, 535, 690);
            const QRectF frame = BookletArt::mapOfAustralia(area).frame;
            // The full-page map is the largest picture, drawn at 300 dpi with a fixed seed.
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
            // The three flags are 2:1 at 300 by 150, centred at (595 − 300) / 2 = 147.5. Their
            // tops are 100, 330 and 560, and each caption sits 6 points under its flag.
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
        // Seeds 900 to 903 go in turn, one per landscape, so the plates are the same on every run.
        unsigned seed = 900;
        for (const auto& [upper, lower] : plates) {
            writer.newPage();
            drawFrame(p, page++, QStringLiteral("Australian landscapes"));
            const QRectF top(SlotLeft, 90, SlotWidth, 350), bottom(SlotLeft, 450, SlotWidth, 350);
            // Each landscape is 495 by 330 points at 250 dpi, or 1718 by 1145 pixels. It fills its
            // 350-point area less the 20 points kept for the caption.
            drawPicture(p, top, BookletArt::paintScene(upper.scene, pixelsFor(QSizeF(495, 330), 250), seed++), upper.caption);
            drawPicture(p, bottom, BookletArt::paintScene(lower.scene, pixelsFor(QSizeF(495, 330), 250), seed++),
                        lower.caption);
        }
    }
    // Only now is the output replaced; a failed commit leaves any earlier file in place.
    if (!out.commit())
        fail(QStringLiteral("cannot write %1").arg(args[3]));
    std::printf("makebooklet: %s, %lld bytes\n", qPrintable(args[3]), QFileInfo(args[3]).size());
    return 0;
}
