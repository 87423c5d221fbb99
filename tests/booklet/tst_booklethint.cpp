/*
 * Drives BookletViewers::showHint end to end. Fakes stand in for the Reader check, message boxes,
 * the desktop and the network, alongside real files in a temporary home and a loopback HTTP server
 * for downloads. Tests queue the boxes they expect with their answers, make one or more hint
 * calls, then check the answered boxes, the booklet file and the per-caller frmPDF viewer: its
 * page, mark, zoom, modality and lifetime. The order checked is Reader first, then the booklet's
 * state, then the viewer opened at the hint's page with its rectangle marked. The last tests reach
 * the same flow through Application and measure colour contrast under the program's stylesheet.
 */
#include "BookletFixture.h"
#include "LoopbackHttpServer.h"
#include "app/Application.h"
#include "booklet/BookletFile.h"
#include "booklet/BookletHint.h"
#include "booklet/BookletPage.h"
#include "booklet/BookletViewers.h"
#include "booklet/FrmDownload.h"
#include "booklet/frmPDF.h"
#include "shell/ProgramStyle.h"
#include "support/ModalWindows.h"
#include "support/TestMain.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QHash>

#include <cmath>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace testsupport;
using namespace bookletfixture;

namespace {

const QString ReaderTitle = QStringLiteral("Warning - Adobe Acrobat Reader not found");
const QString InstallerTitle = QStringLiteral("Warning - Require Adobe Acrobat Reader not found");
const QString MissingTitle = QStringLiteral("Warning - Official Study guide not found!");
const QString UnreadableTitle = QStringLiteral("Warning - Official Study guide cannot be opened!");

// A page number, then the rectangle's left, top, width and height in page coordinates. The tests
// expect the viewer on page 3 with QRect(50, 285, 495, 160).
const HintPosition FirstHint{3, 50, 285, 495, 160};
const HintPosition SecondHint{5, 50, 460, 495, 160};

// Marks the Reader as installed, so only the tests that clear the flag see the Reader warning. The
// flag is read at each showHint, not at construction.
struct HintHarness : Harness {
    QWidget caller;
    std::unique_ptr<BookletViewers> viewers;

