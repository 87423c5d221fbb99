/*
 * Tests FrmDownload, the dialog that fetches the booklet, through a DownloadHarness. The harness
 * points the fake network at a real QNetworkAccessManager and the settings' pdfURL at a
 * LoopbackHttpServer. Showing the window starts the download. The tests read the status label,
 * progress bar and buttons by object name, and answer message boxes through the fake message-box
 * service, which must be given each expected title with expect before the box appears. Silence
 * timeouts are driven by hand through the fake timers' tickers, and cleanup calls
 * verifyNoWindowsLeft after each test.
 */
#include "BookletFixture.h"
#include "LoopbackHttpServer.h"
#include "SmallDisk.h"
#include "booklet/BookletFile.h"
#include "booklet/FrmDownload.h"
#include "support/TestMain.h"
#include "support/UserInput.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>

using namespace testsupport;
using namespace bookletfixture;
using Mode = LoopbackHttpServer::Mode;

Q_DECLARE_METATYPE(LoopbackHttpServer::Mode)

namespace {

// Title of the box shown when the window closes without a completed download; tests expect it
// before each close that follows a failure, cancel or stop.
const QString WarningTitle = QStringLiteral("Warning - Didn't completed download!");

// Counts hidden and system entries too, so any partial file left in the home would be seen.
QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

/// A download window on fakes that fetches from a loopback server.
struct DownloadHarness : Harness {
    LoopbackHttpServer server;
    QNetworkAccessManager manager;
    std::unique_ptr<FrmDownload> window;

    DownloadHarness()
    {
        // The manager and the server's address go into the fakes and settings before FrmDownload
        // is built from context.
        fakes.network->managerToUse = &manager;
        settings.pdfURL = server.url().toString();
        window = std::make_unique<FrmDownload>(context);
    }
    // The status text is read from the label with that object name; the other helpers find widgets
    // by object name in the same way.
    QString status() const { return window->findChild<QLabel*>(QStringLiteral("Label1"))->text(); }
    QProgressBar* bar() const { return window->findChild<QProgressBar*>(QStringLiteral("ProgressBar1")); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Follows settings.home_path, so moving the home, as the full-disk test does, moves the target
    // too.
    QString target() const { return BookletFile::bookletPath(settings.home_path); }
};

} // namespace

class tst_FrmDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void loadsReadyToStart();
    void completesOnShowingAndCloses();
    void progressFollowsTheServer_data();
    void progressFollowsTheServer();
    void failuresOfferAgainAndKeepNothing_data();
    void failuresOfferAgainAndKeepNothing();
    void cancelThenAgainStartsAfresh();
    void exitDuringTransferStopsAndWarns_data();
    void exitDuringTransferStopsAndWarns();
    void targetThatCannotBeWrittenSaysPermission();
    void warningQuotesTheOfficialAddressWithoutPdfUrl();
    void silentServerTimesOut_data();
    void silentServerTimesOut();
    void answerThatIsNoBookletSaysWhatCame_data();
    void answerThatIsNoBookletSaysWhatCame();
    void fullDiskSaysSoAndKeepsTheOldBooklet();
};

// A fresh window shows Starting, a bar from 0 to 5000000 and a hidden Again button, and has sent
// no request.
void tst_FrmDownload::loadsReadyToStart()
{
    DownloadHarness h;
    QCOMPARE(h.window->windowTitle(), QStringLiteral("Download Official Booklet"));
    QCOMPARE(h.status(), QStringLiteral("Starting!........"));
    QCOMPARE(h.bar()->minimum(), 0);
    QCOMPARE(h.bar()->maximum(), 5000000);
    QVERIFY(h.button("cmdAgain")->isHidden());
    QCOMPARE(h.button("cmdAgain")->text(), QStringLiteral("&Again"));
    QCOMPARE(h.button("cmdAgain")->toolTip(), QStringLiteral("Re-try downloading."));
    QCOMPARE(h.button("cmdCancel")->text(), QStringLiteral("&Cancel"));
    QCOMPARE(h.button("cmdCancel")->toolTip(), QStringLiteral("Cancel internet download."));
    QCOMPARE(h.button("CmdExit")->text(), QStringLiteral("E&xit"));
    QCOMPARE(h.button("CmdExit")->toolTip(), QStringLiteral("Exit internet download."));
    QCOMPARE(h.button("CmdExit")->accessibleName(), QStringLiteral("Exit"));
    QVERIFY(!h.window->cancelled() && !h.window->completed() && !h.window->exiting());
    QCOMPARE(h.server.requests, 0); // nothing is fetched before the window shows
}

