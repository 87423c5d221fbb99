#include "shell/SingleInstance.h"
#include "support/TempHome.h"
#include "support/TestMain.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>
#include <QWidget>

using namespace testsupport;

namespace {
QString uniqueName()
{
    return QStringLiteral("tarvelo2-test-") + QUuid::createUuid().toString(QUuid::Id128);
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void nobodyAnswersWhenNoCopyRuns()
    {
        SingleInstance alone(uniqueName());
        QVERIFY(!alone.askRunningCopyToComeForward(200));
    }

    void aLaterCopyReachesTheRunningOne()
    {
        const QString name = uniqueName();
        SingleInstance running(name);
        QVERIFY(running.listen());
        QSignalSpy requests(&running, &SingleInstance::comeForwardRequested);

        SingleInstance later(name);
        QVERIFY(later.askRunningCopyToComeForward());
        QTRY_COMPARE(requests.count(), 1);
        SingleInstance third(name);
        QVERIFY(third.askRunningCopyToComeForward());
        QTRY_COMPARE(requests.count(), 2);
    }

    void aSocketLeftByACrashIsReplaced()
    {
        TempHome folder;
        const QString path = folder.write(QStringLiteral("stale.socket"), "left behind");
        SingleInstance fresh(path);
        QVERIFY(fresh.listen());
        QSignalSpy requests(&fresh, &SingleInstance::comeForwardRequested);
        SingleInstance later(path);
        QVERIFY(later.askRunningCopyToComeForward());
        QTRY_COMPARE(requests.count(), 1);
    }

    void otherTalkIsIgnored()
    {
        const QString name = uniqueName();
        SingleInstance running(name);
        QVERIFY(running.listen());
        QSignalSpy requests(&running, &SingleInstance::comeForwardRequested);
        QLocalSocket stranger;
        stranger.connectToServer(name);
        QVERIFY(stranger.waitForConnected(1000));
        stranger.write(QByteArray(100, 'x') + '\n');
        QVERIFY(stranger.waitForBytesWritten(1000));
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(requests.count(), 0);
    }

    void theVisibleWindowIsRestoredAndRaised()
    {
        QVERIFY(!bringVisibleWindowForward());
        QWidget hidden;
        hidden.setObjectName(QStringLiteral("hiddenMenu"));
        QWidget window;
        window.setObjectName(QStringLiteral("modeWindow"));
        window.showMinimized();
        QVERIFY(bringVisibleWindowForward());
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
        QVERIFY(window.isVisible());
        QVERIFY(!hidden.isVisible());
        window.close();
    }
};

TARVELO_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