    HintHarness()
    {
        fakes.reader->installed = true;
        viewers = std::make_unique<BookletViewers>(context);
    }
    QString booklet() const { return BookletFile::bookletPath(home.path()); }
    void writeWholeBooklet() const { home.write(BookletFile::FileName, wholeBooklet()); }
    // Null until a hint has been shown for this caller, which is why many checks accept either no
    // viewer or a hidden one.
    frmPDF* viewer() const { return viewers->viewerFor(&caller); }
    QStringList titles() const
    {
        QStringList result;
        for (const AnsweredBox& box : fakes.messageBoxes->answered())
            result.append(box.request.title);
        return result;
    }
};

/// The contrast ratio of two colours, as the web's accessibility guidelines reckon it.
double contrast(const QColor& a, const QColor& b)
{
    // Each sRGB channel is made linear, with a straight divide below 0.03928 and a 2.4 power above
    // it, then weighted toward green.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance goes on top and each side gets 0.05, so white on black gives (1 +
    // 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList folderEntries(const QString& path)
{
    // Hidden and system entries are listed too, so a leftover partial or temporary download file
    // makes the folder non-empty.
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class tst_BookletHint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, failing it if any window is still open.
    void cleanup() { verifyNoWindowsLeft(); }

    void noReaderCancelShowsNothing();
    void noReaderOkStartsTheInstaller();
    void installerThatCannotStartSaysWhereToGetOne_data();
    void installerThatCannotStartSaysWhereToGetOne();
    void damagedBookletIsReportedAndDeleted_data();
    void damagedBookletIsReportedAndDeleted();
    void missingBookletCancelShowsNothing();
    void missingBookletOkDownloadsIt();
    void movedNoticeIsNeverKeptSoNoCorruptedLoop();
    void folderInTheBookletsPlaceIsLeftAlone();
    void unreadableBookletSaysSoInsteadOfAnEmptyViewer_data();
    void unreadableBookletSaysSoInsteadOfAnEmptyViewer();
    void wholeBookletOpensAtThePageWithTheRectangle();
    void secondHintReusesTheViewer();
    void closedViewerOpensAgainOnTheNextHint();
    void eachCallerHasItsOwnViewer();
    void viewerOverAModalWindowTakesClicks();
    void viewerOutlivesItsCallerWhileOnScreen();
    void viewerTurnsPagesAndZooms();
    void resizingGivesThePageTheWholeArea();
    void menuTestButtonShowsAnEmptyViewer();
    void applicationRunsTheHintFlow();
    void viewerTextIsReadableAgainstItsBackground();
};

void tst_BookletHint::noReaderCancelShowsNothing()
{
    HintHarness h;
    h.fakes.reader->installed = false;
    // The booklet is whole, so the only box can come from the missing Reader.
    h.writeWholeBooklet();
    h.fakes.messageBoxes->expect(ReaderTitle, MsgAnswer::Cancel);
    // Cancel ends the flow: nothing is opened and no viewer shows.
    h.viewers->showHint(&h.caller, FirstHint);
    const AnsweredBox box = h.fakes.messageBoxes->answered().first();
    QCOMPARE(box.request.text,
             QStringLiteral("Acrobat Reader not found! \r\nPress OK to install Adobe Acrobat Reader from this program!"));
    QCOMPARE(box.request.buttons, MsgButtons::OkCancel);
    QCOMPARE(box.request.icon, MsgIcon::Exclamation);
    QVERIFY(h.fakes.desktop->opened.isEmpty());
    QVERIFY(!h.viewer() || !h.viewer()->isVisible());
    QCOMPARE(h.fakes.messageBoxes->answered().size(), 1);
}

void tst_BookletHint::noReaderOkStartsTheInstaller()
{
    HintHarness h;
    h.fakes.reader->installed = false;
    h.writeWholeBooklet();
    // The installer is written under InstallerName in the home folder. Answering OK must hand
    // exactly its local-file URL to the desktop.
    const QString installer = h.home.write(BookletFile::InstallerName, "installer");
    h.fakes.messageBoxes->expect(ReaderTitle, MsgAnswer::Ok);
    h.viewers->showHint(&h.caller, FirstHint);
    QCOMPARE(h.fakes.desktop->opened, QList<QUrl>{QUrl::fromLocalFile(installer)});
    // The hint itself waits for the next press.
    QVERIFY(!h.viewer() || !h.viewer()->isVisible());
    QCOMPARE(h.fakes.messageBoxes->answered().size(), 1);
}

void tst_BookletHint::installerThatCannotStartSaysWhereToGetOne_data()
{
    QTest::addColumn<bool>("installerThere");
    QTest::newRow("installer missing") << false;
    QTest::newRow("desktop refuses it") << true;
}

// Both rows end the same way. With no installer file, or with the desktop refusing to open it, a
// second box gives three places to get the Reader, on four CRLF-separated lines.
void tst_BookletHint::installerThatCannotStartSaysWhereToGetOne()
{
    QFETCH(bool, installerThere);
    HintHarness h;
    h.fakes.reader->installed = false;
    if (installerThere)
        h.home.write(BookletFile::InstallerName, "installer");
    h.fakes.desktop->openSucceeds = false;
    h.fakes.messageBoxes->expect(ReaderTitle, MsgAnswer::Ok);
    h.fakes.messageBoxes->expect(InstallerTitle, MsgAnswer::Ok);
    h.viewers->showHint(&h.caller, FirstHint);
    // Zero pending boxes shows that both queued boxes were actually shown.
    QCOMPARE(h.fakes.messageBoxes->pendingCount(), 0);
    const AnsweredBox box = h.fakes.messageBoxes->answered().last();
    const QStringList lines = box.request.text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("Require file NOT found!"));
    QVERIFY(lines[1].startsWith(QStringLiteral("1) Get Free Adobe Acrobat Reader from ")));
    QCOMPARE(lines[2], QStringLiteral("2) Install Reader from installation CD "));
    QVERIFY(lines[3].startsWith(QStringLiteral("3) Email ")) && lines[3].contains(u'@'));
    QCOMPARE(box.request.icon, MsgIcon::Exclamation);
    QVERIFY(!h.viewer() || !h.viewer()->isVisible());
}

void tst_BookletHint::damagedBookletIsReportedAndDeleted_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty, as a failed download once left it") << qint64(0);
    QTest::newRow("one byte short") << qint64(4946148);
}

