/*
 * Drives StartUp::Main against a temporary home and settings folder, with fake services standing
 * in for the outside world: scripted message-box answers, recorded timer pauses and a recorded
 * exit code instead of a real program end. Each test builds a StartFixture, optionally with a
 * SingleInstance meeting folder, calls Main, and checks which windows are visible, how full the
 * content tables are, the message texts and the exit code. When two copies must talk, one of them
 * runs on a QThread, because the copy that answers needs its own event loop turning. The splash
 * tests call frmSplash::GetFile directly and check its progress text and the loaded tables.
 */
#include "app/Application.h"
#include "content/ContentTables.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "content/ContentLoader.h"
#include "support/ContentFixture.h"
#include "support/Fifo.h"
#include "support/FakeServices.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"
#include "support/TestMain.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <memory>

using namespace testsupport;

namespace {

const QString RulesTitle = QStringLiteral("Information - Please read Sample demonstration test instruction!");

/// A settings folder and a small home, with the program pointed at them.
struct StartFixture {
    TempHome settingsFolder;
    TempHome home;
    // Declared after settingsFolder so its path exists when this is built; TARVELO_SYSTEM_DIR
    // points at that folder for the fixture's lifetime.
    ScopedEnv systemDir{"TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8()};
    FakeServices fakes;
    ContentTables tables;
    Settings settings;
    SessionState state;
    // Built last from the members above, which C++ constructs first because they are declared
    // earlier.
    Application windows{fakes.services(), tables, settings, state};

    // Passing false leaves the settings folder without ctinit.ini, for tests that check that path
    // or never reach the settings.
    StartFixture(bool withSettings = true)
    {
        writeSmallHome(home);
        // Each StartFixture builds its own settings, fakes and tables, so nothing a test loads or
        // answers carries into the next.
        if (withSettings)
            writeSettings(settingsFolder, home.path());
    }
};

// Lists the object names of the top-level widgets that are shown, so a test can check exactly
// which windows remain.
QStringList visibleWindows()
{
    QStringList names;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            names << window->objectName();
    return names;
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test, so each test must hide or close the windows it shows, as the
    // menu->hide() calls do.
    void cleanup() { verifyNoWindowsLeft(); }

    void startsOnAHomeAndShowsTheMenu()
    {
        StartFixture fixture;
        // With a null SingleInstance, Main skips the one-copy check.
        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, nullptr);
        QVERIFY(startUp.Main());

        auto* menu = qobject_cast<frmMain*>(startUp.MainMenu());
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->windowTitle(), QStringLiteral("TarVELO (TM) - Selection Menu"));
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frmMain")});
        QCOMPARE(fixture.settings.home_path, fixture.home.path());
        // The small home gives 9 questions, PartStart4 at 6 and 9 audio slots; the single 1000
        // pause belongs to the splash, as the missing-settings test's "no splash" check shows.
        QCOMPARE(fixture.tables.Questions.size(), 9);
        QCOMPARE(fixture.tables.PartStart4, 6);
        QCOMPARE(fixture.tables.AudioIndex.size(), 9);
        QCOMPARE(fixture.fakes.timers->pauses, QList<int>{1000});
        QVERIFY(fixture.fakes.messageBoxes->answered().isEmpty());
        // An empty optional means Main never asked the program to end.
        QVERIFY(!fixture.fakes.programEnd->exitCode);
        menu->hide();
    }

    void missingSettingsShowOnlyTheirMessageAndEnd()
    {
        StartFixture fixture(false);
        fixture.fakes.messageBoxes->expect(QStringLiteral("Warning - Critical File NOT Found"), MsgAnswer::Ok);
        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, nullptr);
        QVERIFY(!startUp.Main());