// A first download runs on show and closes the window with Accepted once the whole booklet is
// written, showing no box.
void tst_FrmDownload::completesOnShowingAndCloses()
{
    DownloadHarness h;
    h.server.body = LoopbackHttpServer::bodyOfSize(BookletFile::SmallestWholeBooklet);
    h.window->show();
    QTRY_VERIFY_WITH_TIMEOUT(!h.window->isVisible(), 30000);
    QVERIFY(h.window->completed());
    QCOMPARE(h.window->result(), int(QDialog::Accepted));
    QCOMPARE(h.status(), QStringLiteral("Completed!........"));
    QFile file(h.target());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), h.server.body);
    QCOMPARE(folderEntries(h.home.path()), QStringList{BookletFile::FileName});
    QVERIFY(h.fakes.messageBoxes->answered().isEmpty()); // closing after completion says nothing
    QCOMPARE(h.server.requests, 1);
    QVERIFY(h.server.peers.first().isLoopback());
}

void tst_FrmDownload::progressFollowsTheServer_data()
{
    // maximum and value are the bar's ends after completion: with a length, the maximum becomes
    // that length; without one, it stays 5000000 and the value is held at that cap, so a
    // 5,200,000-byte body ends at 5000000 of 5000000.
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    const int whole = int(BookletFile::SmallestWholeBooklet);
    QTest::newRow("length told") << Mode::Normal << qint64(whole) << whole << whole;
    QTest::newRow("length told, over 5,000,000") << Mode::Normal << qint64(5200000) << 5200000 << 5200000;
    QTest::newRow("no length") << Mode::NoLength << qint64(whole) << 5000000 << whole;
    QTest::newRow("no length, over 5,000,000") << Mode::NoLength << qint64(5200000) << 5000000 << 5000000;
}

void tst_FrmDownload::progressFollowsTheServer()
{
    QFETCH(Mode, mode);
    QFETCH(qint64, size);
    QFETCH(int, maximum);
    QFETCH(int, value);
    DownloadHarness h;
    h.server.mode = mode;
    h.server.body = LoopbackHttpServer::bodyOfSize(size);
    QList<int> seen;
    // Records every value the bar takes, to check afterwards that it never went down.
    connect(h.bar(), &QProgressBar::valueChanged, h.bar(), [&seen](int v) { seen.append(v); });
    h.window->show();
    QTRY_VERIFY_WITH_TIMEOUT(!h.window->isVisible(), 60000);
    QVERIFY(h.window->completed());
    QCOMPARE(h.bar()->maximum(), maximum);
    QCOMPARE(h.bar()->value(), value);
    QCOMPARE(QFileInfo(h.target()).size(), size);
    // The bar moved forward chunk by chunk and never back.
    QVERIFY(!seen.isEmpty());
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
}

void tst_FrmDownload::failuresOfferAgainAndKeepNothing_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("why");
    // An empty address keeps the loopback server's own address, "refused" swaps in an address
    // where nothing listens, and any other text replaces pdfURL outright.
    const QString server; // the loopback server's own address
    QTest::newRow("connection refused") << Mode::Normal << QStringLiteral("refused") << QString();
    QTest::newRow("404") << Mode::NotFound << server
                         << QStringLiteral("The server has no booklet at this address (it answered with error 404).");
    QTest::newRow("500") << Mode::ServerError << server
                         << QStringLiteral("The server had a fault (error 500) and sent no booklet; try again later.");
    QTest::newRow("redirect loop") << Mode::RedirectLoop << server
                                   << QStringLiteral("The server sent the download round in circles from one address "
                                                     "to another.");
    QTest::newRow("reset midway") << Mode::ResetMidway << server
                                  << QStringLiteral("The download was cut off before the whole booklet had arrived.");
    QTest::newRow("packing that cannot be unpacked")
        << Mode::BadEncoding << server
        << QStringLiteral("The server's answer arrived packed in a way that could not be unpacked.");
    // Messages ending in ": " get the configured address appended when the expected text is built
    // below.
    const QString notWeb = QStringLiteral("The booklet's address in the settings is not a web address (it must start "
                                          "with http:// or https://): ");
    QTest::newRow("file address") << Mode::Normal << QStringLiteral("file:///srv/booklet.pdf") << notWeb;
    QTest::newRow("ftp address") << Mode::Normal << QStringLiteral("ftp://127.0.0.1/booklet.pdf") << notWeb;
    QTest::newRow("garbage") << Mode::Normal << QStringLiteral("booklet please") << notWeb;
}