void tst_BookletHint::damagedBookletIsReportedAndDeleted()
{
    QFETCH(qint64, size);
    HintHarness h;
    // Keeps the first size bytes of a two-page booklet, padding with spaces up to size. The file
    // starts like a real PDF but has exactly the row's length, and size 0 gives an empty file.
    h.home.write(BookletFile::FileName, wholeBooklet(2).left(size).leftJustified(size, ' '));
    h.fakes.messageBoxes->expect(QString(), MsgAnswer::Ok);
    h.viewers->showHint(&h.caller, FirstHint);
    const AnsweredBox box = h.fakes.messageBoxes->answered().first();
    QCOMPARE(box.request.text, QStringLiteral("Official PDF file is corrupted!\r\n"
                                              "The user will need to re-download from the Internet!\r\n"
                                              "Warning - Official Study guide is corrupted!"));
    QCOMPARE(box.request.buttons, MsgButtons::Ok);
    QCOMPARE(box.request.icon, MsgIcon::None);
    // A damaged booklet is deleted after the box, with no choice offered.
    QVERIFY(!QFile::exists(h.booklet()));
    QVERIFY(!h.viewer() || !h.viewer()->isVisible());

    // The next hint finds it missing and offers the download.
    h.fakes.messageBoxes->expect(MissingTitle, MsgAnswer::Cancel);
    h.viewers->showHint(&h.caller, FirstHint);
    QCOMPARE(h.fakes.messageBoxes->pendingCount(), 0);
}

void tst_BookletHint::missingBookletCancelShowsNothing()
{
    HintHarness h;
    h.fakes.messageBoxes->expect(MissingTitle, MsgAnswer::Cancel);
    h.viewers->showHint(&h.caller, FirstHint);
    const AnsweredBox box = h.fakes.messageBoxes->answered().first();
    QCOMPARE(box.request.text, QStringLiteral("Official PDF file doesn't exist!\r\n"
                                              "The user will need to download from the Internet!\r\n"
                                              "Click YES to download and NO to cancel and return to Tarvelo."));
    QCOMPARE(box.request.buttons, MsgButtons::OkCancel);
    QCOMPARE(box.request.icon, MsgIcon::Exclamation);
    // Guards the loop below so that it inspects at least one window; the caller counts.
    QVERIFY(QApplication::topLevelWidgets().count() > 0);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<FrmDownload*>(widget));
    // Cancel leaves the home folder empty: nothing was downloaded or begun.
    QCOMPARE(folderEntries(h.home.path()), QStringList{});
}

void tst_BookletHint::missingBookletOkDownloadsIt()
{
    HintHarness h;
    LoopbackHttpServer server;
    QNetworkAccessManager manager;
    server.body = wholeBooklet(6, 5000000);
    // Downloads go through this real manager to the loopback server instead of the official
    // address.
    h.fakes.network->managerToUse = &manager;
    h.settings.pdfURL = server.url().toString();
    h.fakes.messageBoxes->expect(MissingTitle, MsgAnswer::Ok);
    QPointer<FrmDownload> seen;
    // The download window is modal: look at it while its loop runs.
    whenModalAppears<FrmDownload>([&seen](FrmDownload* download) { seen = download; });
    h.viewers->showHint(&h.caller, FirstHint); // returns when the download window has closed itself
    QCOMPARE(server.requests, 1);
    // One request, saved at the body's full length, shows that the file was written completely.
    QCOMPARE(QFileInfo(h.booklet()).size(), qint64(5000000));
    QCOMPARE(h.fakes.messageBoxes->answered().size(), 1);
    QVERIFY(!h.viewer() || !h.viewer()->isVisible()); // the user presses Hints again to see it
    QVERIFY(!seen); // gone with the flow that made it

    // With the downloaded booklet now present, the next hint opens the viewer at the hint's page.
    h.viewers->showHint(&h.caller, FirstHint);
    QVERIFY(h.viewer()->isVisible());
    QCOMPARE(h.viewer()->currentPage(), 3);
    h.viewer()->close();
}

