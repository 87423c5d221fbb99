#include "BookletFixture.h"
#include "booklet/BookletFile.h"
#include "booklet/BookletMarkedText.h"
#include "booklet/BookletPage.h"
#include "booklet/frmPDF.h"
#include "support/TestMain.h"
#include "support/UserInput.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace testsupport;
using namespace bookletfixture;

namespace {

/// A viewer on fakes, opened on a booklet in its own home folder.
struct ViewerHarness : Harness {
    std::unique_ptr<frmPDF> viewer;

    explicit ViewerHarness(const QByteArray& booklet = wholeBooklet())
    {
        home.write(BookletFile::FileName, booklet);
        viewer = std::make_unique<frmPDF>(context);
    }
    QString booklet() const { return BookletFile::bookletPath(home.path()); }
    frmPDF::LoadResult open(std::int16_t page = 3, QRect mark = QRect(50, 285, 495, 160))
    {
        viewer->setHintPara(booklet(), page, mark.left(), mark.top(), mark.width(), mark.height());
        const frmPDF::LoadResult result = viewer->load();
        viewer->show();
        QApplication::setActiveWindow(viewer.get());
        return result;
    }
    QPushButton* button(const char* name) const { return viewer->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QScrollArea* area() const { return viewer->findChild<QScrollArea*>(QStringLiteral("AcroPDF1")); }
    void wheel(int delta, Qt::KeyboardModifiers modifiers) const
    {
        QWidget* viewport = area()->viewport();
        QWheelEvent event(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    void setSize(QSize size) const
    {
        viewer->resize(size);
        QApplication::processEvents();
    }
};

/// Ends the test run with a plain message when the work it watches is not done within
/// `seconds`, so that a hang fails instead of holding the test for ever.
class Watchdog {
public:
    Watchdog(int seconds, const char* what)
        : m_thread([this, seconds, what] {
              std::unique_lock lock(m_mutex);
              if (!m_wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; }))
                  qFatal("%s took longer than %d seconds", what, seconds);
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

class tst_FrmPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void zoomingToBothLimitsNeverCrashes_data();
    void zoomingToBothLimitsNeverCrashes();
    void zoomButtonsCanBeFoundAndUsedWithoutKeys();
    void speakerReadsTheMarkedParagraph();
    void readingStopsWhenTheBookletCloses_data();
    void readingStopsWhenTheBookletCloses();
    void markedTextOfDensePagesInBoundedTime_data();
    void markedTextOfDensePagesInBoundedTime();
    void markedTextKeepsToItsLimit();
    void screenReadersGetThePageText();
    void pageTextOfADensePageKeepsToItsLimit();
    void pageTextIsCleanedForReading_data();
    void pageTextIsCleanedForReading();
    void hintViewIsReadableOnASmallScreen_data();
    void hintViewIsReadableOnASmallScreen();
    void veryThinPageIsShownAsAPage();
    void bookletsThatCannotBeOpenedAreToldApart_data();
    void bookletsThatCannotBeOpenedAreToldApart();
};

void tst_FrmPdf::zoomingToBothLimitsNeverCrashes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("resizedTo");
    QTest::addColumn<QString>("way");

    const QList<QPair<QByteArray, QPair<QSize, QSize>>> sizes = {
        {"1024x768 screen", {QSize(716, 691), QSize(1024, 740)}},
        {"maximised", {QSize(1024, 740), QSize(716, 691)}},
        {"small", {QSize(320, 240), QSize(900, 300)}},
        {"tiny", {QSize(160, 140), QSize(400, 900)}},
        {"large", {QSize(1900, 1000), QSize(200, 600)}},
    };
    for (const auto& [name, pair] : sizes) {
        for (const char* way : {"keys", "wheel", "buttons"})
            QTest::newRow(name + " by " + way) << pair.first << pair.second << QString::fromLatin1(way);
    }
}

// Zooms all the way in and all the way out by each way a user has, resizing the window
// at each limit; the page always fills at least the view and the zoom stays in its range.
void tst_FrmPdf::zoomingToBothLimitsNeverCrashes()
{
    QFETCH(QSize, size);
    QFETCH(QSize, resizedTo);
    QFETCH(QString, way);

    ViewerHarness h;
    QCOMPARE(h.open(), frmPDF::LoadResult::Shown);
    QVERIFY(QTest::qWaitForWindowActive(h.viewer.get()));
    h.setSize(size);

    const auto step = [&](bool in) {
        if (way == QLatin1String("keys"))
            QTest::keyClick(h.viewer.get(), in ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
        else if (way == QLatin1String("wheel"))
            h.wheel(in ? 120 : -120, Qt::ControlModifier);
        else if (h.button(in ? "cmdZoomIn" : "cmdZoomOut")->isEnabled())
            userClick(h.button(in ? "cmdZoomIn" : "cmdZoomOut"));
        // else: at the limit the button is off, and a user cannot press it
        QApplication::processEvents();
    };
    const auto toLimit = [&](bool in) {
        double last = -1;
        for (int i = 0; i < 30 && h.viewer->zoom() != last; ++i) {
            last = h.viewer->zoom();
            step(in);
        }
    };
    const auto pageFillsTheView = [&] {
        const QSize view = h.area()->viewport()->size();
        return h.viewer->pageView()->width() >= view.width() && h.viewer->pageView()->height() >= view.height();
    };

    // A hint may open a small window already at the largest zoom, fitted to the width.
    const double start = h.viewer->zoom();
    step(start < 4.0);
    QVERIFY(h.viewer->zoom() != start);
    toLimit(false);
    QCOMPARE(h.viewer->zoom(), 1.0);
    toLimit(true);
    QCOMPARE(h.viewer->zoom(), 4.0);
    QVERIFY(!h.button("cmdZoomIn")->isEnabled());
    QVERIFY(pageFillsTheView());
    h.setSize(resizedTo);
    QVERIFY(pageFillsTheView());
    toLimit(false);
    QCOMPARE(h.viewer->zoom(), 1.0);
    QVERIFY(!h.button("cmdZoomOut")->isEnabled());
    // The whole page in view: no scroll bar is needed.
    QCOMPARE(h.viewer->pageView()->size(), h.area()->viewport()->size());
    h.setSize(size);
    toLimit(true);
    QCOMPARE(h.viewer->zoom(), 4.0);
    h.setSize(resizedTo);
    h.setSize(size);
    toLimit(false);
    QCOMPARE(h.viewer->zoom(), 1.0);
    QCOMPARE(h.viewer->currentPage(), 3);
    h.viewer->close();
}

// The zoom buttons and Return carry access keys, tips and names, and a screen reader's
// press reaches them as a click does.
void tst_FrmPdf::zoomButtonsCanBeFoundAndUsedWithoutKeys()
{
    ViewerHarness h;
    QCOMPARE(h.open(), frmPDF::LoadResult::Shown);
    QVERIFY(QTest::qWaitForWindowActive(h.viewer.get()));
    h.viewer->fitPage();

    const QList<QPair<const char*, QString>> buttons = {{"cmdZoomOut", QStringLiteral("Zoom out")},
                                                        {"cmdZoomIn", QStringLiteral("Zoom in")},
                                                        {"cmdFitWidth", QStringLiteral("Fit width")},
                                                        {"Command1", QStringLiteral("Return")}};
    for (const auto& [name, caption] : buttons) {
        QPushButton* button = h.button(name);
        QVERIFY2(button, name);
        QVERIFY2(button->isVisible(), name);
        QCOMPARE(button->accessibleName(), caption);
        QCOMPARE(QString(button->text()).remove(QLatin1Char('&')), caption);
        QVERIFY2(button->text().contains(QLatin1Char('&')), name);
        QVERIFY2(button->toolTip().endsWith(QLatin1Char('.')), name);
    }

    // An access key presses its button as a click would, after a short flash.
    QTest::keyClick(h.viewer.get(), Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(h.viewer->zoom(), 1.25);
    QTest::keyClick(h.viewer.get(), Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(h.viewer->zoom(), 1.0);
    QTest::keyClick(h.viewer.get(), Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(h.viewer->fitsWidth());
    QCOMPARE(h.viewer->pageView()->width(), h.area()->viewport()->width());

    const double before = h.viewer->zoom();
    userAccessibleAction(h.button("cmdZoomIn"));
    QTRY_VERIFY(h.viewer->zoom() > before);
    QVERIFY(!h.viewer->fitsWidth());

    QTest::keyClick(h.viewer.get(), Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(!h.viewer->isVisible());
}

// The speaker button reads the text under the hint's rectangle with the voice (the
// booklet has no recorded waves), pressed by mouse, access key or a screen reader. A
// mark over no text says so plainly; audio=false hides the button.
void tst_FrmPdf::speakerReadsTheMarkedParagraph()
{
    ViewerHarness h;
    h.settings.audio = QStringLiteral("true");
    // The test booklet writes "Page N" in this rectangle of each page.
    QCOMPARE(h.open(3, QRect(50, 110, 495, 160)), frmPDF::LoadResult::Shown);
    QVERIFY(QTest::qWaitForWindowActive(h.viewer.get()));
    auto* speaker = h.viewer->findChild<QToolButton*>(QStringLiteral("cmdSnd"));
    QVERIFY(speaker && speaker->isVisible());
    QCOMPARE(speaker->accessibleName(), QStringLiteral("Read the marked paragraph aloud"));
    QVERIFY(speaker->toolTip().endsWith(QLatin1Char('.')));
    QCOMPARE(h.viewer->markedText(), QStringLiteral("Page 3"));

    userClick(speaker);
    QTest::keyClick(h.viewer.get(), Qt::Key_A, Qt::AltModifier);
    userAccessibleAction(speaker);
    QTRY_COMPARE(h.fakes.speech->said.size(), 3);
    QCOMPARE(h.fakes.speech->said, QStringList(3, QStringLiteral("Page 3")));
    QVERIFY(h.fakes.sound->played.isEmpty());

    // A rectangle over an empty part of the page.
    h.fakes.messageBoxes->expect(QStringLiteral("Information - Nothing to read"), MsgAnswer::Ok);
    QCOMPARE(h.open(2, QRect(50, 600, 495, 100)), frmPDF::LoadResult::Shown);
    userClick(speaker);
    QCOMPARE(h.fakes.messageBoxes->answered().size(), 1);
    QCOMPARE(h.fakes.speech->said.size(), 3);
    h.viewer->close();

    ViewerHarness quiet;
    quiet.settings.audio = QStringLiteral("false");
    quiet.viewer = std::make_unique<frmPDF>(quiet.context);
    quiet.open();
    QVERIFY(!quiet.viewer->findChild<QToolButton*>(QStringLiteral("cmdSnd"))->isVisible());
    quiet.viewer->close();
}

void tst_FrmPdf::readingStopsWhenTheBookletCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Return") << QStringLiteral("Return");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("window frame") << QStringLiteral("frame");
}

// The voice reading the marked paragraph ends with the booklet, however it is closed; a
// booklet that read nothing leaves another window's voice alone.
void tst_FrmPdf::readingStopsWhenTheBookletCloses()
{
    QFETCH(QString, how);
    ViewerHarness h;
    h.settings.audio = QStringLiteral("true");
    h.fakes.speech->say(QStringLiteral("a question read by the practice window"));
    QCOMPARE(h.open(3, QRect(50, 110, 495, 160)), frmPDF::LoadResult::Shown);
    QVERIFY(QTest::qWaitForWindowActive(h.viewer.get()));
    h.viewer->close();
    QCOMPARE(h.fakes.speech->speaking, QStringLiteral("a question read by the practice window"));

    QCOMPARE(h.open(3, QRect(50, 110, 495, 160)), frmPDF::LoadResult::Shown);
    QVERIFY(QTest::qWaitForWindowActive(h.viewer.get()));
    userClick(h.viewer->findChild<QToolButton*>(QStringLiteral("cmdSnd")));
    QCOMPARE(h.fakes.speech->speaking, QStringLiteral("Page 3"));
    if (how == QLatin1String("Return"))
        userClick(h.button("Command1"));
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(h.viewer.get(), Qt::Key_Escape);
    else
        h.viewer->close();
    QTRY_VERIFY(!h.viewer->isVisible());
    QVERIFY(h.fakes.speech->speaking.isEmpty());
}

void tst_FrmPdf::markedTextOfDensePagesInBoundedTime_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<QList<int>>("mark"); // top line, bottom line, first column, column after the last
    QTest::newRow("60 lines of 85, tall mark") << 60 << 85 << 9.0 << QList<int>{5, 54, 10, 61};
    QTest::newRow("38,000 characters, a paragraph") << 400 << 95 << 6.0 << QList<int>{100, 108, 0, 95};
    QTest::newRow("38,000 characters, a mark across every line") << 400 << 95 << 6.0 << QList<int>{0, 399, 30, 38};
}

// A full page is read through once, however tall the mark: the text under it comes back
// exactly, where asking the library character by character took minutes.
void tst_FrmPdf::markedTextOfDensePagesInBoundedTime()
{
    QFETCH(int, lines);
    QFETCH(int, columns);
    QFETCH(double, fontSize);
    QFETCH(QList<int>, mark);
    const DensePage page = densePage(lines, columns, fontSize);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dense.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page.pdf);
    file.close();
    QPdfDocument document;
    QCOMPARE(document.load(path), QPdfDocument::Error::None);

    QString text;
    {
        const Watchdog watchdog(120, "Finding the marked text of a dense page");
        text = bookletMarkedText(document, 0, page.mark(mark[0], mark[1], mark[2], mark[3]));
    }
    QCOMPARE(text, page.expected(mark[0], mark[1], mark[2], mark[3]));
}

// A mark over a whole dense page gives its first part only, cut after a whole word.
void tst_FrmPdf::markedTextKeepsToItsLimit()
{
    const DensePage page = densePage(60, 85, 9.0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dense.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page.pdf);
    file.close();
    QPdfDocument document;
    QCOMPARE(document.load(path), QPdfDocument::Error::None);
    const QPdfSelection all = document.getAllText(0);
    QList<QRectF> boxes;
    for (const QPolygonF& outline : all.bounds())
        boxes.append(outline.boundingRect());
    const QRectF whole = page.mark(0, 59, 0, 85);
    const QString everything = page.expected(0, 59, 0, 85);
    QCOMPARE(markedTextFromBoxes(all.text(), boxes, whole, 100000), everything);
    const QString first = markedTextFromBoxes(all.text(), boxes, whole, 100);
    QVERIFY(first.size() <= 100 && first.size() > 80);
    QVERIFY(everything.startsWith(first + QLatin1Char(' ')));
    QCOMPARE(bookletMarkedText(document, 0, whole).size() <= MaximumMarkedCharacters, true);
}

namespace {

QString accessibleDescription(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

} // namespace

// A screen reader gets the text of the page shown, not only of the marked paragraph: on
// the page view and on the scroll area that holds the focus, following every turn of
// the page, a new download and a booklet that could not be opened.
void tst_FrmPdf::screenReadersGetThePageText()
{
    ViewerHarness h;
    QCOMPARE(accessibleDescription(h.area()), QStringLiteral("No booklet is open."));
    QCOMPARE(h.open(3), frmPDF::LoadResult::Shown);
    QVERIFY(QTest::qWaitForWindowActive(h.viewer.get()));
    QTRY_COMPARE(accessibleDescription(h.area()), QStringLiteral("Page 3"));
    QCOMPARE(accessibleDescription(h.viewer->pageView()), QStringLiteral("Page 3"));
    QCOMPARE(h.viewer->pageText(), QStringLiteral("Page 3"));
    QTest::keyClick(h.viewer.get(), Qt::Key_PageDown);
    QTRY_COMPARE(accessibleDescription(h.area()), QStringLiteral("Page 4"));
    userClick(h.button("cmdPrevious"));
    userClick(h.button("cmdPrevious"));
    QTRY_COMPARE(accessibleDescription(h.area()), QStringLiteral("Page 2"));

    // A page of several lines gives all of them, in reading order, with single spaces.
    const QStringList lines{QStringLiteral("Our Common Bond"), QStringLiteral("Part 1: Australia and its people"),
                            QStringLiteral("Australia is a land of many cultures.")};
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(60, 100 + 40 * i), lines.at(i));
    }
    h.home.write(BookletFile::FileName, pdf + QByteArray(5000000, '\n'));
    QCOMPARE(h.open(1, QRect(0, 0, 10, 10)), frmPDF::LoadResult::Shown);
    QTRY_COMPARE(accessibleDescription(h.area()), lines.join(QLatin1Char(' ')));

    // A booklet that cannot be opened leaves no old page's text behind.
    h.home.write(BookletFile::FileName, QByteArray(5000000, 'x'));
    QCOMPARE(h.open(1), frmPDF::LoadResult::Unreadable);
    QTRY_COMPARE(accessibleDescription(h.area()), QStringLiteral("No booklet is open."));
    QVERIFY(h.viewer->pageText().isEmpty());
    h.viewer->close();
}

// The text of a page crowded with characters is read in one bounded request: it stops at
// the limit, after a whole word, and is the page's text up to there.
void tst_FrmPdf::pageTextOfADensePageKeepsToItsLimit()
{
    const DensePage page = densePage(400, 95, 6.0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dense.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page.pdf);
    file.close();
    QPdfDocument document;
    QCOMPARE(document.load(path), QPdfDocument::Error::None);
    const QString everything = page.expected(0, 399, 0, 95);
    QVERIFY(everything.size() > MaximumPageCharacters);

    QString text;
    QElapsedTimer timer;
    timer.start();
    {
        const Watchdog watchdog(60, "Reading the text of a dense page");
        text = bookletPageText(document, 0);
    }
    qInfo("%d characters of a page of %lld in %lld ms", int(text.size()), qlonglong(everything.size()),
          qlonglong(timer.elapsed()));
    QVERIFY(text.size() <= MaximumPageCharacters && text.size() > MaximumPageCharacters - 10);
    QVERIFY(everything.startsWith(text + QLatin1Char(' ')));

    const QString first = bookletPageText(document, 0, 100);
    QVERIFY(first.size() <= 100 && first.size() > 90);
    QVERIFY(everything.startsWith(first + QLatin1Char(' ')));
    QVERIFY(bookletPageText(document, 1).isEmpty());
    QVERIFY(bookletPageText(document, -1).isEmpty());
}

void tst_FrmPdf::pageTextIsCleanedForReading_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("readable");
    QTest::newRow("lines") << QStringLiteral("Our Common Bond\r\nPart 1 \r\n\r\n  Australia") << 100
                           << QStringLiteral("Our Common Bond Part 1 Australia");
    QTest::newRow("control characters") << QStringLiteral("hyphen\x02" "ated\x01 words\tand\x0c" "tabs") << 100
                                        << QStringLiteral("hyphen ated words and tabs");
    QTest::newRow("a character beyond 16 bits") << QStringLiteral("a \U0001D400 b") << 100
                                                << QStringLiteral("a \U0001D400 b");
    QTest::newRow("cut after a word") << QStringLiteral("one two three four") << 10 << QStringLiteral("one two");
    QTest::newRow("nothing to read") << QStringLiteral(" \r\n\x01 ") << 100 << QString();
}

void tst_FrmPdf::pageTextIsCleanedForReading()
{
    QFETCH(QString, raw);
    QFETCH(int, limit);
    QFETCH(QString, readable);
    QCOMPARE(readablePageText(raw, limit), readable);
}

void tst_FrmPdf::hintViewIsReadableOnASmallScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("wholePage");
    QTest::newRow("1024x768") << QSize(1024, 768) << false;
    QTest::newRow("1920x1200") << QSize(1920, 1200) << true;
}

// A hint shows the whole page where its print is large enough to read, and the page's
// width where the whole page would be too small.
void tst_FrmPdf::hintViewIsReadableOnASmallScreen()
{
    QFETCH(QSize, screen);
    QFETCH(bool, wholePage);
    ViewerHarness h;
    h.fakes.screen->size = screen;
    QCOMPARE(h.open(), frmPDF::LoadResult::Shown);
    QTRY_VERIFY(!h.viewer->pageView()->renderedPage().isNull());
    // At least a pixel a point: the booklet's 12 point text stands 12 pixels high.
    QVERIFY2(h.viewer->pageView()->pageRect().width() >= 595, qPrintable(QString::number(h.viewer->pageView()->pageRect().width())));
    QCOMPARE(h.viewer->fitsWidth(), !wholePage);
    QCOMPARE(h.viewer->zoom() == 1.0, wholePage);
    // The mark is in view.
    const QRect mark = h.viewer->pageView()->markInWidget();
    const QRect seen(QPoint(h.area()->horizontalScrollBar()->value(), h.area()->verticalScrollBar()->value()),
                     h.area()->viewport()->size());
    QVERIFY(seen.intersects(mark));
    h.viewer->close();
}

// A page many times wider than high is still a page: the viewer never says that no
// booklet is open while it counts the booklet's pages.
void tst_FrmPdf::veryThinPageIsShownAsAPage()
{
    const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>";
    ViewerHarness h(handWrittenPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                    "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>", page, page,
                                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2000 0.5] >>"}));
    QCOMPARE(h.open(3, QRect()), frmPDF::LoadResult::Shown);
    h.setSize(QSize(700, 500));
    h.viewer->fitPage();
    QCOMPARE(h.viewer->findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("Page 3 of 3"));
    const QRect sliver = h.viewer->pageView()->pageRect();
    QVERIFY(!sliver.isEmpty());
    // Nothing white but the page itself: the white text of an empty viewer is not there.
    const QImage shot = h.viewer->pageView()->grab().toImage();
    const QRect allowed = sliver.adjusted(-1, -1, 1, 1);
    int strayWhite = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!allowed.contains(x, y) && shot.pixelColor(x, y).lightness() > 240)
                ++strayWhite;
        }
    }
    QCOMPARE(strayWhite, 0);
    h.viewer->close();
}

