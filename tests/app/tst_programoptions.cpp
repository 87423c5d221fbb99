#include "shell/SingleInstance.h"
#include "support/TempHome.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

using namespace testsupport;

namespace {

struct Finished {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs the real program and lets this test's events run meanwhile, so a copy claimed
/// here can answer it.
void runProgram(const QStringList& arguments, const QProcessEnvironment& environment, Finished& finished)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARVELO_BINARY), arguments);
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 60000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    finished.exitCode = program.exitCode();
    finished.out = program.readAllStandardOutput();
    finished.err = program.readAllStandardError();
}

/// No display of any kind, and a private folder for the one-copy meeting point.
QProcessEnvironment withoutDisplay(const QString& runtimeFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    return environment;
}

} // namespace

class TestProgramOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("begins");
        QTest::newRow("--version") << "--version" << QByteArray("Tarvelo2 " TARVELO_PROJECT_VERSION "\n");
        QTest::newRow("-v") << "-v" << QByteArray("Tarvelo2 " TARVELO_PROJECT_VERSION "\n");
        QTest::newRow("--help") << "--help" << QByteArray("Usage: tarvelo2 [--help | --version]\n");
        QTest::newRow("-h") << "-h" << QByteArray("Usage: tarvelo2 [--help | --version]\n");
    }

    void answersWithoutADisplay()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, begins);
        TempHome runtime;
        Finished finished;
        runProgram({option}, withoutDisplay(runtime.path()), finished);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(finished.exitCode, 0);
        QVERIFY2(finished.out.startsWith(begins), finished.out.constData());
        if (option.contains(QLatin1Char('v')))
            QCOMPARE(finished.out, begins);
        QVERIFY2(finished.err.isEmpty(), finished.err.constData());
    }

    void answersBesideARunningCopy()
    {
        // A copy is running: --version still answers, and that copy is not disturbed.
        TempHome runtime;
        SingleInstance running(runtime.filePath(QStringLiteral("tarvelo2")));
        QCOMPARE(running.claim(), SingleInstance::Claim::RunHere);
        QSignalSpy forwardRequests(&running, &SingleInstance::comeForwardRequested);
        QProcessEnvironment environment = withoutDisplay(runtime.path());
        // Even where a display is there and the program could have reached its start.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        Finished finished;
        runProgram({QStringLiteral("--version")}, environment, finished);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(finished.exitCode, 0);
        QCOMPARE(finished.out, QByteArray("Tarvelo2 " TARVELO_PROJECT_VERSION "\n"));
        QCOMPARE(forwardRequests.count(), 0);
    }

    void refusesAnArgumentItDoesNotTake()
    {
        TempHome runtime;
        QProcessEnvironment environment = withoutDisplay(runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Qt's own options are still Qt's: -platform is taken by Qt, --bogus is left over.
        Finished finished;
        runProgram({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus")}, environment,
                   finished);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(finished.exitCode, 2);
        QCOMPARE(finished.err, QByteArray("tarvelo2: unknown argument --bogus (see tarvelo2 --help)\n"));
        QVERIFY(finished.out.isEmpty());
    }

    // Without any display an unknown argument is refused with exit code 2, not ended by
    // the window system before it was read.
    void refusesWithoutADisplay()
    {
        TempHome runtime;
        Finished finished;
        runProgram({QStringLiteral("--bogus")}, withoutDisplay(runtime.path()), finished);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(finished.exitCode, 2);
        QCOMPARE(finished.err, QByteArray("tarvelo2: unknown argument --bogus (see tarvelo2 --help)\n"));
    }
};

TARVELO_TEST_MAIN(TestProgramOptions)
#include "tst_programoptions.moc"