// A publisher that leaves a small but good PDF ("the booklet has moved") at the old
// address: the download refuses it by the hint's own test, so the next hint offers the
// download again instead of calling a "Completed" file corrupted and deleting it.
void tst_BookletHint::movedNoticeIsNeverKeptSoNoCorruptedLoop()
{
    HintHarness h;
    LoopbackHttpServer server;
    QNetworkAccessManager manager;
    server.body = movedNotice();
    h.fakes.network->managerToUse = &manager;
    h.settings.pdfURL = server.url().toString();
    // Two rounds show that the refused notice leaves nothing behind, so the second hint again
    // reports the booklet as missing, not as corrupted.
    for (int round = 0; round < 2; ++round) {
        h.fakes.messageBoxes->expect(MissingTitle, MsgAnswer::Ok);
        h.fakes.messageBoxes->expect(QStringLiteral("Error - Not the booklet"), MsgAnswer::Ok);
        h.fakes.messageBoxes->expect(QStringLiteral("Warning - Didn't completed download!"), MsgAnswer::Ok);
        bool completed = true;
        whenModalAppears<FrmDownload>([&h, &completed, round](FrmDownload* download) {
            // Waits for the missing box and the refusal box of this round before pressing Exit.
            // Earlier rounds add three boxes each, so round 0 waits for 2 answered boxes and round
            // 1 for 5.
            QTRY_COMPARE_WITH_TIMEOUT(h.fakes.messageBoxes->answered().size(), 3 * round + 2, 30000);
            completed = download->completed();
            userClick(download->findChild<QPushButton*>(QStringLiteral("CmdExit")));
        });
        h.viewers->showHint(&h.caller, FirstHint);
        // Read while the download window was still open: the refused body must not count as
        // completed.
        QVERIFY(!completed);
        QCOMPARE(h.fakes.messageBoxes->pendingCount(), 0);
        QVERIFY(!QFile::exists(h.booklet()));
        QCOMPARE(folderEntries(h.home.path()), QStringList{});
    }
    for (const AnsweredBox& box : h.fakes.messageBoxes->answered())
        QVERIFY(!box.request.text.contains(QStringLiteral("corrupted")));
    // Each round made exactly one request, so the refusal did not retry.
    QCOMPARE(server.requests, 2);

    // A good booklet already there is not replaced by the notice either.
    h.writeWholeBooklet();
    const QByteArray good = wholeBooklet();
    h.fakes.messageBoxes->expect(QStringLiteral("Error - Not the booklet"), MsgAnswer::Ok);
    h.fakes.messageBoxes->expect(QStringLiteral("Warning - Didn't completed download!"), MsgAnswer::Ok);
    {
        // Runs the download directly, with a whole booklet already in place and the server still
        // serving the notice.
        FrmDownload download(h.context);
        download.show();
        // One pending box left means the refusal was answered. Closing the window then shows the
        // last expected box.
        QTRY_COMPARE_WITH_TIMEOUT(h.fakes.messageBoxes->pendingCount(), 1, 30000);
        download.close();
    }
    QFile file(h.booklet());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The booklet on disk is byte for byte the good one written before the download.
    QCOMPARE(file.readAll(), good);
    h.viewers->showHint(&h.caller, FirstHint);
    QVERIFY(h.viewer()->isVisible());
    h.viewer()->close();
}

void tst_BookletHint::folderInTheBookletsPlaceIsLeftAlone()
{
    HintHarness h;
    QVERIFY(QDir(h.home.path()).mkpath(BookletFile::FileName + QStringLiteral("/notes")));
    h.fakes.messageBoxes->expect(MissingTitle, MsgAnswer::Ok);
    h.viewers->showHint(&h.caller, FirstHint);
    const AnsweredBox box = h.fakes.messageBoxes->answered().first();
    // A folder at the booklet's path gets a plain OK box naming the path, and the folder and its
    // contents stay.
    QCOMPARE(box.request.buttons, MsgButtons::Ok); // no download offer: it could not be saved there
    QVERIFY(box.request.text.contains(h.booklet()));
    QVERIFY(QFileInfo(h.booklet() + QStringLiteral("/notes")).isDir());
    QVERIFY(!h.viewer() || !h.viewer()->isVisible());
}

void tst_BookletHint::unreadableBookletSaysSoInsteadOfAnEmptyViewer_data()
{
    QTest::addColumn<QByteArray>("booklet");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("saying");
    QTest::addColumn<MsgAnswer>("answer");

    // Random bytes of a whole booklet's length, so the length test passes and only opening the
    // file can fail. The fixed seed gives the same bytes on every run.
    QByteArray noise(BookletFile::SmallestWholeBooklet, Qt::Uninitialized);
    std::mt19937 engine(7);
    for (char& c : noise)
        c = char(engine());
    const QString damaged = QStringLiteral("the file is damaged");
    const QString password = QStringLiteral("it is protected by a password");
    const QString passwordTitle = QStringLiteral("Warning - Official Study guide is protected by a password!");
    // Each kind of unreadable booklet runs twice: No must keep the file and Yes must delete it.
    for (const auto& [name, answer] : {std::pair{"keep it", MsgAnswer::No}, std::pair{"delete it", MsgAnswer::Yes}}) {
        QTest::addRow("noise, %s", name) << noise << UnreadableTitle << damaged << answer;
        // Such a file once kept the program busy for ever on every hint.
        QTest::addRow("page tree that holds itself, %s", name) << loopingBooklet() << UnreadableTitle << damaged << answer;
        QTest::addRow("password, %s", name) << passwordBooklet() << passwordTitle << password << answer;
    }
}

