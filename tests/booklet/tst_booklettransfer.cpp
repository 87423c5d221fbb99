#include "booklet/BookletFile.h"
#include "booklet/BookletTransfer.h"
#include "LoopbackHttpServer.h"
#include "support/CoreTestMain.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>

using namespace testsupport;
using Outcome = BookletTransfer::Outcome;
using Mode = LoopbackHttpServer::Mode;

Q_DECLARE_METATYPE(LoopbackHttpServer::Mode)

namespace {

QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_BookletTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<BookletTransfer::Outcome>(); }

    void outcomeOfEachServer_data();
    void outcomeOfEachServer();
    void stopDuringTransferKeepsNothing();
    void sizeOnlyGrowsAsChunksArrive();
    void targetThatCannotBeWrittenFailsAtOnce_data();
    void targetThatCannotBeWrittenFailsAtOnce();
    void addressesOtherThanHttpAreConnectionErrors();
};

void tst_BookletTransfer::outcomeOfEachServer_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<qint64>("bodySize");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<Outcome>("expected");

    QTest::newRow("normal") << Mode::Normal << qint64(300000) << false << Outcome::Completed;
    QTest::newRow("over 5,000,000 bytes") << Mode::Normal << qint64(5200000) << false << Outcome::Completed;
    QTest::newRow("no length") << Mode::NoLength << qint64(400000) << false << Outcome::Completed;
    QTest::newRow("404") << Mode::NotFound << qint64(0) << false << Outcome::ConnectionError;
    QTest::newRow("500") << Mode::ServerError << qint64(0) << false << Outcome::ConnectionError;
    QTest::newRow("redirect loop") << Mode::RedirectLoop << qint64(0) << false << Outcome::ConnectionError;
    QTest::newRow("reset midway") << Mode::ResetMidway << qint64(2000000) << false << Outcome::ConnectionError;
    QTest::newRow("connection refused") << Mode::Normal << qint64(0) << true << Outcome::ConnectionError;
}

// Every server answer against both a home without a booklet and one holding an old
// booklet: a completed transfer replaces it, anything else leaves it as it was, and no
// partial file stays behind either way.
void tst_BookletTransfer::outcomeOfEachServer()
{
    QFETCH(Mode, mode);
    QFETCH(qint64, bodySize);
    QFETCH(bool, refused);
    QFETCH(Outcome, expected);

    for (const bool oldBooklet : {false, true}) {
        LoopbackHttpServer server;
        QVERIFY(server.isListening());
        server.mode = mode;
        server.body = LoopbackHttpServer::bodyOfSize(bodySize);
        TempHome home;
        const QString target = BookletFile::bookletPath(home.path());
        const QByteArray old("%PDF-1.4 an older booklet");
        if (oldBooklet)
            home.write(BookletFile::FileName, old);

        QNetworkAccessManager manager;
        BookletTransfer transfer;
        QSignalSpy finished(&transfer, &BookletTransfer::finished);
        QSignalSpy sizes(&transfer, &BookletTransfer::sizeKnown);
        QVERIFY(transfer.start(&manager, refused ? LoopbackHttpServer::refusingUrl() : server.url(), target));
        QVERIFY(transfer.isRunning());
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<Outcome>(), expected);
        QVERIFY(!transfer.isRunning());

        if (expected == Outcome::Completed) {
            QCOMPARE(readAll(target), server.body);
            QCOMPARE(transfer.bytesReceived(), bodySize);
            // Where the server gave the length, it was reported; without one, nothing was guessed.
            QCOMPARE(sizes.size(), mode == Mode::NoLength ? 0 : 1);
        } else if (oldBooklet) {
            QCOMPARE(readAll(target), old);
        } else {
            QVERIFY(!QFile::exists(target));
        }
        QCOMPARE(folderEntries(home.path()),
                 (expected == Outcome::Completed || oldBooklet) ? QStringList{BookletFile::FileName} : QStringList{});
        for (const QHostAddress& peer : server.peers)
            QVERIFY(peer.isLoopback());
        QTest::qWait(0); // let the aborted replies go
    }
}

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
    QVERIFY(chunks.wait(30000));
    // The bytes so far are kept apart from the booklet, which stays as it was.
    QCOMPARE(folderEntries(home.path()), QStringList{BookletFile::FileName});
    QCOMPARE(readAll(target), old);

    transfer.stop();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<Outcome>(), Outcome::Stopped);
    QCOMPARE(folderEntries(home.path()), QStringList{BookletFile::FileName});
    QCOMPARE(readAll(target), old);
    // More data from the server changes nothing any more.
    server.sendMore();
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    // A second stop is harmless.
    transfer.stop();
    QCOMPARE(finished.size(), 1);
}

