/*
 * Drives BookletTransfer against a LoopbackHttpServer, whose mode picks how it answers, inside a
 * TempHome or a SmallDisk. Each test starts a transfer with start(manager, url, target) and waits
 * on a QSignalSpy for finished. It then checks the Outcome that finished carried, the problem text
 * or connectionProblem, and what is left on disk. The rule checked throughout is that only a
 * Completed outcome changes the target. Every other outcome leaves an older booklet byte for byte
 * and leaves no other entry in the folder, not even a hidden one.
 */
#include "booklet/BookletFile.h"
#include "booklet/BookletTransfer.h"
#include "LoopbackHttpServer.h"
#include "SmallDisk.h"
#include "support/CoreTestMain.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>

using namespace testsupport;
using Outcome = BookletTransfer::Outcome;
using Mode = LoopbackHttpServer::Mode;

// Lets Mode values travel in QTest data columns, which hold each cell as a QVariant.
Q_DECLARE_METATYPE(LoopbackHttpServer::Mode)
using Problem = BookletTransfer::ConnectionProblem;

namespace {

// Lists every entry, hidden and system ones too, leaving out only . and .., so a partial or
// temporary file left anywhere in the folder shows up and fails the exact-list comparisons below.
QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A file that is missing or cannot be opened reads as an empty array, so a comparison against a
// real body still fails in that case.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_BookletTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Registering both enum types lets QSignalSpy record the arguments of finished and lets
        // value<Outcome>() read them back from the recorded QVariants.
        qRegisterMetaType<BookletTransfer::Outcome>();
        qRegisterMetaType<BookletTransfer::ConnectionProblem>();
    }

    void outcomeOfEachServer_data();
    void outcomeOfEachServer();
    void stopDuringTransferKeepsNothing();
    void sizeOnlyGrowsAsChunksArrive();
    void targetThatCannotBeWrittenFailsAtOnce_data();
    void targetThatCannotBeWrittenFailsAtOnce();
    void addressesOtherThanHttpAreConnectionErrors();
    void redirectChainsAreFollowedOneRequestAHop_data();
    void redirectChainsAreFollowedOneRequestAHop();
    void connectionErrorsSayWhatHappened_data();
    void connectionErrorsSayWhatHappened();
    void fullDiskKeepsTheOldBooklet_data();
    void fullDiskKeepsTheOldBooklet();
};

