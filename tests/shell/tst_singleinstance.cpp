#include "core/BeforeProgramEnd.h"
#include "shell/SingleInstance.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QWidget>

#include <atomic>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

/// A private folder for the copies of one test to meet in.
struct MeetingPlace {
    TempHome base;
    QString folder = base.filePath(QStringLiteral("run"));
};

mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void theFirstCopyRunsAndAnswersLaterOnes()
    {
        MeetingPlace place;
        SingleInstance running(place.folder);
        QCOMPARE(running.claim(), SingleInstance::Claim::RunHere);
        QVERIFY(running.isListening());
        // The folder is made private to the user.
        QCOMPARE(modeOf(place.folder) & 0777, mode_t(0700));
        QSignalSpy requests(&running, &SingleInstance::comeForwardRequested);

        // A later copy runs in another process; here the running copy needs its events
        // to answer, so the later one asks from a helper thread.
        for (int i = 1; i <= 2; ++i) {
            std::atomic<SingleInstance::Claim> claim{SingleInstance::Claim::RunHere};
            std::unique_ptr<QThread> later(QThread::create([&] {
                SingleInstance copy(place.folder);
                claim = copy.claim(20000);
            }));
            later->start();
            QTRY_COMPARE(requests.count(), i);
            QTRY_VERIFY(later->isFinished());
            QCOMPARE(claim.load(), SingleInstance::Claim::OtherCameForward);
        }
    }

    void aCopyThatNeverAnswersIsLeftAloneAfterAShortWait()
    {
        MeetingPlace place;
        QVERIFY(SingleInstance::preparePrivateFolder(place.folder));
        // A live process holds the lock and accepts on the socket, but says nothing.
        QLockFile held(place.folder + QStringLiteral("/tarvelo2.lock"));
        QVERIFY(held.tryLock(0));
        QLocalServer silent;
        QVERIFY(silent.listen(place.folder + QStringLiteral("/tarvelo2.socket")));

        SingleInstance copy(place.folder);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(copy.claim(300), SingleInstance::Claim::RunHere);
        QVERIFY(waited.elapsed() < 10000);
        QVERIFY(!copy.isListening());
        // What the other copy owns stays as it is.
        QVERIFY(QFile::exists(place.folder + QStringLiteral("/tarvelo2.socket")));
        QVERIFY(silent.isListening());
    }

    void aLockAndSocketLeftByACrashAreTakenOver()
    {
        MeetingPlace place;
        QVERIFY(SingleInstance::preparePrivateFolder(place.folder));
        // A lock of a process that is gone, and a plain file where the socket was.
        {
            QFile lock(place.folder + QStringLiteral("/tarvelo2.lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("2147483000\nTarvelo2\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        QFile(place.folder + QStringLiteral("/tarvelo2.socket")).open(QIODevice::WriteOnly);

        SingleInstance fresh(place.folder);
        QCOMPARE(fresh.claim(300), SingleInstance::Claim::RunHere);
        QVERIFY(fresh.isListening());
    }

    void whatNamesNoLiveCopyIsTakenOver_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("empty lock file") << "empty";
        QTest::newRow("foreign lock file") << "foreign";
        QTest::newRow("lock of another computer") << "other host";
        QTest::newRow("folder in the lock's place") << "lock folder";
        QTest::newRow("folder in the socket's place") << "socket folder";
    }

    void whatNamesNoLiveCopyIsTakenOver()
    {
        QFETCH(QString, what);
        MeetingPlace place;
        QVERIFY(SingleInstance::preparePrivateFolder(place.folder));
        const QString lock = place.folder + QStringLiteral("/tarvelo2.lock");
        const QString socket = place.folder + QStringLiteral("/tarvelo2.socket");
        if (what == QLatin1String("empty") || what == QLatin1String("foreign") || what == QLatin1String("other host")) {
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (what == QLatin1String("foreign"))
                file.write("not a lock of ours\n");
            // A live process id, as a copy on another computer may have: only the name differs.
            if (what == QLatin1String("other host"))
                file.write(QByteArray::number(qint64(::getpid())) + "\nTarvelo2\nanother-computer.example\n");
        } else if (what == QLatin1String("lock folder")) {
            QVERIFY(QDir().mkpath(lock + QStringLiteral("/inside")));
        } else {
            QVERIFY(QDir().mkpath(socket + QStringLiteral("/inside")));
        }

        // The first copy takes the place over and listens ...
        SingleInstance first(place.folder);
        QCOMPARE(first.claim(300), SingleInstance::Claim::RunHere);
        QVERIFY(first.isListening());

        // ... so the one-copy check works again for the next.
        QSignalSpy asked(&first, &SingleInstance::comeForwardRequested);
        std::atomic<SingleInstance::Claim> claim{SingleInstance::Claim::RunHere};
        std::unique_ptr<QThread> later(QThread::create([&] {
            SingleInstance copy(place.folder);
            claim = copy.claim(20000);
        }));
        later->start();
        QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(later->isFinished(), 20000);
        QCOMPARE(claim.load(), SingleInstance::Claim::OtherCameForward);
    }

    // The program's own end skips the destructor; the lock and the socket go all the same,
    // so the next start finds nothing in its way.
    void theProgramEndGivesUpTheLockAndTheSocket()
    {
        MeetingPlace place;
        SingleInstance running(place.folder);
        QCOMPARE(running.claim(), SingleInstance::Claim::RunHere);
        QVERIFY(QFile::exists(running.lockPath()));
        QVERIFY(QFile::exists(running.socketPath()));

        BeforeProgramEnd::runAll();
        QVERIFY(!QFile::exists(running.lockPath()));
        QVERIFY(!QFile::exists(running.socketPath()));
        QVERIFY(!running.isListening());

        SingleInstance next(place.folder);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(next.claim(20000), SingleInstance::Claim::RunHere);
        QVERIFY(next.isListening());
        // Nothing was left to wait for.
        QVERIFY(waited.elapsed() < 10000);
    }

    void twoCopiesStartingAtOnceLeaveExactlyOneRunning()
    {
        MeetingPlace place;
        // Each copy claims from its own thread at the same moment; whichever takes the
        // lock listens, and the other must reach it.
        for (int round = 0; round < 10; ++round) {
            const QString folder = place.folder + QString::number(round);
            std::atomic<int> cameForward{0};
            std::atomic<int> listening{0};
            std::atomic<int> ready{0};
            std::atomic<bool> stop{false};
            auto start = [&] {
                SingleInstance copy(folder);
                ++ready;
                while (ready.load() < 2) {
                }
                if (copy.claim(20000) == SingleInstance::Claim::OtherCameForward)
                    ++cameForward;
                if (copy.isListening()) {
                    ++listening;
                    // Keep running, and answering, until the round is over.
                    QEventLoop events;
                    while (!stop.load())
                        events.processEvents(QEventLoop::AllEvents, 10);
                }
            };
            std::unique_ptr<QThread> first(QThread::create(start));
            std::unique_ptr<QThread> second(QThread::create(start));
            first->start();
            second->start();
            // The copy that lost the race returns once it has been answered.
            QTRY_COMPARE_WITH_TIMEOUT(cameForward.load(), 1, 30000);
            stop = true;
            QVERIFY(first->wait(30000));
            QVERIFY(second->wait(30000));
            QCOMPARE(listening.load(), 1);
            QCOMPARE(cameForward.load(), 1);
        }
    }

    void onlyAFolderPrivateToTheUserIsUsed()
    {
        TempHome base;
        // Made with mode 0700 when missing.
        const QString fresh = base.filePath(QStringLiteral("fresh"));
        QVERIFY(SingleInstance::preparePrivateFolder(fresh));
        QCOMPARE(modeOf(fresh) & 0777, mode_t(0700));

        // A folder others may enter is not trusted, and not changed.
        const QString open = base.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        QFile::setPermissions(open, QFileDevice::Permissions(0x7755));
        QVERIFY(!SingleInstance::preparePrivateFolder(open));
        QVERIFY((modeOf(open) & 0777) != 0700);

        // Nor a link to a folder, nor a file.
        const QString link = base.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(fresh, link));
        QVERIFY(!SingleInstance::preparePrivateFolder(link));
        const QString file = base.write(QStringLiteral("file"), "x");
        QVERIFY(!SingleInstance::preparePrivateFolder(file));
        QVERIFY(QFileInfo(file).isFile());

        // A copy given such a place runs without listening there.
        SingleInstance copy(open);
        QCOMPARE(copy.claim(100), SingleInstance::Claim::RunHere);
        QVERIFY(!copy.isListening());
        QVERIFY(QDir(open).isEmpty());
    }

    void theDefaultFolderIsPrivate()
    {
        TempHome runtime;
        {
            ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().toUtf8());
            QCOMPARE(SingleInstance::defaultFolder(), runtime.filePath(QStringLiteral("tarvelo2")));
        }
        // Without a runtime folder: one of the user's own in the temp folder.
        TempHome temp;
        ScopedEnv noRuntime("XDG_RUNTIME_DIR", QByteArray());
        ScopedEnv tmp("TMPDIR", temp.path().toUtf8());
        ScopedEnv home("HOME", temp.filePath(QStringLiteral("home")).toUtf8());
        const QString expected = temp.filePath(QStringLiteral("tarvelo2-%1").arg(::getuid()));
        QCOMPARE(SingleInstance::defaultFolder(), expected);
        QCOMPARE(modeOf(expected) & 0777, mode_t(0700));

        // Somebody else's (here: one others may enter) is passed over, not used or removed.
        QFile::setPermissions(expected, QFileDevice::Permissions(0x7777));
        const QString chosen = SingleInstance::defaultFolder();
        QVERIFY(chosen != expected);
        QVERIFY(QFileInfo(expected).isDir());
        QVERIFY(chosen.isEmpty() || SingleInstance::preparePrivateFolder(chosen));
    }

    void otherTalkIsIgnored()
    {
        MeetingPlace place;
        SingleInstance running(place.folder);
        QCOMPARE(running.claim(), SingleInstance::Claim::RunHere);
        QSignalSpy requests(&running, &SingleInstance::comeForwardRequested);
        QLocalSocket stranger;
        stranger.connectToServer(running.socketPath());
        QVERIFY(stranger.waitForConnected(1000));
        stranger.write(QByteArray(100, 'x') + '\n');
        QVERIFY(stranger.waitForBytesWritten(1000));
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(requests.count(), 0);
    }

    void theGivenWindowIsRestoredAndRaised()
    {
        QVERIFY(!bringWindowForward(nullptr));
        QWidget hidden;
        QVERIFY(!bringWindowForward(&hidden));
        QWidget window;
        window.setObjectName(QStringLiteral("modeWindow"));
        window.showMinimized();
        QVERIFY(bringWindowForward(&window));
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
        QVERIFY(!hidden.isVisible());
        window.close();
        QVERIFY(!bringVisibleWindowForward());
    }
};

TARVELO_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
