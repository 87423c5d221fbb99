// The content tool and the optional parts of a home: the fifth question bank and the
// test rules file, and the word list.

#include "support/ContentFixture.h"
#include "support/CoreTestMain.h"
#include "support/TempHome.h"

#include <QProcess>

using namespace testsupport;

namespace {

// Holds the result of one tool run. exitCode stays -1 when the process fails to start, runs past
// the timeout or crashes, so any test that expects 0 or 1 then fails.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool at the path the build defines as TARVELO_ETF_TOOL and waits up to 120 seconds.
// Both output streams are decoded as UTF-8 so they can be searched for the tool's messages.
// Nothing is written to the tool's stdin.
ToolRun runTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TARVELO_ETF_TOOL), arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A rule set named [current] with CR LF line ends that draws 5 questions from each of Parts 1, 2,
// 3 and 5. Part 5 is what makes the comparison test fail on a home without testQ5.etf.
const QByteArray CurrentRules = "[current]\r\nname = Sample Test (Current Rules)\r\npart1 = 5\r\npart2 = 5\r\n"
                                "part3 = 5\r\npart5 = 5\r\nminutes = 45\r\nwarning_minutes_left = 10\r\n"
                                "pass_mark = 15\r\nall_right_parts = 5\r\n";

} // namespace

class TestEtfRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkNamesEachFaultOfTheRulesFile()
    {
        TempHome home;
        writeSmallHome(home, 10);
        home.write(QStringLiteral("testrules.ini"), "[current]\nname = Now\npart1 = five\nminutes = 45\n"
                                                    "warning_minutes_left = 50\npass_mark = 15\n");
        const ToolRun run = runTool({QStringLiteral("check"), home.path()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("testrules.ini line 3: part1 must be a whole number, not \"five\"\n")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("testrules.ini line 5: warning_minutes_left is 50, but must be from 0 to 44\n")));
    }

    // The same rules give two different faults. With no fifth bank, check reports the missing
    // file. After a one-row testQ5.etf is added, it reports that the bank holds 1 question against
    // the 5 drawn.
    void checkComparesTheRulesWithTheBanks()
    {
        TempHome home;
        writeSmallHome(home, 10);
        home.write(QStringLiteral("testrules.ini"), CurrentRules);
        ToolRun run = runTool({QStringLiteral("check"), home.path()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("testrules.ini [current]: draws 5 questions from Part 5, but the home "
                                                 "has no testQ5.etf\n")),
                 qPrintable(run.out));

        // A single row with all eight fields is enough to make the fifth bank exist while still
        // falling short of the rules.
        writeContentFile(home, QStringLiteral("testQ5.etf"),
                         {QStringLiteral("41\tValues?\tYes\tNo\tN/A\t0\t24\tBecause.")});
        run = runTool({QStringLiteral("check"), home.path()});
        QVERIFY2(run.out.contains(QStringLiteral("testrules.ini [current]: draws 5 questions from Part 5, but the home "
                                                 "holds only 1\n")),
                 qPrintable(run.out));
    }

    void checkNamesEachFaultOfTheWordList()
    {
        TempHome home;
        writeSmallHome(home, 10);
        home.write(QStringLiteral("glossary.tsv"), "vote\tTo choose in an election.\tI vote.\ncourt\tA place.\n");
        ToolRun run = runTool({QStringLiteral("check"), home.path()});
        QVERIFY2(!run.out.contains(QStringLiteral("glossary.tsv")), qPrintable(run.out));

        home.write(QStringLiteral("glossary.tsv"), "vote\tTo choose.\n\nVote\tAgain.\njury\n");
        run = runTool({QStringLiteral("check"), home.path()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("glossary.tsv line 3: \"Vote\" is already in the glossary\n")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("glossary.tsv line 4: needs a word, a tab, its meaning")));
    }

    // pack checks a row by the target's name, so a seven-field row bound for testQ5.etf is
    // refused. Once the row has eight fields, dump of the home lists a fifth part start and the
    // Part 5 title, which shows dump loads the fifth bank with the others.
    void packAndDumpKnowTheFifthBank()
    {
        TempHome home;
        writeSmallHome(home, 2);
        const QString source = home.write(QStringLiteral("values.tsv"), "9\tValues?\tYes\tNo\tN/A\t0\t24\n");
        ToolRun run = runTool({QStringLiteral("pack"), source, home.filePath(QStringLiteral("testQ5.etf"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("line 1 has 7 field(s); a question bank row needs 8")), qPrintable(run.err));

        home.write(QStringLiteral("values.tsv"), "9\tValues?\tYes\tNo\tN/A\t0\t24\tBecause.\n");
        run = runTool({QStringLiteral("pack"), source, home.filePath(QStringLiteral("testQ5.etf"))});
        QCOMPARE(run.exitCode, 0);
        run = runTool({QStringLiteral("dump"), home.path()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("{\"PartStart\":[0,2,4,6,8],")), qPrintable(run.out.left(60)));
        QVERIFY(run.out.contains(QStringLiteral("\"PartTitle\":\"Part 5 - Australian values\"")));
    }
};

TARVELO_CORE_TEST_MAIN(TestEtfRules)
#include "tst_etfrules.moc"