// Each row gives the server's mode and body, whether to aim at an address where nothing listens,
// the outcome expected and a piece of text the problem message must contain.
void tst_BookletTransfer::outcomeOfEachServer_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<Outcome>("expected");
    QTest::addColumn<QString>("problem");

    // pdf(n) builds an n-byte body; SmallestWholeBooklet is the least size accepted as the
    // booklet, so rows one byte under it, or far under it, test the size rule from both sides.
    const auto pdf = &LoopbackHttpServer::bodyOfSize;
    const qint64 whole = BookletFile::SmallestWholeBooklet;
    QTest::newRow("normal") << Mode::Normal << pdf(whole) << false << Outcome::Completed << QString();
    QTest::newRow("over 5,000,000 bytes") << Mode::Normal << pdf(5200000) << false << Outcome::Completed << QString();
    QTest::newRow("no length") << Mode::NoLength << pdf(whole + 4000) << false << Outcome::Completed << QString();
    QTest::newRow("404") << Mode::NotFound << QByteArray() << false << Outcome::ConnectionError << QString();
    QTest::newRow("500") << Mode::ServerError << QByteArray() << false << Outcome::ConnectionError << QString();
    QTest::newRow("redirect loop") << Mode::RedirectLoop << QByteArray() << false << Outcome::ConnectionError
                                   << QString();
    QTest::newRow("reset midway") << Mode::ResetMidway << pdf(2000000) << false << Outcome::ConnectionError
                                  << QString();
    QTest::newRow("connection refused") << Mode::Normal << QByteArray() << true << Outcome::ConnectionError
                                        << QString();
    // A moved booklet is fetched from its new place; a move off the web is not followed.
    QTest::newRow("redirect") << Mode::Redirect << pdf(whole) << false << Outcome::Completed << QString();
    QTest::newRow("redirect to ftp") << Mode::RedirectToFtp << pdf(whole) << false << Outcome::ConnectionError
                                     << QString();
    // A packed answer is stored unpacked.
    QTest::newRow("gzip") << Mode::Gzip << pdf(whole + 600) << false << Outcome::Completed << QString();
    // Answers that are no booklet leave the old one alone and say what they were.
    QTest::newRow("web page") << Mode::Html << QByteArray() << false << Outcome::NotABooklet
                              << QStringLiteral("web page");
    QTest::newRow("empty") << Mode::Normal << QByteArray() << false << Outcome::NotABooklet
                           << QStringLiteral("empty file");
    QTest::newRow("junk") << Mode::Normal << pdf(900) << false << Outcome::NotABooklet
                          << QStringLiteral("not a PDF");
    QTest::newRow("zeros without a length") << Mode::EndlessZeros << QByteArray() << false << Outcome::NotABooklet
                                            << QStringLiteral("not a PDF");
    // HugeLength announces a length far larger than the 300000 bytes actually sent, and the
    // problem text must name the announced size in MB.
    QTest::newRow("300 MB announced") << Mode::HugeLength << pdf(300000) << false << Outcome::NotABooklet
                                      << QStringLiteral("300 MB");
    // The body starts with a PDF header followed by 900 bytes of filler, padded with spaces to
    // exactly SmallestWholeBooklet, so it passes the size check and fails only when it is opened.
    QTest::newRow("PDF that does not open") << Mode::Normal << QByteArray("%PDF-1.4\n" + pdf(900)).leftJustified(whole, ' ')
                                            << false << Outcome::NotABooklet << QStringLiteral("cannot be opened");
    // A small PDF that opens well (a notice that the booklet has moved) is one the hint
    // would delete as damaged: it never takes the booklet's place.
    QTest::newRow("short PDF that opens") << Mode::Normal << pdf(300000) << false << Outcome::NotABooklet
                                          << QStringLiteral("too short to be the booklet");
    // SmallestWholeBooklet - 1 bytes is the largest size still rejected, marking the exact edge of
    // the size rule.
    QTest::newRow("one byte short") << Mode::Normal << pdf(whole - 1) << false << Outcome::NotABooklet
                                    << QStringLiteral("too short");
}

