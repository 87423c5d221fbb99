// Rule sets: the built-in rules of 2009, reading testrules.ini with a plain word for each
// fault, and the rules box text.

#include "sampletest/TestRules.h"
#include "sampletest/TestRulesFile.h"
#include "support/CoreTestMain.h"
#include "support/TempHome.h"

#include <QFile>

using namespace testsupport;

namespace {

const QString CurrentRules = QStringLiteral("[current]\n"
                                            "name = Sample Test (Current Rules)\n"
                                            "in_force_from = 2020-11-15\n"
                                            "part1 = 5\npart2 = 5\npart3 = 5\npart5 = 5\n"
                                            "minutes = 45\n"
                                            "warning_minutes_left = 10\n"
                                            "pass_mark = 15\n"
                                            "all_right_parts = 5\n");

} // namespace

// Each slot is a test case; a slot ending in _data gives rows to the slot of the same name without
// it.
class TestTestRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void builtInRulesAreThoseOf2009()
    {
        const TestRules rules = TestRules::rules2009();
        QVERIFY(rules.isBuiltIn());
        // The built-in name keeps two spaces between its words.
        QCOMPARE(rules.name, QStringLiteral("Sample  Test"));
        // Parts 1 to 3 give 3 + 7 + 10 = 20 questions; Parts 4 and 5 give none.
        QCOMPARE(rules.perPart, (std::array<int, 5>{3, 7, 10, 0, 0}));
        QCOMPARE(rules.totalQuestions(), 20);
        QCOMPARE(rules.minutes, 45);
        QCOMPARE(rules.warningMinutesLeft, 10);
        QCOMPARE(rules.passMark, 15);
        // No Part must be all right under these rules, so the count is 0.
        QCOMPARE(rules.mustBeRightCount(), 0);
        QCOMPARE(rules.inForceFrom, QDate(2009, 10, 19));
    }

    void currentRulesAreRead()
    {
        // CR LF line ends, comments and blanks around the equals sign are all fine.
        QString text = QStringLiteral("; rules\r\n# more\r\n\r\n") + CurrentRules;
        // Every newline in the whole text gets a CR put in front of it, so each line the parser
        // sees ends in CR.
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        const TestRulesFile file = TestRulesFile::parse(text);
        QCOMPARE(file.problems, QStringList());
        QCOMPARE(file.ruleSets.size(), 1);
        const TestRules& rules = file.ruleSets.first();
        // The key is the section name between the brackets.
        QCOMPARE(rules.key, QStringLiteral("current"));
        QCOMPARE(rules.name, QStringLiteral("Sample Test (Current Rules)"));
        // part5 fills the fifth slot; with no part4 line the fourth slot stays 0.
        QCOMPARE(rules.perPart, (std::array<int, 5>{5, 5, 5, 0, 5}));
        QCOMPARE(rules.minutes, 45);
        QCOMPARE(rules.warningMinutesLeft, 10);
        QCOMPARE(rules.passMark, 15);
        // all_right_parts = 5 marks only the fifth Part.
        QCOMPARE(rules.allRight, (std::array<bool, 5>{false, false, false, false, true}));
        // Matches the 5 questions drawn from Part 5, the only all-right Part.
        QCOMPARE(rules.mustBeRightCount(), 5);
        QCOMPARE(rules.inForceFrom, QDate(2020, 11, 15));
        // A rule set read from the file is never the built-in one.
        QVERIFY(!rules.isBuiltIn());
    }

    void faultsAreNamedInPlainWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        // with copies CurrentRules before replace, which edits in place; an empty replacement
        // deletes the whole matched line.
        const auto with = [](const QString& from, const QString& to) { return QString(CurrentRules).replace(from, to); };

        // Comments alone count as no rule set at all.
        QTest::newRow("no sections") << QStringLiteral("; nothing here\n")
                                     << QStringLiteral("testrules.ini holds no rule set: add a [section] for each one");
        QTest::newRow("setting before a section")
            << QStringLiteral("minutes = 45\n") + CurrentRules
            << QStringLiteral("testrules.ini line 1: the setting \"minutes\" comes before the first [section]");
        QTest::newRow("line of nonsense")
            << with(QStringLiteral("minutes = 45\n"), QStringLiteral("minutes 45\n"))
            << QStringLiteral("testrules.ini line 8: \"minutes 45\" is neither a [section] heading, a setting (name = "
                              "value) nor a comment (starting with ;)");
        QTest::newRow("unknown setting")
            << with(QStringLiteral("part5 = 5\n"), QStringLiteral("part5 = 5\npart6 = 1\n"))
            << QStringLiteral("testrules.ini line 8: \"part6\" is not a setting of a rule set; the settings are name, "
                              "in_force_from, part1 to part5, minutes, warning_minutes_left, pass_mark and "
                              "all_right_parts");
        QTest::newRow("setting twice")
            << with(QStringLiteral("pass_mark = 15\n"), QStringLiteral("pass_mark = 15\npass_mark = 16\n"))
            << QStringLiteral("testrules.ini line 11: \"pass_mark\" is set twice in [current] (first on line 10)");
        QTest::newRow("not a number")
            << with(QStringLiteral("minutes = 45"), QStringLiteral("minutes = forty"))
            << QStringLiteral("testrules.ini line 8: minutes must be a whole number, not \"forty\"");
        // The warning must come before the end: with 45 minutes, 0 to 44 are allowed.
        QTest::newRow("warning after the end")
            << with(QStringLiteral("warning_minutes_left = 10"), QStringLiteral("warning_minutes_left = 45"))
            << QStringLiteral("testrules.ini line 9: warning_minutes_left is 45, but must be from 0 to 44");
        // The pass mark may not exceed the 20 questions drawn.
        QTest::newRow("pass mark above the questions")
            << with(QStringLiteral("pass_mark = 15"), QStringLiteral("pass_mark = 21"))
            << QStringLiteral("testrules.ini line 10: pass_mark is 21, but must be from 1 to 20");
        // Totals are checked per section, so the message names [current] and no line: 5 + 5 + 10 +
        // 5 = 25.
        QTest::newRow("too many questions")
            << with(QStringLiteral("part3 = 5"), QStringLiteral("part3 = 10"))
            << QStringLiteral("testrules.ini [current]: 25 questions are drawn, but a test holds at most 20");
        // A section without any part setting draws nothing.
        QTest::newRow("no questions")
            << QStringLiteral("[none]\nname = None\nminutes = 45\nwarning_minutes_left = 10\npass_mark = 1\n")
            << QStringLiteral("testrules.ini [none]: no questions are drawn: set part1 to part5");
        QTest::newRow("Part 4 drawn")
            << with(QStringLiteral("part5 = 5"), QStringLiteral("part4 = 5"))
            << QStringLiteral("testrules.ini line 7: part4 must be 0: Part 4 is the non-testable section, and a test "
                              "never draws from it");
        // The list is split on commas, and each Part named must have questions drawn from it.
        QTest::newRow("all right from an undrawn Part")
            << with(QStringLiteral("all_right_parts = 5"), QStringLiteral("all_right_parts = 5, 4"))
            << QStringLiteral("testrules.ini line 11: all_right_parts names Part 4, but the rule set draws no question "
                              "from it");
        // Each list item must be a Part number from 1 to 5.
        QTest::newRow("all right not a Part")
            << with(QStringLiteral("all_right_parts = 5"), QStringLiteral("all_right_parts = values"))
            << QStringLiteral("testrules.ini line 11: all_right_parts lists Part numbers from 1 to 5, separated by "
                              "commas; \"values\" is not one");
        // Deleting the line leaves pass_mark unset.
        QTest::newRow("missing setting")
            << with(QStringLiteral("pass_mark = 15\n"), QString())
            << QStringLiteral("testrules.ini [current]: the setting \"pass_mark\" is missing");
        // name is what the menu shows, so missing and empty are one fault.
        QTest::newRow("missing name")
            << with(QStringLiteral("name = Sample Test (Current Rules)\n"), QString())
            << QStringLiteral("testrules.ini [current]: the setting \"name\" is missing or empty; it is what the menu "
                              "shows");
        // Dates must be year-month-day; a day-first date is refused.
        QTest::newRow("bad date")
            << with(QStringLiteral("2020-11-15"), QStringLiteral("15/11/2020"))
            << QStringLiteral("testrules.ini line 3: in_force_from must be a date written as year-month-day, such as "
                              "2020-11-15, not \"15/11/2020\"");
        // The section name ends up in the result file's name, so a space is refused.
        QTest::newRow("section name unfit for a file name")
            << with(QStringLiteral("[current]"), QStringLiteral("[current rules]"))
            << QStringLiteral("testrules.ini line 1: the section name \"current rules\" may hold only letters, digits, "
                              "- and _ (at most 40), as it becomes part of the result file's name");
        // The key 2009 is kept for the built-in rules.
        QTest::newRow("built-in name taken")
            << with(QStringLiteral("[current]"), QStringLiteral("[2009]"))
            << QStringLiteral("testrules.ini line 1: [2009] is the name of the built-in rules of 2009, which stay as "
                              "they are; give this rule set another name");
        // A heading without its closing bracket.
        QTest::newRow("heading not closed")
            << with(QStringLiteral("[current]"), QStringLiteral("[current"))
            << QStringLiteral("testrules.ini line 1: the heading \"[current\" does not end with ]");
    }

    void faultsAreNamedInPlainWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        const TestRulesFile file = TestRulesFile::parse(text);
        // Other problems may appear too; on failure all of them are printed, one per line.
        QVERIFY2(file.problems.contains(problem), qPrintable(file.problems.join(u'\n')));
        // A rule set with a fault is never offered; a stray setting before the first
        // section belongs to none, so the section after it still is.
        QCOMPARE(file.ruleSets.size(), QTest::currentDataTag() == QLatin1String("setting before a section") ? 1 : 0);
    }

    void aFaultySectionDoesNotTakeTheOthersWithIt()
    {
        // [Current] repeats [current] in other case, and [short] checks that warning_minutes_left
        // may be 0.
        const QString text = CurrentRules + QStringLiteral("[Current]\nname = Twice\n") +
                             QStringLiteral("[short]\nname = Short test\npart1 = 2\nminutes = 5\n"
                                            "warning_minutes_left = 0\npass_mark = 2\n");
        const TestRulesFile file = TestRulesFile::parse(text);
        QCOMPARE(file.problems, QStringList{QStringLiteral("testrules.ini line 12: the rule set [Current] is already "
                                                           "defined on line 1")});
        // Only the repeated section is dropped; the sections around it stay, in file order.
        QCOMPARE(file.ruleSets.size(), 2);
        QCOMPARE(file.ruleSets.at(0).key, QStringLiteral("current"));
        QCOMPARE(file.ruleSets.at(1).key, QStringLiteral("short"));
        // 0 lies in the allowed range of 0 to 4 for a 5-minute test.
        QCOMPARE(file.ruleSets.at(1).warningMinutesLeft, 0);
    }

    void fileInTheHome()
    {
        TempHome home;
        // With no testrules.ini in the home, read reports absence with no rule sets and no
        // problem.
        const TestRulesFile absent = TestRulesFile::read(home.path());
        QVERIFY(!absent.present);
        QVERIFY(absent.ruleSets.isEmpty());
        QVERIFY(absent.problems.isEmpty());

        // A leading UTF-8 byte order mark is allowed.
        home.write(QStringLiteral("testrules.ini"), "\xEF\xBB\xBF" + CurrentRules.toUtf8());
        const TestRulesFile read = TestRulesFile::read(home.path());
        QVERIFY(read.present);
        QCOMPARE(read.problems, QStringList());
        QCOMPARE(read.ruleSets.size(), 1);

        // The byte 0xFF can never occur in UTF-8, so the file is rejected as a whole with a single
        // problem.
        home.write(QStringLiteral("testrules.ini"), "[a]\nname = \xFF\n");
        QCOMPARE(TestRulesFile::read(home.path()).problems, QStringList{QStringLiteral("testrules.ini is not UTF-8 text")});
        // One byte over MaxBytes is refused by size alone, though every line is a comment.
        home.write(QStringLiteral("testrules.ini"), QByteArray(TestRulesFile::MaxBytes + 1, ';'));
        QCOMPARE(TestRulesFile::read(home.path()).problems,
                 QStringList{QStringLiteral("testrules.ini is larger than 64 KiB; it cannot be a rules file")});
    }

    void sampleHomeShipsTheCurrentRules()
    {
        // TARVELO_SAMPLE_SOURCES points at the sources, so this reads the file that ships, not a
        // copy in a temporary home.
        QFile file(QStringLiteral(TARVELO_SAMPLE_SOURCES "/content/testrules.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const TestRulesFile read = TestRulesFile::parse(QString::fromUtf8(file.readAll()));
        QCOMPARE(read.problems, QStringList());
        QCOMPARE(read.ruleSets.size(), 1);
        // The shipped rules must compare equal to CurrentRules, so the two cannot drift apart.
        QCOMPARE(read.ruleSets.first(), TestRulesFile::parse(CurrentRules).ruleSets.first());
    }

    void rulesBoxSaysItInPlainWords()
    {
        const TestRules current = TestRulesFile::parse(CurrentRules).ruleSets.first();
        // Part 5 is named as Australian values, and the all-right rule adds a clause to the pass
        // line.
        QCOMPARE(rulesBoxLines(current),
                 (QStringList{QStringLiteral("This test has 20 questions: 5 from Part 1, 5 from Part 2, 5 from Part 3 "
                                             "and 5 on Australian values."),
                              QStringLiteral("You have 45 minutes. A message tells you when 10 minutes are left."),
                              QStringLiteral("To pass, you need at least 15 right answers, and all 5 Australian values "
                                             "questions right.")}));
        // With no all-right Part the pass line stops after the pass mark.
        QCOMPARE(rulesBoxLines(TestRules::rules2009()).last(), QStringLiteral("To pass, you need at least 15 right answers."));
    }

    // The line that says how a rule set stands beside the real test comes from the rule
    // set's own numbers and date, so it stays true for a home with other rules.
    void realTestLineComesFromTheRuleSet_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QString>("line");
        // An empty change list and a null until date leave CurrentRules as it is.
        QTest::newRow("the sample home's current rules")
            << QString() << QDate()
            << "Like the real test since 15 November 2020: 20 questions, 5 on Australian values, all 5 must be right";
        // The changes keep the total at 20: 4 from part1, 5, 5, and 6 from part5.
        QTest::newRow("other numbers and date")
            << "in_force_from = 2024-07-01\npart5 = 6\npart1 = 4\n" << QDate()
            << "Like the real test since 1 July 2024: 20 questions, 6 on Australian values, all 6 must be right";
        // With two all-right Parts both are named and their counts add: 5 + 5 = 10.
        QTest::newRow("two Parts that must be right")
            << "all_right_parts = 1, 5\n" << QDate()
            << "Like the real test since 15 November 2020: 20 questions, 5 from Part 1 and 5 on Australian values, "
               "all 10 must be right";
        // A valid until date turns since into from ... until.
        QTest::newRow("replaced by later rules")
            << QString() << QDate(2025, 3, 1)
            << "Like the real test from 15 November 2020 until 1 March 2025: 20 questions, 5 on Australian values, "
               "all 5 must be right";
        // A start after the reference day reads from, not since.
        QTest::newRow("not in force yet")
            << "in_force_from = 2027-01-01\n" << QDate()
            << "Like the real test from 1 January 2027: 20 questions, 5 on Australian values, all 5 must be right";
        // all_right_parts removed: the line stops after the question count.
        QTest::newRow("nothing must be right")
            << "all_right_parts =\n" << QDate() << "Like the real test since 15 November 2020: 20 questions";
        // in_force_from removed: the expected line is empty, and the parse still finds no problem,
        // so the setting may be absent.
        QTest::newRow("no date: nothing to claim") << "in_force_from =\n" << QDate() << "";
    }

    void realTestLineComesFromTheRuleSet()
    {
        QFETCH(QString, changes);
        QFETCH(QDate, until);
        QFETCH(QString, line);
        // A later line of a section replaces an earlier one of the same name.
        QString text = CurrentRules;
        // Each change is name = value; the key taken before = keeps its trailing blank, so "part5
        // " cannot match a longer name such as part50.
        for (const QString& change : changes.split(u'\n', Qt::SkipEmptyParts)) {
            const QString key = change.section(u'=', 0, 0);
            // Searching for a newline before the key only finds whole lines; the first line,
            // [current], has none before it and is never touched.
            const qsizetype at = text.indexOf(u'\n' + key);
            if (at >= 0)
                text.remove(at + 1, text.indexOf(u'\n', at + 1) - at);
            // A change ending in = is not appended, so the setting is removed rather than left
            // empty; the rows "nothing must be right" and "no date" rely on this.
            if (!change.endsWith(u'='))
                text += change + u'\n';
        }
        const TestRulesFile read = TestRulesFile::parse(text);
        // No problem is expected, so every edited text, including those lacking all_right_parts or
        // in_force_from, must parse without problems.
        QCOMPARE(read.problems, QStringList());
        // The fixed reference day decides between since and from in the line; a valid until date
        // adds the until part.
        QCOMPARE(realTestLine(read.ruleSets.first(), QDate(2026, 12, 13), until), line);
    }

    void the2009RulesSayTheyAreOld()
    {
        // The pass line gives the pass mark against the question total.
        QCOMPARE(passMarkLine(TestRules::rules2009()), QStringLiteral("15 of 20 are needed to pass."));
        // rules2009Line takes no rule set and names the 2009 rules.
        QVERIFY(rules2009Line().contains(QStringLiteral("rules of 2009")));
        QVERIFY(rules2009Line().contains(QStringLiteral("every Australian values question right")));
    }
};

// The macro supplies main; the moc include builds the Q_OBJECT class declared in this .cpp.
TARVELO_CORE_TEST_MAIN(TestTestRules)
#include "tst_testrules.moc"