// A server that cannot be reached gets the one-line message as ever; every other failure
// keeps that line and says on a second line what happened.
void tst_FrmDownload::failuresOfferAgainAndKeepNothing()
{
    QFETCH(Mode, mode);
    QFETCH(QString, address);
    QFETCH(QString, why);
    DownloadHarness h;
    h.server.mode = mode;
    h.server.body = LoopbackHttpServer::bodyOfSize(BookletFile::SmallestWholeBooklet);
    if (address == QLatin1String("refused"))
        h.settings.pdfURL = LoopbackHttpServer::refusingUrl().toString();
    else if (!address.isEmpty())
        h.settings.pdfURL = address;
    h.fakes.messageBoxes->expect(QStringLiteral("Error - Internet error"), MsgAnswer::Ok);
    h.window->show();
    QTRY_COMPARE_WITH_TIMEOUT(h.fakes.messageBoxes->answered().size(), 1, 30000);
    const AnsweredBox box = h.fakes.messageBoxes->answered().first();
    const QString second = why.endsWith(QLatin1String(": ")) ? why + h.settings.pdfURL : why;
    // The two lines are joined with \r\n; an empty second line leaves only the first.
    QCOMPARE(box.request.text, second.isEmpty() ? QStringLiteral("Error Connecting internet!")
                                                : QStringLiteral("Error Connecting internet!\r\n") + second);
    QCOMPARE(box.request.icon, MsgIcon::Exclamation);
    // After a failure the window stays open with Again shown and nothing written to the home.
    QCOMPARE(h.status(), QStringLiteral("Error......Connecting!"));
    QVERIFY(!h.button("cmdAgain")->isHidden());
    QVERIFY(h.window->isVisible());
    QVERIFY(!h.window->completed());
    QCOMPARE(folderEntries(h.home.path()), QStringList{});

    // Exit after a failure shows the not-downloaded warning; a pendingCount of 0 confirms that the
    // expected box was used.
    h.fakes.messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
    userClick(h.button("CmdExit"));
    QVERIFY(!h.window->isVisible());
    QCOMPARE(h.fakes.messageBoxes->pendingCount(), 0);
    QCOMPARE(folderEntries(h.home.path()), QStringList{});
}