// Every server answer against both a home without a booklet and one holding an old
// booklet: a completed transfer replaces it, anything else leaves it as it was, and no
// partial file stays behind either way.
void tst_BookletTransfer::outcomeOfEachServer()
{
    QFETCH(Mode, mode);
    QFETCH(QByteArray, body);
    QFETCH(bool, refused);
    QFETCH(Outcome, expected);
    QFETCH(QString, problem);

    // Each row runs twice, first into an empty home and then over an existing booklet 77 bytes
    // longer than the smallest whole one, so a replaced file always differs from the old one.
    for (const bool oldBooklet : {false, true}) {
        LoopbackHttpServer server;
        QVERIFY(server.isListening());
        server.mode = mode;
        server.body = body;
        TempHome home;
        const QString target = BookletFile::bookletPath(home.path());
        const QByteArray old = LoopbackHttpServer::bodyOfSize(BookletFile::SmallestWholeBooklet + 77);
        if (oldBooklet)
            home.write(BookletFile::FileName, old);

        QNetworkAccessManager manager;
        BookletTransfer transfer;
        QSignalSpy finished(&transfer, &BookletTransfer::finished);
        QSignalSpy sizes(&transfer, &BookletTransfer::sizeKnown);
        // start returns true for any address it agrees to try, even one where nothing listens;
        // failures of that kind arrive later through finished.
        QVERIFY(transfer.start(&manager, refused ? LoopbackHttpServer::refusingUrl() : server.url(), target));
        QVERIFY(transfer.isRunning());
        // finished must come exactly once, and isRunning must already be false by the time it has.
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<Outcome>(), expected);
        QVERIFY(!transfer.isRunning());
        // The problem text is filled in only for NotABooklet; the next check requires every other
        // outcome to leave it empty.
        QVERIFY2(transfer.problem().contains(problem), qPrintable(transfer.problem()));
        QCOMPARE(transfer.problem().isEmpty(), expected != Outcome::NotABooklet);

        if (expected == Outcome::Completed) {
            // For the gzip row the stored file and bytesReceived are both the unpacked body, not
            // the packed length sent over the wire.
            QCOMPARE(readAll(target), server.body);
            QCOMPARE(transfer.bytesReceived(), qint64(body.size()));
            // Where the server gave the file's length, it was reported; without one (or with
            // only the packed length), nothing was guessed.
            if (mode == Mode::Redirect) {
                // Qt 6.4 sometimes keeps the redirect's own headers on the reply, so the
                // length of the file at the new address may stay unknown; a length that
                // is reported is the file's, never the redirect's 0.
                QVERIFY(sizes.size() <= 1);
                if (!sizes.isEmpty())
                    QCOMPARE(sizes.first().first().toLongLong(), qint64(body.size()));
            } else {
                // sizeKnown fires once when the server sends a length, and not at all for NoLength
                // or Gzip, where only the packed length was given.
                QCOMPARE(sizes.size(), (mode == Mode::NoLength || mode == Mode::Gzip) ? 0 : 1);
            }
        } else if (oldBooklet) {
            QCOMPARE(readAll(target), old);
        } else {
            QVERIFY(!QFile::exists(target));
        }
        // The folder holds exactly the booklet file or nothing, so no partial download stays
        // beside it.
        QCOMPARE(folderEntries(home.path()),
                 (expected == Outcome::Completed || oldBooklet) ? QStringList{BookletFile::FileName} : QStringList{});
        // Each connection's remote address must be loopback, so no row reached beyond this
        // machine.
        for (const QHostAddress& peer : server.peers)
            QVERIFY(peer.isLoopback());
        // Let the aborted replies go before the next row's server takes the port.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A slow server lets the test stop after the first chunk is written, then check that neither the
// stop nor late data touch the old booklet.
void tst_BookletTransfer::stopDuringTransferKeepsNothing()
{
    LoopbackHttpServer server;
    server.mode = Mode::Slow;
    server.body = LoopbackHttpServer::bodyOfSize(1000000);
    TempHome home;
    const QByteArray old("%PDF-1.4 an older booklet");
    home.write(BookletFile::FileName, old);
    const QString target = BookletFile::bookletPath(home.path());

    QNetworkAccessManager manager;
    BookletTransfer transfer;
    QSignalSpy finished(&transfer, &BookletTransfer::finished);
    QSignalSpy chunks(&transfer, &BookletTransfer::chunkWritten);
    QVERIFY(transfer.start(&manager, server.url(), target));
    // chunkWritten proves bytes have arrived and been written somewhere before the stop is tried.
    QVERIFY(chunks.wait(30000));
    // The bytes so far are kept apart from the booklet, which stays as it was.
    QCOMPARE(folderEntries(home.path()), QStringList{BookletFile::FileName});
    QCOMPARE(readAll(target), old);

    // stop emits finished with Stopped before it returns, since the count is checked without any
    // waiting.
    transfer.stop();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<Outcome>(), Outcome::Stopped);
    QCOMPARE(folderEntries(home.path()), QStringList{BookletFile::FileName});
    QCOMPARE(readAll(target), old);
    // More data from the server changes nothing any more.
    server.sendMore();
    // Waits until the server has closed its slow connections, so any effect of the extra data
    // would already have reached the transfer.
    QTRY_COMPARE_WITH_TIMEOUT(server.openSlowConnections(), 0, 30000);
    QCOMPARE(finished.size(), 1);
    // A second stop is harmless.
    transfer.stop();
    QCOMPARE(finished.size(), 1);
}

