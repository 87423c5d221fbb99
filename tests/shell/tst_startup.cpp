#include "app/Application.h"
#include "content/ContentTables.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "support/ContentFixture.h"
#include "support/FakeServices.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"
#include "support/TestMain.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QUuid>

using namespace testsupport;

namespace {

const QString RulesTitle = QStringLiteral("Information - Please read Sample demonstration test instruction!");

/// A settings folder and a small home, with the program pointed at them.
struct StartFixture {
    TempHome settingsFolder;
    TempHome home;
    ScopedEnv systemDir{"TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8()};
    FakeServices fakes;
    ContentTables tables;
    Settings settings;
    SessionState state;
    Application windows{fakes.services(), tables, settings, state};

    StartFixture(bool withSettings = true)
    {
        writeSmallHome(home);
        if (withSettings)
            writeSettings(settingsFolder, home.path());
    }
};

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
    void cleanup() { verifyNoWindowsLeft(); }

    void startsOnAHomeAndShowsTheMenu()
    {
        StartFixture fixture;
        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, nullptr);
        QVERIFY(startUp.Main());

        auto* menu = qobject_cast<frmMain*>(startUp.MainMenu());
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->windowTitle(), QStringLiteral("TarVELO (TM) - Selection Menu"));
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frmMain")});
        QCOMPARE(fixture.settings.home_path, fixture.home.path());
        QCOMPARE(fixture.tables.Questions.size(), 9);
        QCOMPARE(fixture.tables.PartStart4, 6);
        QCOMPARE(fixture.tables.AudioIndex.size(), 9);
        QCOMPARE(fixture.fakes.timers->pauses, QList<int>{1000});
        QVERIFY(fixture.fakes.messageBoxes->answered().isEmpty());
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
        QCOMPARE(fixture.fakes.programEnd->exitCode, std::optional<int>(1));
        QVERIFY(visibleWindows().isEmpty());
        QVERIFY(fixture.fakes.timers->pauses.isEmpty()); // no splash was shown
        QCOMPARE(fixture.tables.Questions.size(), 1);
    }

    void secondCopyBringsTheFirstForwardAndEnds()
    {
        StartFixture fixture(false); // the settings are never reached
        const QString name = QStringLiteral("tarvelo2-test-") + QUuid::createUuid().toString(QUuid::Id128);
        SingleInstance running(name);
        QVERIFY(running.listen());
        QSignalSpy forwardRequests(&running, &SingleInstance::comeForwardRequested);

        SingleInstance second(name);
        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, &second);
        QVERIFY(!startUp.Main());
        QCOMPARE(fixture.fakes.programEnd->exitCode, std::optional<int>(0));
        QVERIFY(fixture.fakes.messageBoxes->answered().isEmpty());
        QVERIFY(visibleWindows().isEmpty());
        QTRY_COMPARE(forwardRequests.count(), 1);
    }

    void firstCopyListensForLaterOnes()
    {
        StartFixture fixture;
        const QString name = QStringLiteral("tarvelo2-test-") + QUuid::createUuid().toString(QUuid::Id128);
        SingleInstance first(name);
        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, &first);
        QVERIFY(startUp.Main());
        startUp.MainMenu()->showMinimized();

        SingleInstance later(name);
        QVERIFY(later.askRunningCopyToComeForward());
        QTRY_VERIFY(!(startUp.MainMenu()->windowState() & Qt::WindowMinimized));
        QVERIFY(startUp.MainMenu()->isVisible());
        startUp.MainMenu()->hide();
    }

    void aFailedContentFileIsReportedAndTheStartGoesOn_data()
    {
        QTest::addColumn<MsgAnswer>("choice");
        QTest::addColumn<std::optional<int>>("exitCode");
        QTest::newRow("ignore") << MsgAnswer::Ignore << std::optional<int>();
        QTest::newRow("retry") << MsgAnswer::Retry << std::optional<int>();
        QTest::newRow("abort") << MsgAnswer::Abort << std::optional<int>(1);
    }

    void aFailedContentFileIsReportedAndTheStartGoesOn()
    {
        QFETCH(MsgAnswer, choice);
        QFETCH(std::optional<int>, exitCode);
        StartFixture fixture;
        QFile::remove(fixture.home.filePath(QStringLiteral("testQ2.etf")));
        fixture.fakes.messageBoxes->expect(QStringLiteral("Error 5 in Loadfile"), choice);
        fixture.fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);

        StartUp startUp(fixture.windows.context(), fixture.tables, fixture.settings, nullptr);
        startUp.Main();
        QCOMPARE(fixture.fakes.programEnd->exitCode, exitCode);
        QCOMPARE(fixture.fakes.messageBoxes->pendingCount(), 0);
        if (!exitCode) {
            QVERIFY(startUp.MainMenu()->isVisible());
            QCOMPARE(fixture.tables.PartStart2, 0);
            QCOMPARE(fixture.tables.PartStart3, 2);
            QCOMPARE(fixture.tables.Questions.size(), 7);
        }
        startUp.MainMenu()->hide();
    }

    void splashShowsVersionProductAndProgress_data()
    {
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("lastProgress");
        QTest::addColumn<int>("audioSlots");
        QTest::newRow("audio on") << "true" << "Loading..........................COMPLETED!" << 9;
        QTest::newRow("audio off") << "false" << "Loading............PDF content Index" << 1;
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
        fixture.tables.Questions.resize(5); // the load step starts from empty tables

        frmSplash splash(fixture.fakes.services(), fixture.tables, fixture.settings, StartUp::contentPassword({}));
        QCOMPARE(splash.lblVersion()->text(), QStringLiteral("Version 2.0.3"));
        QCOMPARE(splash.lblProductName()->text(), QStringLiteral("Tarvelo2"));
        QCOMPARE(fixture.tables.Questions.size(), 1);

        splash.show();
        splash.GetFile();
        QCOMPARE(splash.Label1()->text(), lastProgress);
        QCOMPARE(fixture.tables.Questions.size(), 9);
        QCOMPARE(fixture.tables.AudioIndex.size(), audioSlots);
        splash.close();
    }

    void contentPasswordComesFromTheSettings()
    {
        Settings settings;
        QCOMPARE(StartUp::contentPassword(settings), QStringLiteral("Gv4=Tq8)Lm2;Wz6]Pk9<Xr3(Hn7>Cb5?"));
        settings.content_password = QStringLiteral("Other-Password");
        QCOMPARE(StartUp::contentPassword(settings), QStringLiteral("Other-Password"));
    }
};

TARVELO_TEST_MAIN(TestStartUp)
#include "tst_startup.moc"