void tst_BookletHint::unreadableBookletSaysSoInsteadOfAnEmptyViewer()
{
    QFETCH(QByteArray, booklet);
    QFETCH(QString, title);
    QFETCH(QString, saying);
    QFETCH(MsgAnswer, answer);
    HintHarness h;
    // Bounds how long opening may take in milliseconds, so the looping page tree is given up
    // instead of blocking the test.
    h.viewers->setOpenTimeLimit(1500);
    h.home.write(BookletFile::FileName, booklet);
    h.fakes.messageBoxes->expect(title, answer);
    h.viewers->showHint(&h.caller, FirstHint);
    QCOMPARE(h.fakes.messageBoxes->answered().size(), 1);
    QCOMPARE(h.fakes.messageBoxes->answered().first().request.buttons, MsgButtons::YesNo);
    QVERIFY(h.fakes.messageBoxes->answered().first().request.text.contains(saying));
    // A viewer exists but stays hidden, so no empty viewer is shown.
    QVERIFY(!h.viewer()->isVisible());
    QCOMPARE(QFile::exists(h.booklet()), answer == MsgAnswer::No);
}

void tst_BookletHint::wholeBookletOpensAtThePageWithTheRectangle()
{
    HintHarness h;
    h.writeWholeBooklet();
    h.viewers->showHint(&h.caller, FirstHint);
    frmPDF* viewer = h.viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QVERIFY(h.fakes.messageBoxes->answered().isEmpty());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("TarVELO(TM) - Official Citizenship Test Booklet"));
    QCOMPARE(viewer->filePath(), h.booklet());
    QCOMPARE(viewer->currentPage(), 3);
    QCOMPARE(viewer->pageCount(), 6);
    QCOMPARE(viewer->hintRect(), QRect(50, 285, 495, 160));
    QCOMPARE(viewer->pageView()->mark(), QRectF(50, 285, 495, 160));
    // Sized from the screen: 0.7 of its width, 0.9 of its height.
    QCOMPARE(viewer->size(), QSize(716, 691));
    // The whole page would be too small to read in a window of that size: it fills the width.
    QVERIFY(viewer->fitsWidth());

    // The page was rendered and the mark lies on it, where the rectangle says.
    QTRY_VERIFY(!viewer->pageView()->renderedPage().isNull());
    const QRect page = viewer->pageView()->pageRect();
    const QRect mark = viewer->pageView()->markInWidget();
    QVERIFY(page.contains(mark));
    // The rectangle's page coordinates are scaled by the rendered page's size over 595 by 842
    // points. On a page drawn 1190 pixels wide, left 50 lands 100 pixels in. Up to 2 pixels of
    // rounding are allowed.
    QVERIFY(qAbs(mark.left() - page.left() - 50.0 * page.width() / 595) <= 2);
    QVERIFY(qAbs(mark.top() - page.top() - 285.0 * page.height() / 842) <= 2);
    // The highlight is painted over the page: the mark's middle turns from white to yellow.
    const QImage shot = viewer->pageView()->grab().toImage();
    // Samples a third of the mark's width right of its centre, away from any border, and scales by
    // the device pixel ratio because the grab is in device pixels.
    const QColor inside = shot.pixelColor(mark.center() * shot.devicePixelRatio() + QPoint(mark.width() / 3, 0));
    const QColor outside = shot.pixelColor(QPoint(page.center().x(), page.top() + 10) * shot.devicePixelRatio());
    QCOMPARE(outside, QColor(Qt::white));
    QVERIFY(inside.blue() < 220 && inside.red() > 230 && inside.green() > 200);
    viewer->close();
}