// The server sends a first chunk of 1,000,000 bytes and one more per sendMore, so the received
// size can be watched rising step by step up to SmallestWholeBooklet + 50000 bytes.
void tst_BookletTransfer::sizeOnlyGrowsAsChunksArrive()
{
    LoopbackHttpServer server;
    server.mode = Mode::Slow;
    server.slowChunk = 1000000;
    server.body = LoopbackHttpServer::bodyOfSize(BookletFile::SmallestWholeBooklet + 50000);
    TempHome home;
    QNetworkAccessManager manager;
    BookletTransfer transfer;
    QSignalSpy finished(&transfer, &BookletTransfer::finished);
    QSignalSpy chunks(&transfer, &BookletTransfer::chunkWritten);
    QVERIFY(transfer.start(&manager, server.url(), BookletFile::bookletPath(home.path())));
    // bytesReceived stops at exactly the first chunk while the server waits, and expectedSize
    // already holds the announced full length.
    QTRY_COMPARE_WITH_TIMEOUT(transfer.bytesReceived(), server.slowChunk, 30000);
    QCOMPARE(transfer.expectedSize(), qint64(server.body.size()));
    QVERIFY(finished.isEmpty());
    // Each round releases one more chunk and waits for growth or for the end; the cap of 20 rounds
    // keeps a stalled transfer from looping forever.
    for (int round = 0; round < 20 && finished.isEmpty(); ++round) {
        const qint64 before = transfer.bytesReceived();
        server.sendMore();
        QTRY_VERIFY_WITH_TIMEOUT(transfer.bytesReceived() > before || !finished.isEmpty(), 30000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().first().value<Outcome>(), Outcome::Completed);
    qint64 total = 0;
    // Each chunkWritten carries the chunk's size and the running total; chunks of 1,000,000 then
    // 300,000 bytes must report totals of 1,000,000 then 1,300,000, and the final sum must equal
    // the whole body.
    for (const QList<QVariant>& chunk : chunks) {
        total += chunk.at(0).toLongLong();
        QCOMPARE(chunk.at(1).toLongLong(), total);
    }
    QCOMPARE(total, qint64(server.body.size()));
}

void tst_BookletTransfer::targetThatCannotBeWrittenFailsAtOnce_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("folder in the booklet's place") << QStringLiteral("folder");
    QTest::newRow("home folder missing") << QStringLiteral("no home");
}

// A target that is a folder, or that lies in a home that does not exist, makes start return false
// straight away.
void tst_BookletTransfer::targetThatCannotBeWrittenFailsAtOnce()
{
    QFETCH(QString, situation);
    LoopbackHttpServer server;
    TempHome home;
    QString target = BookletFile::bookletPath(home.path());
    if (situation == QLatin1String("folder"))
        QVERIFY(QDir(home.path()).mkdir(BookletFile::FileName));
    else
        target = BookletFile::bookletPath(home.filePath(QStringLiteral("gone")));

    QNetworkAccessManager manager;
    BookletTransfer transfer;
    QSignalSpy finished(&transfer, &BookletTransfer::finished);
    // A refused start must send no request and leave isRunning false.
    QVERIFY(!transfer.start(&manager, server.url(), target));
    QVERIFY(!transfer.isRunning());
    // A refused start reports nothing later either, not even through a queued signal.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(finished.isEmpty());
    QCOMPARE(server.requests, 0);
    // The folder standing in the booklet's place is left where it was.
    if (situation == QLatin1String("folder")) {
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(folderEntries(home.path()), QStringList{BookletFile::FileName});
    }
}

