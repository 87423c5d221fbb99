/*
 * Tests how CommandLine turns the program's arguments into one of four actions, and the text each
 * action carries. The version string must match the project version the build passes in. The data
 * rows feed readsTheAction, which checks the action and then the shape of its text: the version
 * line plus a newline, the help text, the refusal prefix, or nothing for Run. Other tests check
 * that the help names its options and settings locations in lines of at most 80 columns. They also
 * check that unknownArguments keeps every argument except help and version.
 */
#include "app/CommandLine.h"
#include "core/AppInfo.h"
#include "support/CoreTestMain.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // TARVELO_PROJECT_VERSION is a string macro, so adjacent literals join into one expected
    // string.
    void versionComesFromTheProject()
    {
        // The project's own version, handed to this test by the build, is the one shown.
        QCOMPARE(AppInfo::versionNumber(), QStringLiteral(TARVELO_PROJECT_VERSION));
        QCOMPARE(CommandLine::versionLine(), QStringLiteral("Tarvelo2 " TARVELO_PROJECT_VERSION));
        QCOMPARE(AppInfo::versionText(), QStringLiteral("Version " TARVELO_PROJECT_VERSION));
    }

    void readsTheAction_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        // The actions are stored as ints because the data column is int; readsTheAction casts the
        // parsed action the same way before comparing.
        const int run = int(CommandLine::Action::Run);
        const int help = int(CommandLine::Action::ShowHelp);
        const int version = int(CommandLine::Action::ShowVersion);
        const int refuse = int(CommandLine::Action::Refuse);
        QTest::newRow("nothing") << QStringList{} << run;
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("-v") << QStringList{"-v"} << version;
        QTest::newRow("--help") << QStringList{"--help"} << help;
        QTest::newRow("-h") << QStringList{"-h"} << help;
        // The first recognised option decides, so help ahead of version gives ShowHelp.
        QTest::newRow("the first one wins") << QStringList{"--help", "--version"} << help;
        // Qt's -platform takes "offscreen" as its value, which leaves --version to be read as the
        // program's option.
        QTest::newRow("behind Qt's own options") << QStringList{"-platform", "offscreen", "--version"} << version;
        // After "--" nothing counts as an option, so "--help" there is unknown and the line is
        // refused.
        QTest::newRow("after -- nothing is an option") << QStringList{"--", "--help"} << refuse;
        QTest::newRow("-- alone runs") << QStringList{"--"} << run;
        // Only exact spellings match: "--versions" and the single-dash "-help" are refused.
        QTest::newRow("near misses are refused") << QStringList{"--versions", "-help"} << refuse;
        QTest::newRow("an unknown option is refused before a display is needed") << QStringList{"--bogus"} << refuse;
        QTest::newRow("a file name is refused") << QStringList{"notes.txt"} << refuse;
        QTest::newRow("Qt's options with their values run")
            << QStringList{"-platform", "offscreen", "--style", "fusion", "-stylesheet=a.qss", "-reverse"} << run;
        // A Qt option that needs a value is refused when the value is missing.
        QTest::newRow("a Qt option without its value is refused") << QStringList{"-platform"} << refuse;
    }

    void readsTheAction()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        const CommandLine line = CommandLine::read(arguments);
        QCOMPARE(int(line.action()), action);
        if (line.action() == CommandLine::Action::ShowVersion)
            QCOMPARE(line.text(), CommandLine::versionLine() + QLatin1Char('\n'));
        else if (line.action() == CommandLine::Action::ShowHelp)
            QCOMPARE(line.text(), CommandLine::helpText());
        else if (line.action() == CommandLine::Action::Refuse)
            QVERIFY(line.text().startsWith(QStringLiteral("tarvelo2: unknown argument ")));
        else
            QVERIFY(line.text().isEmpty());
    }

    void helpNamesTheOptionsAndTheSettingsFile()
    {
        const QString help = CommandLine::helpText();
        QVERIFY(help.startsWith(QStringLiteral("Usage: tarvelo2 [--help | --version]\n")));
        for (const char* piece : {"-h, --help", "-v, --version", "ctinit.ini", "$TARVELO_SYSTEM_DIR",
                                  "~/.config/tarvelo2", "~/.local/share/tarvelo2/sample-home"})
            QVERIFY2(help.contains(QLatin1String(piece)), piece);
        // A trailing newline leaves an empty last piece, which passes the length check.
        for (const QString& line : help.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(line)); // fits a terminal
    }

    void everythingButHelpAndVersionIsUnknown()
    {
        // Unknown arguments keep their order; only the recognised help and version options are
        // dropped.
        QCOMPARE(CommandLine::unknownArguments({"--version", "--bogus", "-h", "file.txt"}),
                 (QStringList{"--bogus", "file.txt"}));
        QCOMPARE(CommandLine::unknownArguments({"--"}), QStringList());
        // After "--", even "-h" is returned as unknown.
        QCOMPARE(CommandLine::unknownArguments({"--", "-h"}), QStringList{"-h"});
        QCOMPARE(CommandLine::refusalText({"--bogus"}),
                 QStringLiteral("tarvelo2: unknown argument --bogus (see tarvelo2 --help)\n"));
    }
};

TARVELO_CORE_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