void tst_BookletTransfer::sizeOnlyGrowsAsChunksArrive()
{
    LoopbackHttpServer server;
    server.mode = Mode::Slow;
    server.slowChunk = 100000;
    server.body = LoopbackHttpServer::bodyOfSize(350000);
    TempHome home;
    QNetworkAccessManager manager;
    BookletTransfer transfer;
    QSignalSpy finished(&transfer, &BookletTransfer::finished);
    QSignalSpy chunks(&transfer, &BookletTransfer::chunkWritten);
    QVERIFY(transfer.start(&manager, server.url(), BookletFile::bookletPath(home.path())));
    QTRY_COMPARE_WITH_TIMEOUT(transfer.bytesReceived(), qint64(100000), 30000);
    QCOMPARE(transfer.expectedSize(), qint64(350000));
    QVERIFY(finished.isEmpty());
    for (int round = 0; round < 10 && finished.isEmpty(); ++round) {
        const qint64 before = transfer.bytesReceived();
        server.sendMore();
        QTRY_VERIFY_WITH_TIMEOUT(transfer.bytesReceived() > before || !finished.isEmpty(), 30000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().first().value<Outcome>(), Outcome::Completed);
    qint64 total = 0;
    for (const QList<QVariant>& chunk : chunks) {
        total += chunk.at(0).toLongLong();
        QCOMPARE(chunk.at(1).toLongLong(), total);
    }
    QCOMPARE(total, qint64(350000));
}

void tst_BookletTransfer::targetThatCannotBeWrittenFailsAtOnce_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("folder in the booklet's place") << QStringLiteral("folder");
    QTest::newRow("home folder missing") << QStringLiteral("no home");
}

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
    QVERIFY(!transfer.start(&manager, server.url(), target));
    QVERIFY(!transfer.isRunning());
    QTest::qWait(20);
    QVERIFY(finished.isEmpty());
    QCOMPARE(server.requests, 0);
    if (situation == QLatin1String("folder")) {
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(folderEntries(home.path()), QStringList{BookletFile::FileName});
    }
}

void tst_BookletTransfer::addressesOtherThanHttpAreConnectionErrors()
{
    TempHome home;
    const QString local = home.write(QStringLiteral("elsewhere.pdf"), "%PDF-1.4 local");
    QNetworkAccessManager manager;
    for (const QUrl& url : {QUrl::fromLocalFile(local), QUrl(QStringLiteral("not an address")), QUrl()}) {
        BookletTransfer transfer;
        QSignalSpy finished(&transfer, &BookletTransfer::finished);
        QVERIFY(transfer.start(&manager, url, BookletFile::bookletPath(home.path())));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().value<Outcome>(), Outcome::ConnectionError);
        QVERIFY(!QFile::exists(BookletFile::bookletPath(home.path())));
    }
    QCOMPARE(folderEntries(home.path()), QStringList{QStringLiteral("elsewhere.pdf")});
}

TARVELO_CORE_TEST_MAIN(tst_BookletTransfer)
#include "tst_booklettransfer.moc"