// A local file, ftp, unparsable and empty address are each accepted by start but end in
// ConnectionError with NotAWebAddress.
void tst_BookletTransfer::addressesOtherThanHttpAreConnectionErrors()
{
    TempHome home;
    const QString local = home.write(QStringLiteral("elsewhere.pdf"), "%PDF-1.4 local");
    QNetworkAccessManager manager;
    for (const QUrl& url : {QUrl::fromLocalFile(local), QUrl(QStringLiteral("ftp://127.0.0.1/booklet.pdf")),
                            QUrl(QStringLiteral("not an address")), QUrl()}) {
        BookletTransfer transfer;
        QSignalSpy finished(&transfer, &BookletTransfer::finished);
        QVERIFY(transfer.start(&manager, url, BookletFile::bookletPath(home.path())));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().value<Outcome>(), Outcome::ConnectionError);
        QCOMPARE(transfer.connectionProblem(), Problem::NotAWebAddress);
        QVERIFY(!QFile::exists(BookletFile::bookletPath(home.path())));
    }
    // After all four addresses the home holds only the local file, which was never copied into the
    // booklet's place.
    QCOMPARE(folderEntries(home.path()), QStringList{QStringLiteral("elsewhere.pdf")});
}

void tst_BookletTransfer::redirectChainsAreFollowedOneRequestAHop_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<Outcome>("expected");
    QTest::newRow("one hop") << 1 << Outcome::Completed;
    QTest::newRow("two hops") << 2 << Outcome::Completed;
    QTest::newRow("three hops") << 3 << Outcome::Completed;
    // MaximumRedirects + 1 hops is one more than the transfer follows, so this row must fail.
    QTest::newRow("more hops than any move needs") << BookletTransfer::MaximumRedirects + 1
                                                   << Outcome::ConnectionError;
}

// A booklet moved more than once (http -> https -> a new path, say) arrives, each address
// on the way asked for exactly once; a chain without end stops with a plain reason.
void tst_BookletTransfer::redirectChainsAreFollowedOneRequestAHop()
{
    QFETCH(int, hops);
    QFETCH(Outcome, expected);
    LoopbackHttpServer server;
    server.mode = Mode::RedirectChain;
    server.body = LoopbackHttpServer::bodyOfSize(BookletFile::SmallestWholeBooklet + 10);
    TempHome home;
    const QString target = BookletFile::bookletPath(home.path());
    QNetworkAccessManager manager;
    BookletTransfer transfer;
    QSignalSpy finished(&transfer, &BookletTransfer::finished);
    // By the paths checked below, /nK is expected to redirect through /n(K-1) down to /n0, which
    // serves the body.
    QVERIFY(transfer.start(&manager, server.url(QStringLiteral("/n%1").arg(hops)), target));
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<Outcome>(), expected);
    if (expected == Outcome::Completed) {
        QCOMPARE(readAll(target), server.body);
        QList<QByteArray> asked;
        // For three hops the expected list is /n3, /n2, /n1, /n0: one request per address and none
        // repeated.
        for (int hop = hops; hop >= 0; --hop)
            asked.append("/n" + QByteArray::number(hop));
        QCOMPARE(server.paths, asked);
    } else {
        QCOMPARE(transfer.connectionProblem(), Problem::TooManyRedirects);
        // The transfer gives up without asking more than MaximumRedirects + 1 addresses, and it
        // writes nothing.
        QVERIFY(server.requests <= BookletTransfer::MaximumRedirects + 1);
        QCOMPARE(folderEntries(home.path()), QStringList{});
    }
}

// Each network failure maps to its own ConnectionProblem; status holds the HTTP code to check, or
// 0 where no code is checked.
void tst_BookletTransfer::connectionErrorsSayWhatHappened_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<int>("status");
    QTest::newRow("nothing listens") << Mode::Normal << true << Problem::CannotConnect << 0;
    QTest::newRow("404") << Mode::NotFound << false << Problem::ServerRefused << 404;
    QTest::newRow("500") << Mode::ServerError << false << Problem::ServerFault << 500;
    QTest::newRow("cut off midway") << Mode::ResetMidway << false << Problem::CutOff << 0;
    QTest::newRow("redirect loop") << Mode::RedirectLoop << false << Problem::TooManyRedirects << 0;
    QTest::newRow("redirect to ftp") << Mode::RedirectToFtp << false << Problem::RedirectedOffTheWeb << 0;
    QTest::newRow("packing that cannot be unpacked") << Mode::BadEncoding << false << Problem::Undecodable << 0;
}