void tst_FrmPdf::bookletsThatCannotBeOpenedAreToldApart_data()
{
    QTest::addColumn<QByteArray>("booklet");
    QTest::addColumn<frmPDF::LoadResult>("expected");
    QTest::newRow("whole") << wholeBooklet() << frmPDF::LoadResult::Shown;
    QTest::newRow("page tree holds itself") << loopingBooklet() << frmPDF::LoadResult::Unreadable;
    QTest::newRow("password") << passwordBooklet() << frmPDF::LoadResult::PasswordProtected;
    QTest::newRow("no PDF") << QByteArray(4946149, 'x') << frmPDF::LoadResult::Unreadable;
}

// Opening comes back within its limit whatever the file holds, and says which kind of
// failure it met.
void tst_FrmPdf::bookletsThatCannotBeOpenedAreToldApart()
{
    QFETCH(QByteArray, booklet);
    QFETCH(frmPDF::LoadResult, expected);
    ViewerHarness h(booklet);
    h.viewer->setOpenTimeLimit(1500);
    h.viewer->setHintPara(h.booklet(), 1, 0, 0, 0, 0);
    QCOMPARE(h.viewer->load(), expected);
    QCOMPARE(h.viewer->pageCount() > 0, expected == frmPDF::LoadResult::Shown);
    // The viewer still works after a file that could not be opened.
    h.home.write(BookletFile::FileName, wholeBooklet(4));
    QCOMPARE(h.viewer->load(), frmPDF::LoadResult::Shown);
    QCOMPARE(h.viewer->pageCount(), 4);
}

TARVELO_TEST_MAIN(tst_FrmPdf)
#include "tst_frmpdf.moc"
