/*
 * Checks the first-start sample home offer by running StartUp::Main inside FirstStart, a fixture
 * with fake services, temporary configuration, data and install folders, and environment variables
 * pointing at them. Each test sets up files, fake file-dialog paths or expected message box
 * answers, then starts either directly or through startWelcomed, which answers the
 * FirstStartWelcome from inside its modal loop. Afterwards it checks settings.home_path, the exact
 * bytes of the settings file, how many questions were loaded, the copied files and their
 * permissions, and which message boxes were answered. Cases cover the normal copy, choosing
 * another folder, refused folders, Escape, starts where no offer applies, earlier copies that are
 * kept or repaired, a long path, and a failed set-up.
 */
#include "app/Application.h"
#include "content/ContentTables.h"
#include "shell/FirstStartWelcome.h"
#include "shell/SampleHomeOffer.h"
#include "shell/StartUp.h"
#include "support/ContentFixture.h"
#include "support/FakeServices.h"
#include "support/ModalWindows.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"
#include "support/TestMain.h"
#include "support/UserInput.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace testsupport;

namespace {

// Title of the box shown when start gives up; tests queue it as an expected answer on the fake
// message boxes.
const QString CriticalTitle = QStringLiteral("Warning - Critical File NOT Found");

// Returns an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A first start from the package: no settings folder set, empty configuration and data
/// folders, and a sample home installed beside the program.
struct FirstStart {
    // Declaration order matters: members are built in order, so the TempHomes exist before the
    // ScopedEnvs read their paths, and fakes, tables, settings and state exist before windows
    // takes them.
    TempHome config;
    TempHome data;
    TempHome installed;
    ScopedEnv noSettingsFolder{"TARVELO_SYSTEM_DIR", QByteArray()};
    // The XDG variables send the configuration and data homes into the temporary folders, which is
    // where settingsFile and copy look.
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.path().toUtf8()};
    ScopedEnv dataHome{"XDG_DATA_HOME", data.path().toUtf8()};
    FakeServices fakes;
    ContentTables tables;
    Settings settings;
    SessionState state;
    Application windows{fakes.services(), tables, settings, state};

    // The small home written here is what the counts checked later come from, for example 9
    // questions.
    FirstStart() { writeSmallHome(installed); }

    // The settings file is tarvelo2/ctinit.ini under the configuration home; the copy is
    // tarvelo2/sample-home under the data home.
    QString settingsFile() const { return config.filePath(QStringLiteral("tarvelo2/ctinit.ini")); }
    QString copy() const { return data.filePath(QStringLiteral("tarvelo2/sample-home")); }

    /// Starts with the welcome answered by `answer`, run inside the welcome's own loop.
    bool startWelcomed(const std::function<void(FirstStartWelcome*)>& answer)
    {
        bool welcomed = false;
        // Registered before start so the answer runs inside the welcome's loop while Main is still
        // blocked.
        whenModalAppears<FirstStartWelcome>([&](FirstStartWelcome* welcome) {
            welcomed = true;
            answer(welcome);
        });
        const bool running = start(installed.path());
        // Records a failure when no welcome appeared, since the answer would otherwise silently
        // never run; the start result is still returned.
        if (!welcomed)
            QTest::qFail("The welcome never appeared", __FILE__, __LINE__);
        return running;
    }

    /// The welcome's OK, pressed with Enter as most users will.
    bool startWithOk()
    {
        return startWelcomed([](FirstStartWelcome* welcome) {
            QVERIFY(QTest::qWaitForWindowActive(welcome));
            userKey(welcome->okButton(), Qt::Key_Return);
        });
    }

    bool start(const QString& installedHome)
    {
        // Each call builds its own StartUp on the application's context and the fixture's tables
        // and settings, so results land in members the tests can read.
        StartUp startUp(windows.context(), tables, settings, nullptr);
        startUp.setInstalledSampleHome(installedHome);
        const bool running = startUp.Main();
        // The menu that Main may open is hidden so it is not left on screen after the test.
        if (startUp.MainMenu())
            startUp.MainMenu()->hide();
        return running;
    }
};

} // namespace