// Each way a download can fail on the network is told apart, at once: none of them waits
// for the silence limit (set far beyond the test's patience here).
void tst_BookletTransfer::connectionErrorsSayWhatHappened()
{
    QFETCH(Mode, mode);
    QFETCH(bool, refused);
    QFETCH(Problem, problem);
    QFETCH(int, status);
    LoopbackHttpServer server;
    server.mode = mode;
    server.body = LoopbackHttpServer::bodyOfSize(BookletFile::SmallestWholeBooklet);
    TempHome home;
    QNetworkAccessManager manager;
    BookletTransfer transfer;
    // The silence watch gets no ticker and a limit of 3600, so a finish inside the 20 s wait can
    // only come from the failure itself.
    transfer.setSilenceWatch(nullptr, 3600);
    QSignalSpy finished(&transfer, &BookletTransfer::finished);
    QVERIFY(transfer.start(&manager, refused ? LoopbackHttpServer::refusingUrl() : server.url(),
                           BookletFile::bookletPath(home.path())));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().value<Outcome>(), Outcome::ConnectionError);
    QCOMPARE(transfer.connectionProblem(), problem);
    // httpStatus is checked only for the 404 and 500 rows.
    if (status != 0)
        QCOMPARE(transfer.httpStatus(), status);
    // No failure leaves any file in the home.
    QCOMPARE(folderEntries(home.path()), QStringList{});
}

void tst_BookletTransfer::fullDiskKeepsTheOldBooklet_data()
{
    // beyondFreeSpace is how far the new body goes past the space left after the old booklet:
    // -8192 leaves 8192 bytes spare, 500 overflows in the last kilobyte, and 600000 overflows well
    // before the end.
    QTest::addColumn<qint64>("beyondFreeSpace");
    QTest::addColumn<Outcome>("expected");
    QTest::newRow("fits") << qint64(-8192) << Outcome::Completed;
    QTest::newRow("runs out in the last kilobyte") << qint64(500) << Outcome::DiskFull;
    QTest::newRow("runs out midway") << qint64(600000) << Outcome::DiskFull;
}

// The new booklet is written beside the old one; when the disk runs out on the way, by
// however little, the transfer says so and the old booklet stays whole.
void tst_BookletTransfer::fullDiskKeepsTheOldBooklet()
{
    QFETCH(qint64, beyondFreeSpace);
    QFETCH(Outcome, expected);
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP("no right to mount a small disk here");
    // The old booklet is written to the small disk first, so disk.available() below measures only
    // the room left beside it.
    const QString target = QDir(disk.path()).filePath(BookletFile::FileName);
    const QByteArray old = LoopbackHttpServer::bodyOfSize(BookletFile::SmallestWholeBooklet);
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), qint64(old.size()));
    }
    LoopbackHttpServer server;
    server.body = LoopbackHttpServer::bodyOfSize(disk.available() + beyondFreeSpace);

    QNetworkAccessManager manager;
    BookletTransfer transfer;
    QSignalSpy finished(&transfer, &BookletTransfer::finished);
    QVERIFY(transfer.start(&manager, server.url(), target));
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().first().value<Outcome>(), expected);
    // Only a completed transfer swaps in the new body; a full disk keeps the old one and leaves no
    // partial file on the disk.
    QCOMPARE(readAll(target), expected == Outcome::Completed ? server.body : old);
    QCOMPARE(folderEntries(disk.path()), QStringList{BookletFile::FileName});
}

TARVELO_CORE_TEST_MAIN(tst_BookletTransfer)
#include "tst_booklettransfer.moc"