void tst_BookletHint::secondHintReusesTheViewer()
{
    HintHarness h;
    h.writeWholeBooklet();
    h.viewers->showHint(&h.caller, FirstHint);
    QPointer<frmPDF> first = h.viewer();
    QVERIFY(first && first->isVisible());

    // The same caller gets the same window moved to the new page and mark.
    h.viewers->showHint(&h.caller, SecondHint);
    QCOMPARE(h.viewer(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(first->currentPage(), 5);
    QCOMPARE(first->pageView()->mark(), QRectF(50, 460, 495, 160));
    // Counts every frmPDF window, visible or not, to show that no second one was made.
    int viewers = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        viewers += qobject_cast<frmPDF*>(widget) ? 1 : 0;
    QCOMPARE(viewers, 1);
    first->close();
}

void tst_BookletHint::closedViewerOpensAgainOnTheNextHint()
{
    HintHarness h;
    h.writeWholeBooklet();
    h.viewers->showHint(&h.caller, FirstHint);
    frmPDF* viewer = h.viewer();
    // Command1 hides the window without destroying it, so the same pointer comes back on the next
    // hint.
    userClick(viewer->findChild<QPushButton*>(QStringLiteral("Command1")));
    QVERIFY(!viewer->isVisible());
    QCOMPARE(viewer->currentPage(), 3); // the values stay until the next hint

    h.viewers->showHint(&h.caller, SecondHint);
    QCOMPARE(h.viewer(), viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->currentPage(), 5);
    viewer->close();
}

void tst_BookletHint::eachCallerHasItsOwnViewer()
{
    HintHarness h;
    h.writeWholeBooklet();
    QWidget other;
    h.viewers->showHint(&h.caller, FirstHint);
    h.viewers->showHint(&other, SecondHint);
    // Viewers are kept per caller widget, and each keeps its own page.
    QVERIFY(h.viewer() != h.viewers->viewerFor(&other));
    QCOMPARE(h.viewer()->currentPage(), 3);
    QCOMPARE(h.viewers->viewerFor(&other)->currentPage(), 5);
    h.viewer()->close();
    h.viewers->viewerFor(&other)->close();
}

// The explanation window is modal: a modeless viewer opened from it would be blocked
// from input until the explanation closed, so there it is modal itself.
void tst_BookletHint::viewerOverAModalWindowTakesClicks()
{
    HintHarness h;
    h.writeWholeBooklet();
    QDialog explanation;
    QPointer<frmPDF> viewer;
    Qt::WindowModality modality = Qt::NonModal;
    bool shown = false;
    // Runs once the explanation's exec loop has made it the active modal window. Any viewer is
    // closed and the dialog rejected so that exec returns.
    whenModalAppears([&](QWidget*) {
        h.viewers->showHint(&explanation, FirstHint);
        viewer = h.viewers->viewerFor(&explanation);
        shown = viewer && viewer->isVisible();
        modality = viewer ? viewer->windowModality() : Qt::NonModal;
        if (viewer)
            viewer->close();
        explanation.reject();
    });
    explanation.exec();
    QVERIFY(shown);
    QCOMPARE(modality, Qt::ApplicationModal);

    // Without a modal window about, the next hint shows it modeless again.
    h.viewers->showHint(&h.caller, FirstHint);
    QCOMPARE(h.viewer()->windowModality(), Qt::NonModal);
    h.viewer()->close();
}

void tst_BookletHint::viewerOutlivesItsCallerWhileOnScreen()
{
    HintHarness h;
    h.writeWholeBooklet();
    auto caller = std::make_unique<QWidget>();
    h.viewers->showHint(caller.get(), FirstHint);
    QPointer<frmPDF> viewer = h.viewers->viewerFor(caller.get());
    // release tells the viewers that the caller is going. A visible viewer is left on screen.
    h.viewers->release(caller.get());
    caller.reset();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible()); // the reader closes it, not the program
    viewer->close();
    // The QPointer turns null once the window is destroyed, which may happen later in the event
    // loop, hence the polling.
    QTRY_VERIFY(!viewer); // and then it goes

    // A caller that went without saying so: its hidden viewer goes with the next hint.
    auto quiet = std::make_unique<QWidget>();
    h.viewers->showHint(quiet.get(), FirstHint);
    QPointer<frmPDF> hidden = h.viewers->viewerFor(quiet.get());
    hidden->close();
    quiet.reset();
    // The next hint, from any caller, clears viewers whose callers are gone and which are hidden.
    h.viewers->showHint(&h.caller, FirstHint);
    QVERIFY(!hidden);
    h.viewer()->close();
}

void tst_BookletHint::viewerTurnsPagesAndZooms()
{
    HintHarness h;
    h.writeWholeBooklet();
    h.viewers->showHint(&h.caller, FirstHint);
    frmPDF* viewer = h.viewer();
    QApplication::setActiveWindow(viewer);
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    // Keys turn one page at a time, and Ctrl+End goes to the last page, 6.
    QTest::keyClick(viewer, Qt::Key_PageDown);
    QCOMPARE(viewer->currentPage(), 4);
    QVERIFY(viewer->pageView()->mark().isEmpty()); // the mark belongs to the hint's page
    QTest::keyClick(viewer, Qt::Key_PageUp);
    QTest::keyClick(viewer, Qt::Key_PageUp);
    QCOMPARE(viewer->currentPage(), 2);
    QTest::keyClick(viewer, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(viewer->currentPage(), 6);
    QTest::keyClick(viewer, Qt::Key_PageDown);
    // Past the last page nothing moves, and the next button is disabled.
    QCOMPARE(viewer->currentPage(), 6);
    QVERIFY(!viewer->findChild<QPushButton*>(QStringLiteral("cmdNext"))->isEnabled());
    userClick(viewer->findChild<QPushButton*>(QStringLiteral("cmdPrevious")));
    QCOMPARE(viewer->currentPage(), 5);

    // With the whole page in view the wheel turns a page a notch, also when a touch pad
    // sends the notch in halves.
    viewer->fitPage();
    QWidget* viewport = viewer->findChild<QScrollArea*>(QStringLiteral("AcroPDF1"))->viewport();
    const auto wheel = [viewport](int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    // A notch is 120 and negative is down. Half a notch does nothing; the second half completes it
    // and turns to the next page.
    wheel(-60);
    QCOMPARE(viewer->currentPage(), 5);
    wheel(-60);
    QCOMPARE(viewer->currentPage(), 6);
    wheel(120);
    QCOMPARE(viewer->currentPage(), 5);
    // Ctrl with the wheel zooms and leaves the page as it is.
    wheel(120, Qt::ControlModifier);
    QVERIFY(viewer->zoom() > 1.0);
    QCOMPARE(viewer->currentPage(), 5);
    // Fitted to the width, the wheel scrolls down the page and turns it only at its end.
    viewer->fitWidth();
    QScrollBar* bar = viewer->findChild<QScrollArea*>(QStringLiteral("AcroPDF1"))->verticalScrollBar();
    bar->setValue(0);
    QVERIFY(bar->maximum() > 0);
    // At the top of a width-fitted page, a notch down only scrolls.
    wheel(-120);
    QCOMPARE(viewer->currentPage(), 5);
    bar->setValue(bar->maximum());
    wheel(-120);
    // At the bottom, the next notch turns to the next page and starts it at the top.
    QCOMPARE(viewer->currentPage(), 6);
    QCOMPARE(bar->value(), 0);
    wheel(120);
    // Turning back lands at the bottom of the previous page, so the scrolling reads on.
    QCOMPARE(viewer->currentPage(), 5);
    QCOMPARE(bar->value(), bar->maximum());
    viewer->fitPage();

    viewer->zoomIn();
    QVERIFY(viewer->zoom() > 1.0);
    // Larger than the view: the page scrolls.
    QVERIFY(viewer->pageView()->height() > viewer->findChild<QScrollArea*>(QStringLiteral("AcroPDF1"))->viewport()->height());
    viewer->fitPage();
    QCOMPARE(viewer->zoom(), 1.0);
    // Zoom is 1.0 when fitted to the page, and zooming out stops there.
    viewer->zoomOut(); // never smaller than the fitted page
    QCOMPARE(viewer->zoom(), 1.0);

    // A hint puts the fitted view back at its page, with its mark.
    h.viewers->showHint(&h.caller, FirstHint);
    QCOMPARE(viewer->currentPage(), 3);
    QCOMPARE(viewer->pageView()->mark(), QRectF(50, 285, 495, 160));
    viewer->close();
}

void tst_BookletHint::resizingGivesThePageTheWholeArea()
{
    HintHarness h;
    h.writeWholeBooklet();
    h.viewers->showHint(&h.caller, FirstHint);
    frmPDF* viewer = h.viewer();
    QWidget* area = viewer->findChild<QWidget*>(QStringLiteral("AcroPDF1"));
    QWidget* viewport = static_cast<QScrollArea*>(area)->viewport();
    // 160 by 140 is below the window's minimum, so the size reached is the requested one grown to
    // minimumSizeHint.
    for (const QSize size : {QSize(900, 700), QSize(160, 140)}) {
        viewer->fitPage();
        viewer->resize(size);
        QTRY_COMPARE(viewer->size(), size.expandedTo(viewer->minimumSizeHint()));
        // The scroll area sits at the window's corner and spans its whole width.
        QCOMPARE(area->pos(), QPoint(0, 0));
        QCOMPARE(area->width(), viewer->width());
        QCOMPARE(viewer->pageView()->size(), viewport->size());
        // Fitted to the width, the page keeps the view's width and scrolls only up and down.
        viewer->fitWidth();
        QCOMPARE(viewer->pageView()->width(), viewport->width());
        QVERIFY(viewer->pageView()->height() >= viewport->height());
        QVERIFY(!static_cast<QScrollArea*>(area)->horizontalScrollBar()->isVisible());
    }
    viewer->close();
}

void tst_BookletHint::menuTestButtonShowsAnEmptyViewer()
{
    HintHarness h;
    h.writeWholeBooklet();
    // The menu's test viewer opens with no file and page 0, and checks nothing about the booklet,
    // so no box is shown.
    h.viewers->showTestViewer();
    frmPDF* viewer = h.viewers->testViewer();
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->filePath(), QString());
    QCOMPARE(viewer->currentPage(), 0);
    QVERIFY(h.fakes.messageBoxes->answered().isEmpty());
    viewer->close();
}

void tst_BookletHint::applicationRunsTheHintFlow()
{
    WindowFixture fx;
    fx.fakes.reader->installed = true;
    TempHome home;
    home.write(BookletFile::FileName, wholeBooklet());
    fx.settings.home_path = home.path();
    Application application(fx.fakes.services(), fx.tables, fx.settings, fx.state);
    QWidget caller;
    // The same caller through Application: two hints leave one visible viewer, on the second
    // hint's page.
    application.showBookletHint(&caller, FirstHint);
    application.showBookletHint(&caller, SecondHint);
    QList<frmPDF*> viewers;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<frmPDF*>(widget); viewer && viewer->isVisible())
            viewers.append(viewer);
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(viewers.first()->currentPage(), 5);
    // Releasing the caller leaves the visible viewer open, as in BookletViewers.
    application.releaseBookletViewer(&caller);
    QVERIFY(viewers.first()->isVisible());
    viewers.first()->close();
    // Shows a viewer again after the last one was closed, without any box.
    application.showBookletViewer();
    QWidget* active = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<frmPDF*>(widget) && widget->isVisible())
            active = widget;
    QVERIFY(active);
    active->close();
    QVERIFY(fx.fakes.messageBoxes->answered().isEmpty());
}