// Cancel stops a slow transfer partway; Again then starts a new one from an empty bar against a
// server switched to Normal.
void tst_FrmDownload::cancelThenAgainStartsAfresh()
{
    DownloadHarness h;
    h.server.mode = Mode::Slow;
    h.server.body = LoopbackHttpServer::bodyOfSize(BookletFile::SmallestWholeBooklet + 1000);
    h.window->show();
    QTRY_VERIFY_WITH_TIMEOUT(h.bar()->value() > 0, 30000);
    QCOMPARE(h.status(), QStringLiteral("Downloading!........"));
    // The bar's maximum is the body length the server announced.
    QCOMPARE(h.bar()->maximum(), int(h.server.body.size()));
    QVERIFY(h.window->transferRunning());
    QVERIFY(h.button("cmdCancel")->isEnabled());

    userClick(h.button("cmdCancel"));
    QVERIFY(h.window->cancelled());
    QVERIFY(!h.button("cmdCancel")->isEnabled()); // nothing left to cancel
    QVERIFY(!h.window->transferRunning());
    QCOMPARE(h.status(), QStringLiteral("Cancel!........."));
    QVERIFY(!h.button("cmdAgain")->isHidden());
    QCOMPARE(folderEntries(h.home.path()), QStringList{});
    h.server.sendMore(); // late bytes of the stopped transfer change nothing
    QTRY_COMPARE_WITH_TIMEOUT(h.server.openSlowConnections(), 0, 30000);
    QCOMPARE(h.status(), QStringLiteral("Cancel!........."));

    // Switching the mode before Again means the retry is served in one go.
    h.server.mode = Mode::Normal;
    userClick(h.button("cmdAgain"));
    QVERIFY(!h.window->cancelled());
    QVERIFY(h.button("cmdAgain")->isHidden());
    QCOMPARE(h.bar()->value(), 0);
    QCOMPARE(h.status(), QStringLiteral("Starting!........"));
    QVERIFY(h.button("cmdCancel")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(h.window->completed(), 30000);
    // After a retry the window stays open to show the result.
    QVERIFY(h.window->isVisible());
    QCOMPARE(h.status(), QStringLiteral("Completed!........"));
    // A finished download cannot be cancelled: Cancel is no longer offered.
    QVERIFY(!h.button("cmdCancel")->isEnabled());
    // Completion fills the bar and leaves exactly the booklet in the home.
    QCOMPARE(h.bar()->value(), h.bar()->maximum());
    QCOMPARE(QFileInfo(h.target()).size(), qint64(h.server.body.size()));
    QCOMPARE(folderEntries(h.home.path()), QStringList{BookletFile::FileName});

    h.window->close(); // nothing to warn about
    QVERIFY(!h.window->isVisible());
    QVERIFY(h.fakes.messageBoxes->answered().isEmpty());
}

void tst_FrmDownload::exitDuringTransferStopsAndWarns_data()
{
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("Exit button") << false;
    QTest::newRow("window frame") << true;
}

// Exit during a slow transfer, by button or by frame, must stop the transfer before the warning
// appears and leave nothing behind.
void tst_FrmDownload::exitDuringTransferStopsAndWarns()
{
    QFETCH(bool, byFrame);
    DownloadHarness h;
    h.server.mode = Mode::Slow;
    h.server.body = LoopbackHttpServer::bodyOfSize(1000000);
    h.window->show();
    QTRY_VERIFY_WITH_TIMEOUT(h.bar()->value() > 0, 30000);

    h.fakes.messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
    bool runningWhileWarned = true;
    // whileShown runs while the fake box is up and records whether the transfer was still running;
    // it starts true, so a warning that never shows fails the check.
    h.fakes.messageBoxes->whileShown = [&](const MessageBoxRequest&) { runningWhileWarned = h.window->transferRunning(); };
    if (byFrame)
        h.window->close();
    else
        userClick(h.button("CmdExit"));
    QVERIFY(!h.window->isVisible());
    // exiting() turns true only through the Exit button, not through closing the frame.
    QCOMPARE(h.window->exiting(), !byFrame);
    QVERIFY(!runningWhileWarned); // stopped before the warning, not after
    QVERIFY(!h.window->transferRunning());
    const AnsweredBox box = h.fakes.messageBoxes->answered().last();
    // The warning ends with the configured pdfURL as its reference.
    QCOMPARE(box.request.text,
             QStringLiteral("You have NOT downloaded the official study guide for the citizenship test.\r\n"
                            "The Hints functions will not work until, the file is downloaded.\r\n"
                            "Reference: ")
                 + h.settings.pdfURL);
    QCOMPARE(box.request.icon, MsgIcon::Exclamation);
    QCOMPARE(folderEntries(h.home.path()), QStringList{});
    // Late data from the stopped transfer still writes nothing.
    h.server.sendMore();
    QTRY_COMPARE_WITH_TIMEOUT(h.server.openSlowConnections(), 0, 30000);
    QCOMPARE(folderEntries(h.home.path()), QStringList{});
}

// A folder in the booklet's place is caught before any request: a "Cannot Copy!" box, a Permission
// status, and the folder left as it was.
void tst_FrmDownload::targetThatCannotBeWrittenSaysPermission()
{
    DownloadHarness h;
    QVERIFY(QDir(h.home.path()).mkdir(BookletFile::FileName));
    h.fakes.messageBoxes->expect(QStringLiteral("Error - File Copying"), MsgAnswer::Ok);
    h.window->show();
    QTRY_COMPARE(h.fakes.messageBoxes->answered().size(), 1);
    QCOMPARE(h.fakes.messageBoxes->answered().first().request.text, QStringLiteral("Cannot Copy!"));
    QCOMPARE(h.status(), QStringLiteral("Error.....Permission!"));
    QVERIFY(!h.button("cmdAgain")->isHidden());
    QCOMPARE(h.server.requests, 0);
    QVERIFY(QFileInfo(h.target()).isDir());

    h.fakes.messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
    h.window->close();
    QCOMPARE(h.fakes.messageBoxes->pendingCount(), 0);
}

// With pdfURL empty the download fails with an internet error, and the closing warning quotes
// BookletFile::OfficialUrl as its reference instead.
void tst_FrmDownload::warningQuotesTheOfficialAddressWithoutPdfUrl()
{
    DownloadHarness h;
    h.settings.pdfURL.clear();
    h.fakes.network->managerToUse = nullptr; // the test never reaches the publisher's server
    h.fakes.messageBoxes->expect(QStringLiteral("Error - Internet error"), MsgAnswer::Ok);
    h.window->show();
    QTRY_COMPARE(h.fakes.messageBoxes->answered().size(), 1);
    h.fakes.messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
    h.window->close();
    QVERIFY(h.fakes.messageBoxes->answered().last().request.text.endsWith(QStringLiteral("Reference: ")
                                                                           + BookletFile::OfficialUrl));
}

void tst_FrmDownload::silentServerTimesOut_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("never answers") << Mode::Silent;
    QTest::newRow("stops in the middle") << Mode::Slow;
}