class TestSampleHomeOffer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    // The first start copies the sample at once and opens the menu with a welcome in
    // plain words: no question to answer first, no path, no talk of settings.
    void firstStartCopiesTheSampleAndWelcomesOverTheMenu()
    {
        FirstStart first;
        // Taken before start so the answer can check that the menu is already visible and is the
        // welcome's parent.
        QWidget* menu = first.windows.mainMenu();
        QString shown;
        QVERIFY(first.startWelcomed([&](FirstStartWelcome* welcome) {
            QVERIFY(QTest::qWaitForWindowActive(welcome));
            QVERIFY(menu->isVisible());
            QCOMPARE(welcome->parentWidget(), menu);
            QCOMPARE(welcome->windowTitle(), FirstStartWelcome::Title);
            // The copy is made before the welcome: the user meets a ready program.
            QVERIFY(QFileInfo(QDir(first.copy()).filePath(QStringLiteral("testQ1.etf"))).isFile());
            shown = welcome->welcomeText()->text();
            // The accessible description must match the visible text, so a screen reader announces
            // the same welcome.
            QCOMPARE(QAccessible::queryAccessibleInterface(welcome->welcomeText())->text(QAccessible::Description),
                     shown);
            // Focus starts on OK, which is why Enter accepts the welcome.
            QCOMPARE(QApplication::focusWidget(), welcome->okButton());
            QCOMPARE(welcome->chooseFolderButton()->text(), QStringLiteral("&Choose another question folder"));
            userKey(welcome->okButton(), Qt::Key_Return);
        }));
        // The welcome must name these places and must not mention settings, slashes, .ini or .etf
        // files.
        for (const QString& part : {QStringLiteral("Practice"), QStringLiteral("Sample Test"), QStringLiteral("My Progress"),
                                    QStringLiteral("Choose another question folder")})
            QVERIFY2(shown.contains(part), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("setting"), Qt::CaseInsensitive), qPrintable(shown));
        QVERIFY2(!shown.contains(u'/') && !shown.contains(QStringLiteral(".ini")) && !shown.contains(QStringLiteral(".etf")),
                 qPrintable(shown));
        // A normal first start answers no message box at all.
        QVERIFY(first.fakes.messageBoxes->answered().isEmpty());

        // The program runs on the user's own copy, where result files can be written.
        QCOMPARE(first.settings.home_path, first.copy());
        QCOMPARE(first.settings.audio, QStringLiteral("true"));
        // Exact bytes: a CTINIT section, then home_path and audio=true, each line ending in CR LF.
        QCOMPARE(bytesOf(first.settingsFile()),
                 QByteArray("[CTINIT]\r\nhome_path=") + first.copy().toUtf8() + "\r\naudio=true\r\n");
        // No .new file may be left beside the settings file once it has been written.
        QVERIFY(!QFileInfo::exists(first.settingsFile() + QStringLiteral(".new")));
        // The sample's 9 questions and 9 audio index rows are loaded.
        QCOMPARE(first.tables.Questions.size(), 9);
        QCOMPARE(first.tables.AudioIndex.size(), 9);
        QVERIFY(!first.fakes.programEnd->exitCode);
        // Every copied file must match the installed bytes and be writable by its owner.
        for (const QString& name : {QStringLiteral("testQ1.etf"), QStringLiteral("wavindx.etf"),
                                    QStringLiteral("Audio/q001a2.wav")}) {
            const QString copied = QDir(first.copy()).filePath(name);
            QCOMPARE(bytesOf(copied), bytesOf(first.installed.filePath(name)));
            QVERIFY2(QFileInfo(copied).permissions() & QFile::WriteOwner, qPrintable(copied));
        }
        // Opening a result file for writing proves that the copy is a writable folder.
        QFile result(QDir(first.copy()).filePath(QStringLiteral("result13122026.txt")));
        QVERIFY(result.open(QIODevice::WriteOnly));
    }

    void installedFilesThatAreReadOnlyBecomeTheUsersOwn()
    {
        FirstStart first;
        const QString installedFile = first.installed.filePath(QStringLiteral("testQ2.etf"));
        // The installed file is made read-only for everyone; its copy must still be writable by
        // the owner.
        QVERIFY(QFile::setPermissions(installedFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(first.startWithOk());
        QVERIFY(QFileInfo(QDir(first.copy()).filePath(QStringLiteral("testQ2.etf"))).permissions() & QFile::WriteOwner);
    }

    // A user with a question folder of their own chooses it over the welcome: the
    // program remembers it and loads its questions, not the sample's.
    void anotherQuestionFolderIsLoadedInsteadOfTheSample()
    {
        FirstStart first;
        TempHome own;
        writeSmallHome(own, 5);
        // The fake dialog returns the path with a trailing slash, while chosenFolder is expected
        // without it.
        first.fakes.fileDialogs->paths << own.path() + QStringLiteral("/");
        QVERIFY(first.startWelcomed([&](FirstStartWelcome* welcome) {
            QVERIFY(QTest::qWaitForWindowActive(welcome));
            // C is the access key of the choose button, whose caption is &Choose another question
            // folder.
            userAccessKey(welcome, Qt::Key_C);
            QTRY_VERIFY(!welcome->isVisible());
            QCOMPARE(welcome->chosenFolder(), own.path());
        }));

        // The dialog is asked exactly once, with the welcome's title, and suggests the user's home
        // folder.
        QCOMPARE(first.fakes.fileDialogs->titles, QStringList{FirstStartWelcome::ChooseFolderTitle});
        QCOMPARE(first.fakes.fileDialogs->suggestions, QStringList{QDir::homePath()});
        QVERIFY(first.fakes.messageBoxes->answered().isEmpty());
        QCOMPARE(first.settings.home_path, own.path());
        QCOMPARE(bytesOf(first.settingsFile()),
                 QByteArray("[CTINIT]\r\nhome_path=") + own.path().toUtf8() + "\r\naudio=true\r\n");
        QCOMPARE(first.tables.Questions.size(), 21); // 5 a Part and the table's first row; the sample has 9
        // The sample copy stays for later; nothing of it is lost.
        QVERIFY(QFileInfo(QDir(first.copy()).filePath(QStringLiteral("testQ1.etf"))).isFile());
    }

    // A folder that cannot be a home is refused in plain words and the sample stays; the
    // welcome stays open, so the user may try again or start. Pressed the way a screen
    // reader does.
    void aFolderWithoutQuestionsKeepsTheSample_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        // Each reason must begin the refusal message; the cancelled row expects no message at all.
        QTest::newRow("empty folder") << "empty" << "There are no question files in this folder.";
        QTest::newRow("only other files") << "other files" << "There are no question files in this folder.";
        QTest::newRow("gone before it was taken") << "gone" << "This is not a folder.";
        QTest::newRow("cancelled") << "cancel" << QString();
    }

    void aFolderWithoutQuestionsKeepsTheSample()
    {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        FirstStart first;
        TempHome chosen;
        // A folder holding a wave file but no question file is still refused.
        if (situation == QLatin1String("other files")) {
            chosen.write(QStringLiteral("notes.txt"), "my notes");
            chosen.write(QStringLiteral("Audio/q001a1.wav"), "RIFF");
        }
        // The gone row offers a path that does not exist; the cancel row queues no path.
        if (situation == QLatin1String("gone"))
            first.fakes.fileDialogs->paths << chosen.filePath(QStringLiteral("moved-away"));
        else if (situation != QLatin1String("cancel"))
            first.fakes.fileDialogs->paths << chosen.path();
        // A refusal box is expected only for rows that have a reason.
        if (!reason.isEmpty())
            first.fakes.messageBoxes->expect(SampleHomeOffer::FolderKeptTitle, MsgAnswer::Ok);
        QVERIFY(first.startWelcomed([&](FirstStartWelcome* welcome) {
            QVERIFY(QTest::qWaitForWindowActive(welcome));
            // Pressed through the accessible action, as a screen reader would do it.
            userAccessibleAction(welcome->chooseFolderButton());
            // Waits until the fake dialog has been asked once; the welcome must still be open,
            // with no folder chosen.
            QTRY_COMPARE(first.fakes.fileDialogs->titles.size(), 1);
            QVERIFY(welcome->isVisible());
            QVERIFY(welcome->chosenFolder().isEmpty());
            // OK then starts the program on the sample copy.
            userClick(welcome->okButton());
        }));

        QCOMPARE(first.fakes.messageBoxes->answered().size(), reason.isEmpty() ? 0 : 1);
        if (!reason.isEmpty()) {
            const MessageBoxRequest& told = first.fakes.messageBoxes->answered().at(0).request;
            // The message is the reason, then CR LF, then text that mentions the sample questions
            // and never settings.
            QVERIFY2(told.text.startsWith(reason + QStringLiteral("\r\n")), qPrintable(told.text));
            QVERIFY2(told.text.contains(QStringLiteral("sample questions")), qPrintable(told.text));
            QVERIFY2(!told.text.contains(QStringLiteral("setting"), Qt::CaseInsensitive), qPrintable(told.text));
        }
        QCOMPARE(first.settings.home_path, first.copy());
        QCOMPARE(first.tables.Questions.size(), 9);
    }

    // Closing the welcome with Escape or its close box is the same as OK.
    void escapeKeepsTheSample()
    {
        FirstStart first;
        QVERIFY(first.startWelcomed([](FirstStartWelcome* welcome) {
            QVERIFY(QTest::qWaitForWindowActive(welcome));
            // Escape on the welcome leaves the sample in use, the same as OK.
            userKey(welcome->okButton(), Qt::Key_Escape);
        }));
        QCOMPARE(first.settings.home_path, first.copy());
        QCOMPARE(first.tables.Questions.size(), 9);
    }

    void noOfferWhereItDoesNotApply_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("settings folder set by TARVELO_SYSTEM_DIR") << "settings folder set";
        QTest::newRow("no sample home installed") << "not installed";
        QTest::newRow("no installed folder known") << "unknown";
        QTest::newRow("a broken link where the settings file belongs") << "broken link";
    }

    void noOfferWhereItDoesNotApply()
    {
        QFETCH(QString, situation);
        FirstStart first;
        TempHome settingsFolder;
        // An optional, so the variable is set only in the row that needs it.
        std::optional<ScopedEnv> systemDir;
        QString installed = first.installed.path();
        if (situation == QLatin1String("settings folder set"))
            systemDir.emplace("TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8());
        else if (situation == QLatin1String("not installed"))
            installed = first.installed.filePath(QStringLiteral("no-such-folder"));
        else if (situation == QLatin1String("unknown"))
            installed.clear();
        else {
            // A link at the settings file's place that points to a missing gone.ini.
            QVERIFY(QDir().mkpath(first.config.filePath(QStringLiteral("tarvelo2"))));
            QVERIFY(QFile::link(first.config.filePath(QStringLiteral("gone.ini")), first.settingsFile()));
        }
        // Every row expects exactly one critical box, exit code 1, no copy and no settings file in
        // the settings folder.
        first.fakes.messageBoxes->expect(CriticalTitle, MsgAnswer::Ok);
        QVERIFY(!first.start(installed));

        QCOMPARE(first.fakes.messageBoxes->answered().size(), 1);
        QCOMPARE(first.fakes.programEnd->exitCode, std::optional<int>(1));
        QVERIFY(!QFileInfo::exists(first.copy()));
        QVERIFY(!QFileInfo::exists(settingsFolder.filePath(QStringLiteral("ctinit.ini"))));
    }

    void anEarlierCopyKeepsTheUsersFiles()
    {
        FirstStart first;
        // An earlier copy already holds a result file and a booklet of the user's own; the
        // installed booklet differs and must not replace it.
        const QString results = first.data.write(QStringLiteral("tarvelo2/sample-home/prac_result13122026.txt"),
                                                 "Total Correct =  5 \r\n");
        first.installed.write(QStringLiteral("Australian_Citizenship_2009.pdf"), "the sample booklet");
        const QString booklet = first.data.write(QStringLiteral("tarvelo2/sample-home/Australian_Citizenship_2009.pdf"),
                                                 "a booklet the user fetched");
        QVERIFY(first.startWithOk());

        QCOMPARE(bytesOf(results), QByteArray("Total Correct =  5 \r\n"));
        QCOMPARE(bytesOf(booklet), QByteArray("a booklet the user fetched"));
        // What was missing from the copy is filled in.
        QCOMPARE(bytesOf(QDir(first.copy()).filePath(QStringLiteral("testQ1.etf"))),
                 bytesOf(first.installed.filePath(QStringLiteral("testQ1.etf"))));
        QCOMPARE(first.settings.home_path, first.copy());
    }

    // A home under a long home folder still gets its settings: the path is longer than a
    // single settings value may be written with, and is read back whole.
    void aHomePathOfMoreThan255CharactersIsKept()
    {
        FirstStart first;
        QString deep = first.data.path();
        // Segments are added until the path reaches at least 300 characters.
        while (deep.size() < 300)
            deep += QStringLiteral("/a-rather-long-folder-name");
        QVERIFY(QDir().mkpath(deep));
        // Points the data home at the deep folder, so the copy is made under it.
        ScopedEnv longDataHome{"XDG_DATA_HOME", deep.toUtf8()};
        QVERIFY(first.startWithOk());

        const QString copy = deep + QStringLiteral("/tarvelo2/sample-home");
        // The copy path is over 255 characters, and home_path must still read back in full.
        QVERIFY(copy.size() > 255);
        QCOMPARE(first.settings.home_path, copy);
        QCOMPARE(first.tables.Questions.size(), 9);
        QVERIFY(first.fakes.messageBoxes->answered().isEmpty());
    }

    // An earlier copy that holds a damaged question file or recording (a copy cut off,
    // a disk fault) is put right; the user's own files stay as they are.
    void anEarlierCopyWithADamagedBankIsRepaired()
    {
        FirstStart first;
        // A bank cut short and a wave that holds only RIFF must be replaced with the installed
        // bytes; testrules.ini must keep the user's content.
        const QString bank = first.data.write(QStringLiteral("tarvelo2/sample-home/testQ1.etf"), "cut off");
        const QString wave = first.data.write(QStringLiteral("tarvelo2/sample-home/Audio/q001a2.wav"), "RIFF");
        const QString rules = first.data.write(QStringLiteral("tarvelo2/sample-home/testrules.ini"), "; mine\r\n");
        QVERIFY(first.startWithOk());

        QCOMPARE(bytesOf(bank), bytesOf(first.installed.filePath(QStringLiteral("testQ1.etf"))));
        QCOMPARE(bytesOf(wave), bytesOf(first.installed.filePath(QStringLiteral("Audio/q001a2.wav"))));
        QCOMPARE(bytesOf(rules), QByteArray("; mine\r\n"));
        QCOMPARE(first.tables.Questions.size(), 9);
    }

    void aFailedSetUpIsExplainedThenTheMissingFileIsReported_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("reason");
        QTest::newRow("data folder is a file") << "data" << "The folder cannot be made: ";
        QTest::newRow("configuration folder is a file") << "config" << "The settings file cannot be written: ";
    }

    void aFailedSetUpIsExplainedThenTheMissingFileIsReported()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, reason);
        FirstStart first;
        // A file where a folder must be made: no user can write into it.
        const TempHome& parent = blocked == QLatin1String("data") ? first.data : first.config;
        parent.write(QStringLiteral("tarvelo2"), "not a folder");
        // Two boxes are expected, the set-up problem first and then the critical one.
        first.fakes.messageBoxes->expect(SampleHomeOffer::ProblemTitle, MsgAnswer::Ok);
        first.fakes.messageBoxes->expect(CriticalTitle, MsgAnswer::Ok);
        QVERIFY(!first.start(first.installed.path()));

        // No welcome: there is nothing to welcome the user to.
        const MessageBoxRequest& problem = first.fakes.messageBoxes->answered().at(0).request;
        // The problem text holds CR LF followed by the reason for the row.
        QVERIFY2(problem.text.contains(QStringLiteral("\r\n") + reason), qPrintable(problem.text));
        QCOMPARE(problem.icon, MsgIcon::Exclamation);
        QCOMPARE(first.fakes.messageBoxes->answered().size(), 2);
        QCOMPARE(first.fakes.programEnd->exitCode, std::optional<int>(1));
        // No settings file is left behind after the failure.
        QVERIFY(!QFileInfo(first.settingsFile()).isFile());
    }
};

TARVELO_TEST_MAIN(TestSampleHomeOffer)
#include "tst_samplehomeoffer.moc"