// Under the program's stylesheet the page count reads at 4.5:1 at least against what is
// behind it, and the focus mark of a button stands at 3:1 against what surrounds it.
void tst_BookletHint::viewerTextIsReadableAgainstItsBackground()
{
    // Saved here and set back at the end, so the stylesheet does not reach other tests.
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(programStyleSheet());
    HintHarness h;
    h.writeWholeBooklet();
    h.viewers->showHint(&h.caller, FirstHint);
    frmPDF* viewer = h.viewer();
    QApplication::setActiveWindow(viewer);
    QVERIFY(QTest::qWaitForWindowActive(viewer));

    QWidget* label = viewer->findChild<QWidget*>(QStringLiteral("lblPage"));
    const QImage text = viewer->grab(label->geometry().translated(label->parentWidget()->mapTo(viewer, QPoint())))
                            .toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            ++counts[text.pixel(x, y)];
    // The most frequent colour in the label's grab counts as its background.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    // Takes the strongest contrast of any pixel against that background, so at least the text's
    // solid core must reach 4.5:1.
    double strongest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        strongest = std::max(strongest, contrast(QColor(it.key()), QColor(background)));
    QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));

    auto* button = viewer->findChild<QPushButton*>(QStringLiteral("cmdZoomIn"));
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    // The point on the button's left edge at half its height, in viewer coordinates, where the
    // focus mark is drawn.
    const QPoint edge = button->parentWidget()->mapTo(viewer, QPoint(button->x(), button->y() + button->height() / 2));
    // A strip 6 pixels wide and 1 high: pixel 0 lies 4 pixels outside the button, and pixel 4 is
    // on its edge.
    const QImage around = viewer->grab(QRect(edge - QPoint(4, 0), QSize(6, 1))).toImage();
    const QColor outside = around.pixelColor(0, 0);
    const QColor mark = around.pixelColor(4, 0);
    QVERIFY2(contrast(mark, outside) >= 3.0, qPrintable(QStringLiteral("%1 on %2").arg(mark.name(), outside.name())));
    viewer->close();
    qApp->setStyleSheet(before);
}

TARVELO_TEST_MAIN(tst_BookletHint)
#include "tst_booklethint.moc"