// Thirty seconds (on the test's clock) without a byte end the transfer with a plain
// message; a byte in between starts the count again.
void tst_FrmDownload::silentServerTimesOut()
{
    QFETCH(Mode, mode);
    DownloadHarness h;
    h.server.mode = mode;
    h.server.body = LoopbackHttpServer::bodyOfSize(1000000);
    h.window->show();
    QTRY_COMPARE_WITH_TIMEOUT(h.server.requests, 1, 30000);
    if (mode == Mode::Slow)
        QTRY_VERIFY_WITH_TIMEOUT(h.bar()->value() > 0, 30000);
    // Keeps the last active ticker among those the fake timers made; it is expected to be the
    // silence watch, ticking every 1000 ms.
    FakeTicker* ticker = nullptr;
    for (FakeTicker* each : h.fakes.timers->tickers())
        ticker = (each && each->isActive()) ? each : ticker;
    QVERIFY(ticker);
    QCOMPARE(ticker->intervalMs(), 1000);

    // 29 ticks stay under the limit; in Slow mode a chunk then arrives and resets the count, so 29
    // more ticks still leave the transfer running.
    ticker->tick(29);
    QVERIFY(h.window->transferRunning());
    if (mode == Mode::Slow) {
        const int before = h.bar()->value();
        h.server.sendMore();
        QTRY_VERIFY_WITH_TIMEOUT(h.bar()->value() > before, 30000);
        ticker->tick(29);
        QVERIFY(h.window->transferRunning());
    }
    h.fakes.messageBoxes->expect(QStringLiteral("Error - Internet error"), MsgAnswer::Ok);
    // The 30th tick since the last byte ends the transfer with a No answer status and a two-line
    // message, in both modes.
    ticker->tick(1);
    QVERIFY(!h.window->transferRunning());
    QCOMPARE(h.fakes.messageBoxes->answered().size(), 1);
    QCOMPARE(h.fakes.messageBoxes->answered().first().request.text,
             QStringLiteral("The server stopped answering: nothing came for 30 seconds.\r\n"
                            "Check the internet connection, then press Again."));
    QCOMPARE(h.status(), QStringLiteral("Error......No answer!"));
    QVERIFY(!h.button("cmdAgain")->isHidden());
    QCOMPARE(folderEntries(h.home.path()), QStringList{});

    h.fakes.messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
    h.window->close();
}