        QCOMPARE(fixture.fakes.messageBoxes->answered().size(), 1);
        // Exit code 1 and a Questions table still at its single starting row show that nothing was
        // loaded.
        QCOMPARE(fixture.fakes.programEnd->exitCode, std::optional<int>(1));
        QVERIFY(visibleWindows().isEmpty());
        QVERIFY(fixture.fakes.timers->pauses.isEmpty()); // no splash was shown
        QCOMPARE(fixture.tables.Questions.size(), 1);
    }

    void secondCopyBringsTheFirstForwardAndEnds()
    {
        StartFixture fixture(false); // the settings are never reached
        TempHome meeting;
        const QString folder = meeting.filePath(QStringLiteral("run"));
        SingleInstance running(folder);
        QCOMPARE(running.claim(), SingleInstance::Claim::RunHere);
        QSignalSpy forwardRequests(&running, &SingleInstance::comeForwardRequested);

        // The second copy waits for the running one's answer, so it starts on a thread of
        // its own while this one answers.
        std::atomic<bool> started{true};
        std::unique_ptr<QThread> second(QThread::create([&] {
            SingleInstance instance(folder);
            started = instance.claim(20000) == SingleInstance::Claim::RunHere;
        }));
        second->start();
        // QTRY_VERIFY turns this thread's event loop while it waits, and that is what lets running
        // answer the second copy.
        QTRY_VERIFY(second->isFinished());
        QVERIFY(!started.load());
        QCOMPARE(forwardRequests.count(), 1);
    }

    void startUpEndsAtOnceWhenTheRunningCopyAnswered()
    {
        StartFixture fixture(false); // the settings are never reached
        TempHome meeting;
        const QString folder = meeting.filePath(QStringLiteral("run"));
        // The running copy answers from a thread of its own, as another process would.
        std::atomic<bool> listening{false};
        std::atomic<int> requests{0};
        std::atomic<bool> stop{false};
        // Here the roles swap: Main blocks this thread while it claims, so the running copy lives
        // on a helper thread with its own event loop until stop is set.
        std::unique_ptr<QThread> running(QThread::create([&] {
            SingleInstance copy(folder);
            copy.claim();
            // Connected after claim; the lambda runs on the helper thread, where copy lives, so
            // requests must be atomic.
            QObject::connect(&copy, &SingleInstance::comeForwardRequested, [&] { ++requests; });
            listening = copy.isListening();
            QEventLoop events;
            while (!stop.load())
                events.processEvents(QEventLoop::AllEvents, 10);
        }));
        running->start();
        // The second copy starts only once the first is listening; otherwise it could take the
        // lock itself.
        QTRY_VERIFY(listening.load());

        SingleInstance second(folder);
        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, &second);
        QVERIFY(!startUp.Main());
        // Exit code 0 with no boxes and no windows: a quiet, normal end for the second copy.
        QCOMPARE(fixture.fakes.programEnd->exitCode, std::optional<int>(0));
        QVERIFY(fixture.fakes.messageBoxes->answered().isEmpty());
        QVERIFY(visibleWindows().isEmpty());
        // The request can be handled after Main has already returned, hence the retrying compare.
        QTRY_COMPARE(requests.load(), 1);
        stop = true;
        // Joined before leaving the test, because the thread's lambda uses locals by reference.
        QVERIFY(running->wait(30000));
    }

    void firstCopyBringsForwardTheWindowTheUserWorksIn()
    {
        StartFixture fixture;
        TempHome meeting;
        const QString folder = meeting.filePath(QStringLiteral("run"));
        SingleInstance first(folder);
        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, &first);
        QVERIFY(startUp.Main());
        QVERIFY(first.isListening());

        // The menu is hidden while a mode window is open; the user worked in that one.
        QWidget modeWindow;
        modeWindow.setObjectName(QStringLiteral("modeWindow"));
        QWidget otherWindow;
        otherWindow.setObjectName(QStringLiteral("otherWindow"));
        otherWindow.show();
        modeWindow.show();
        auto* button = new QPushButton(QStringLiteral("x"), &modeWindow);
        button->show();
        modeWindow.activateWindow();
        button->setFocus();
        // Focus arrives through the window system after the calls above, so the check retries.
        QTRY_VERIFY(button->hasFocus());
        startUp.MainMenu()->hide();
        QCOMPARE(fixture.windows.currentWindow(), &modeWindow);
        modeWindow.showMinimized();

        std::unique_ptr<QThread> later(QThread::create([&] {
            SingleInstance copy(folder);
            copy.claim(20000);
        }));
        later->start();
        QTRY_VERIFY(later->isFinished());
        // The restore happens only when this thread handles the later copy's request, hence the
        // retrying check.
        QTRY_VERIFY(!(modeWindow.windowState() & Qt::WindowMinimized));
        QVERIFY(modeWindow.isVisible());
        QVERIFY(!startUp.MainMenu()->isVisible());
        modeWindow.hide();
        otherWindow.hide();
    }

    void aHomeFolderThatCannotBeUsedGivesOneMessageThenTheMenu_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "The folder does not exist.";
        QTest::newRow("a file") << "file" << "This is a file, not a folder.";
        QTest::newRow("not set") << "empty" << "The home_path setting is empty.";
    }

    void aHomeFolderThatCannotBeUsedGivesOneMessageThenTheMenu()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        StartFixture fixture(false);
        // The default points at a path inside the home that is never created; "file" points at an
        // existing content file, and "empty" clears the path.
        QString home = fixture.home.filePath(QStringLiteral("nowhere"));
        if (kind == QLatin1String("file"))
            home = fixture.home.filePath(QStringLiteral("testQ1.etf"));
        else if (kind == QLatin1String("empty"))
            home.clear();
        writeSettings(fixture.settingsFolder, home);
        fixture.fakes.messageBoxes->expect(QStringLiteral("Warning - Home Folder Error"), MsgAnswer::Ok);

        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, nullptr);
        QVERIFY(startUp.Main());
        QCOMPARE(fixture.fakes.messageBoxes->answered().size(), 1);
        const QString text = fixture.fakes.messageBoxes->answered().at(0).request.text;
        const QString settingsFile = fixture.settingsFolder.filePath(QStringLiteral("ctinit.ini"));
        // Lines of the message are separated by \r\n: the reason and the Folder line sit inside,
        // and the settings file closes the text.
        QVERIFY2(text.contains(QStringLiteral("\r\n") + reason + QStringLiteral("\r\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\r\nFolder: ") + home + QStringLiteral("\r\n")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\r\nFile: ") + settingsFile), qPrintable(text));
        QVERIFY(startUp.MainMenu()->isVisible());
        // The start goes on to the menu, but with no usable home nothing loads, so Questions keeps
        // its single starting row.
        QCOMPARE(fixture.tables.Questions.size(), 1);
        startUp.MainMenu()->hide();
    }

    void contentFilesThatLostRowsAreNamedInOneMessage()
    {
        StartFixture fixture;
        // Loads nothing and says nothing on its own: a file saved without its line end
        // loses the last byte of its ciphertext.
        QFile q3(fixture.home.filePath(QStringLiteral("testQ3.etf")));
        QVERIFY(q3.open(QIODevice::ReadOnly));
        const QByteArray whole = q3.readAll();
        q3.close();
        // chopped(2) drops the last two bytes of the saved file.
        fixture.home.write(QStringLiteral("testQ3.etf"), whole.chopped(2));
        // Under another password every file decrypts to nothing.
        fixture.home.write(QStringLiteral("pdfindx.etf"), contentFileOf(QStringLiteral("1\t2\t3\t4\t5\t6"),
                                                                        QStringLiteral("Another-Password")));
        fixture.fakes.messageBoxes->expect(QStringLiteral("Warning - Content NOT Loaded"), MsgAnswer::Ok);

        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, nullptr);
        QVERIFY(startUp.Main());
        QCOMPARE(fixture.fakes.messageBoxes->answered().size(), 1);
        const MessageBoxRequest& box = fixture.fakes.messageBoxes->answered().at(0).request;
        const QStringList lines = box.text.split(QStringLiteral("\r\n"));
        // Each failed file gets its own "path: no rows" line; testQ1, which loaded, is not named.
        QVERIFY(lines.contains(fixture.home.filePath(QStringLiteral("testQ3.etf")) + QStringLiteral(": no rows")));
        QVERIFY(lines.contains(fixture.home.filePath(QStringLiteral("pdfindx.etf")) + QStringLiteral(": no rows")));
        QVERIFY(!box.text.contains(QStringLiteral("testQ1.etf")));
        QVERIFY(box.text.contains(QStringLiteral("content password")));
        QCOMPARE(lines.last(), QStringLiteral("File: ") + fixture.settingsFolder.filePath(QStringLiteral("ctinit.ini")));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QVERIFY(startUp.MainMenu()->isVisible());
        startUp.MainMenu()->hide();
    }

    void aContentFileThatLostSomeRowsIsNamedWithItsCount()
    {
        StartFixture fixture;
        // The text splits at \r into four pieces, two of them empty, matching the expected "2 of 4
        // rows".
        fixture.home.write(QStringLiteral("testQ4.etf"),
                           contentFileOf(QStringLiteral("1\tQ\tA\tB\tC\t0\t1\tE\r2\tQ\tA\tB\tC\t0\t1\tE\r\r")));
        // The boxes are expected in this order, which is why answered() index 0 is the error box
        // and index 2 the summary.
        fixture.fakes.messageBoxes->expect(QStringLiteral("Error 9 in Loadfile"), MsgAnswer::Ignore);
        fixture.fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);
        fixture.fakes.messageBoxes->expect(QStringLiteral("Warning - Content NOT Loaded"), MsgAnswer::Ok);

        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, nullptr);
        QVERIFY(startUp.Main());
        const QString path = fixture.home.filePath(QStringLiteral("testQ4.etf"));
        // The error dialog names the file too.
        QVERIFY(fixture.fakes.messageBoxes->answered().at(0).request.text.endsWith(QStringLiteral("\r\nFile: ") + path));
        QVERIFY(fixture.fakes.messageBoxes->answered().at(2).request.text.contains(path + QStringLiteral(": 2 of 4 rows")));
        startUp.MainMenu()->hide();
    }

    void aNamedPipeForAContentFileDoesNotHoldUpTheStart()
    {
        StartFixture fixture;
        const QString path = fixture.home.filePath(QStringLiteral("testQ2.etf"));
        QFile::remove(path);
        // A named pipe replaces the file; opening a FIFO for reading waits for a writer, so a
        // loader that opened it plainly would block.
        if (!makeFifo(path))
            QSKIP("no named pipes on this file system");
        fixture.fakes.messageBoxes->expect(QStringLiteral("Error 75 in Loadfile"), MsgAnswer::Ignore);
        fixture.fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);

        // Windows live on this thread, so the start cannot be watched from another one;
        // load the way the splash does on a watched helper thread first, so a loader that
        // blocks fails the test instead of hanging it, then start for real.
        ContentTables tables;
        QVERIFY(finishesWithoutBlocking(path, [&] {
            // The helper-thread load gets its own message boxes and an error reporter that does
            // nothing, so it touches none of the fixture's fakes.
            FakeMessageBoxes boxes;
            ContentLoadContext context{.dialogs = boxes,
                                       .reportError = [](int, const QString&, const QString&) {},
                                       .password = QString(),
                                       .outcomes = {}};
            loadContent(tables, fixture.home.path(), QStringLiteral("true"), context);
        }));

        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, nullptr);
        QVERIFY(startUp.Main());
        // Zero pending means both expected boxes were shown.
        QCOMPARE(fixture.fakes.messageBoxes->pendingCount(), 0);
        QVERIFY(fixture.fakes.messageBoxes->answered().at(0).request.text.endsWith(QStringLiteral("\r\nFile: ") + path));
        startUp.MainMenu()->hide();
    }

    void aFailedContentFileIsReportedAndTheStartGoesOn_data()
    {
        QTest::addColumn<MsgAnswer>("choice");
        QTest::addColumn<std::optional<int>>("exitCode");
        QTest::newRow("ignore") << MsgAnswer::Ignore << std::optional<int>();
        QTest::newRow("retry") << MsgAnswer::Retry << std::optional<int>();
        // Ignore and Retry let the start go on with no exit code; Abort records exit code 1.
        QTest::newRow("abort") << MsgAnswer::Abort << std::optional<int>(1);
    }

    void aFailedContentFileIsReportedAndTheStartGoesOn()
    {
        QFETCH(MsgAnswer, choice);
        QFETCH(std::optional<int>, exitCode);
        StartFixture fixture;
        // Removing testQ2 is what brings the "Error 5 in Loadfile" box expected below.
        QFile::remove(fixture.home.filePath(QStringLiteral("testQ2.etf")));
        fixture.fakes.messageBoxes->expect(QStringLiteral("Error 5 in Loadfile"), choice);
        fixture.fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);
        // The missing file has its error box; the summary of short files does not name it
        // a second time.

        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, nullptr);
        // Main's result is left unchecked because it differs between the rows.
        startUp.Main();
        QCOMPARE(fixture.fakes.programEnd->exitCode, exitCode);
        QCOMPARE(fixture.fakes.messageBoxes->pendingCount(), 0);
        if (!exitCode) {
            QVERIFY(startUp.MainMenu()->isVisible());
            QCOMPARE(fixture.tables.PartStart2, 0);
            QCOMPARE(fixture.tables.PartStart3, 2);
            // Without testQ2 there are 7 questions, two fewer than the full home's 9, and the part
            // starts move to 0 and 2.
            QCOMPARE(fixture.tables.Questions.size(), 7);
        }
        // Hidden even after Abort, since cleanup fails on any window left shown.
        startUp.MainMenu()->hide();
    }

    void splashShowsVersionProductAndProgress_data()
    {
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("lastProgress");
        QTest::addColumn<int>("audioSlots");
        QTest::newRow("audio on") << "true" << "Loading..........................COMPLETED!" << 9;
        QTest::newRow("audio off") << "false" << "Loading............PDF content Index" << 1;
        // Only the exact lowercase "true" turns audio on; "True" behaves like off, so loading
        // stops at the PDF index step with one audio slot.
        QTest::newRow("audio with a capital") << "True" << "Loading............PDF content Index" << 1;
    }

    void splashShowsVersionProductAndProgress()
    {
        QFETCH(QString, audio);
        QFETCH(QString, lastProgress);
        QFETCH(int, audioSlots);
        StartFixture fixture;
        fixture.settings.home_path = fixture.home.path();
        fixture.settings.audio = audio;
        // Resized so the check after construction can show that building the splash resets the
        // tables to one row.
        fixture.tables.Questions.resize(5); // the load step starts from empty tables

        frmSplash splash(fixture.fakes.services(), fixture.tables, fixture.settings, StartUp::contentPassword({}));
        QCOMPARE(splash.lblVersion()->text(), QStringLiteral("Version 2.0.3"));
        QCOMPARE(splash.lblProductName()->text(), QStringLiteral("Tarvelo2"));
        QCOMPARE(fixture.tables.Questions.size(), 1);

        splash.show();
        // GetFile loads the content before it returns, so Label1 already shows the last step's
        // text.
        splash.GetFile();
        QCOMPARE(splash.Label1()->text(), lastProgress);
        QCOMPARE(fixture.tables.Questions.size(), 9);
        QCOMPARE(fixture.tables.AudioIndex.size(), audioSlots);
        splash.close();
    }

    void contentPasswordComesFromTheSettings()
    {
        Settings settings;
        // A default Settings yields a built-in password, and a non-empty content_password replaces
        // it.
        QCOMPARE(StartUp::contentPassword(settings), QStringLiteral("Gv4=Tq8)Lm2;Wz6]Pk9<Xr3(Hn7>Cb5?"));
        settings.content_password = QStringLiteral("Other-Password");
        QCOMPARE(StartUp::contentPassword(settings), QStringLiteral("Other-Password"));
    }
};

TARVELO_TEST_MAIN(TestStartUp)
#include "tst_startup.moc"