// The notice's size is rounded up to whole KB as (size + 1023) / 1024, so 1025 bytes reads as 2 KB
// and 1024 bytes as 1 KB.
void tst_FrmDownload::answerThatIsNoBookletSaysWhatCame_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("web page") << Mode::Html << QByteArray()
                              << QStringLiteral("The server sent a web page instead of the booklet.");
    QTest::newRow("empty") << Mode::Normal << QByteArray()
                           << QStringLiteral("The server sent an empty file instead of the booklet.");
    // A body that does not start like a PDF, sent without a length, tests the not-a-PDF check on
    // its own.
    QTest::newRow("junk") << Mode::NoLength << QByteArray("GIF89a and so on")
                          << QStringLiteral("The server sent a file that is not a PDF document.");
    // A good PDF of three pages that says the booklet has moved: the hint would call it
    // corrupted and delete it, so it is not kept in the first place.
    QTest::newRow("notice that the booklet has moved") << Mode::Normal << movedNotice()
                                                        << QStringLiteral("The server sent a PDF document of %1 KB, "
                                                                          "too short to be the booklet (perhaps a notice "
                                                                          "that the booklet has moved).")
                                                               .arg((movedNotice().size() + 1023) / 1024);
}

// What came back is named, and the booklet already there stays as it was.
void tst_FrmDownload::answerThatIsNoBookletSaysWhatCame()
{
    QFETCH(Mode, mode);
    QFETCH(QByteArray, body);
    QFETCH(QString, firstLine);
    DownloadHarness h;
    // A whole booklet from the fixture is written first, so a rejected answer can be shown to
    // leave it unchanged.
    const QByteArray old = wholeBooklet(4);
    h.home.write(BookletFile::FileName, old);
    h.server.mode = mode;
    h.server.body = body;
    h.fakes.messageBoxes->expect(QStringLiteral("Error - Not the booklet"), MsgAnswer::Ok);
    h.window->show();
    QTRY_COMPARE_WITH_TIMEOUT(h.fakes.messageBoxes->answered().size(), 1, 30000);
    // The message names what came, says the booklet was not changed, and ends with the configured
    // address.
    QCOMPARE(h.fakes.messageBoxes->answered().first().request.text,
             firstLine + QStringLiteral("\r\nThe booklet on this computer was not changed.\r\nReference: ")
                 + h.settings.pdfURL);
    QCOMPARE(h.status(), QStringLiteral("Error.....Not the booklet!"));
    QVERIFY(!h.button("cmdAgain")->isHidden());
    QVERIFY(!h.window->completed());
    QFile file(h.target());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(folderEntries(h.home.path()), QStringList{BookletFile::FileName});

    h.fakes.messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
    h.window->close();
}

// Runs only where SmallDisk can mount; the home is moved onto it and a 500,000-byte old booklet is
// written before the download.
void tst_FrmDownload::fullDiskSaysSoAndKeepsTheOldBooklet()
{
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP("no right to mount a small disk here");
    DownloadHarness h;
    h.settings.home_path = disk.path();
    const QByteArray old = LoopbackHttpServer::bodyOfSize(500000);
    {
        QFile file(h.target());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), qint64(old.size()));
    }
    // The disk runs out within the last kilobyte of the new booklet.
    h.server.body = LoopbackHttpServer::bodyOfSize(disk.available() + 700);
    h.fakes.messageBoxes->expect(QStringLiteral("Error - Disk full"), MsgAnswer::Ok);
    h.window->show();
    QTRY_COMPARE_WITH_TIMEOUT(h.fakes.messageBoxes->answered().size(), 1, 30000);
    // The space asked for is the size the server announced, not a fixed guess.
    const qint64 announcedMb = (h.server.body.size() + 512 * 1024) / (1024 * 1024);
    // A 5,000,000-byte figure would round to 5, since 5,524,288 / 1,048,576 is under 6, so a
    // figure above 5 can only come from the announced length.
    QVERIFY(announcedMb > 5);
    QCOMPARE(h.fakes.messageBoxes->answered().first().request.text,
             QStringLiteral("The disk is full: the booklet could not be saved.\r\n"
                            "The booklet on this computer was not changed.\r\n"
                            "Free some space on the disk (the booklet needs about %1 MB), then press Again.")
                 .arg(announcedMb));
    // A full disk leaves the old booklet whole and no partial file beside it.
    QCOMPARE(h.status(), QStringLiteral("Error.....Disk full!"));
    QVERIFY(!h.window->completed());
    QFile file(h.target());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(folderEntries(disk.path()), QStringList{BookletFile::FileName});

    h.fakes.messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
    h.window->close();
}

TARVELO_TEST_MAIN(tst_FrmDownload)
#include "tst_frmdownload.moc"
