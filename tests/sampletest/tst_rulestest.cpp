// A sample test under a rule set other than the built-in one: the draw (right count from
// each Part, no repeats, nothing from a Part outside the set), the verdict with its
// reason, the marking and the result file.

#include "core/ResultFileWriter.h"
#include "sampletest/RulesClock.h"
#include "sampletest/RulesDraw.h"
#include "sampletest/RulesResult.h"
#include "sampletest/TestDraw.h"
#include "sampletest/TestHistory.h"
#include "sampletest/TestResult.h"
#include "sampletest/TestRulesFile.h"
#include "content/ContentFile.h"
#include "content/ContentLoader.h"
#include "support/ContentFixture.h"
#include "support/CoreTestMain.h"
#include "support/FakeServices.h"
#include "support/QuestionBank.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>

#include <QRegularExpression>
#include <QSet>

using namespace testsupport;

using PartSizes = std::array<int, 5>;

namespace {

// Parts of the given sizes, the fifth only when its size is not negative; question
// numbers run from 1.
ContentTables tablesWithParts(const std::array<int, 5>& sizes)
{
    // Parts are added from one to five, so the indexes of each Part follow those of the one
    // before; with sizes {1, 9, 10, 6, 4}, Part 1 holds index 0 and Part 5 holds indexes 26 to 29,
    // as drawOfSingleQuestionsAndWholeParts expects.
    QuestionBank bank;
    for (int part = 1; part <= 5; ++part)
        bank.part(part, sizes[part - 1]);
    // Every question gets the same three option texts, no page and no explanation, so the banks
    // built here differ only in how many questions each Part holds.
    return bank
        .shape([](QuestionRecord& question, int, int) {
            question.Answer1 = QStringLiteral("One");
            question.Answer2 = QStringLiteral("Two");
            question.Answer3 = QStringLiteral("Three");
            question.PageNo = 0;
            question.Explanation.clear();
        })
        .tables();
}

// The rule set goes through the same parser as a rules file: 5 questions each from Parts 1, 2, 3
// and 5 (20 in all), 45 minutes, a warning at 10 minutes left, 15 to pass, and every Part 5
// question must be right.
TestRules currentRules()
{
    // value(0) gives a default-constructed TestRules if the text yields no rule set, rather than
    // reading past the end of the list.
    return TestRulesFile::parse(QStringLiteral("[current]\nname = Sample Test (Current Rules)\n"
                                               "part1 = 5\npart2 = 5\npart3 = 5\npart5 = 5\nminutes = 45\n"
                                               "warning_minutes_left = 10\npass_mark = 15\nall_right_parts = 5\n"))
        .ruleSets.value(0);
}

// What loading a home gave: its tables, the error boxes and the files named in the
// summary of short files.
struct LoadedHome {
    ContentTables tables;
    // One entry per error box, as number, label and bare file name, e.g. "5 Loadfile testQ2.etf".
    QStringList reports;
    // One entry per short file, as name and rows loaded over rows held, e.g. "testQ5.etf 6/7".
    QStringList shortFiles;
};

LoadedHome loadHome(const TempHome& home)
{
    LoadedHome loaded;
    FakeMessageBoxes boxes;
    // The second argument records each reported load error in the form kept in reports; the text
    // callback after it does nothing.
    ContentLoadContext context{boxes,
                               [&](int number, const QString& label, const QString& file) {
                                   loaded.reports << QStringLiteral("%1 %2 %3").arg(number).arg(label, QFileInfo(file).fileName());
                               },
                               [](const QString&) {}, ContentPassword};
    // Only the question banks: the index files are not the point here.
    loadContent(loaded.tables, home.path(), QStringLiteral("false"), context);
    // The match is on the end of the report, which is the bare file name added above.
    loaded.reports.removeIf([](const QString& report) { return report.endsWith(QLatin1String("pdfindx.etf")); });
    // Only the outcomes that shortContentFiles picks out of everything gathered while loading are
    // listed.
    for (const ContentFileOutcome& file : shortContentFiles(context.outcomes))
        loaded.shortFiles << QStringLiteral("%1 %2/%3").arg(QFileInfo(file.path).fileName()).arg(file.rowsLoaded).arg(file.rowsHeld);
    return loaded;
}

// Every index a few hundred draws take, under the rule set or the rules of 2009.
QSet<int> indexesEverDrawn(const TestRules& rules, const ContentTables& tables)
{
    QSet<int> drawn;
    // 300 fixed seeds make the set the same on every run, and a fresh FakeServices for each seed
    // keeps one draw from moving the generator of the next.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        FakeServices fakes;
        fakes.random = std::make_shared<RandomSource>(seed);
        // A built-in rule set goes through TestDraw and any other through RulesDraw, so one helper
        // covers both draws against the same tables.
        const QVector<int> indexes = rules.isBuiltIn() ? TestDraw::drawQuestionIndexes(tables, fakes.services())
                                                       : RulesDraw::drawQuestionIndexes(rules, tables, fakes.services());
        for (int index : indexes)
            drawn.insert(index);
    }
    return drawn;
}

} // namespace

// Each slot builds its own bank, home or services, so the slots share no state and can run in any
// order.
class TestRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawTakesTheRightCountFromEachPart()
    {
        // Every Part holds more questions than its quota, Part 4 included, so a draw that strayed
        // into Part 4 or took too many from a Part would show in the counts.
        const ContentTables tables = tablesWithParts({8, 9, 10, 6, 7});
        const TestRules rules = currentRules();
        QSet<int> valuesSeen;
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            FakeServices fakes;
            fakes.random = std::make_shared<RandomSource>(seed);
            const QVector<int> drawn = RulesDraw::drawQuestionIndexes(rules, tables, fakes.services());
            QCOMPARE(drawn.size(), 20);
            // A set of the drawn indexes as large as the list proves that no index repeats.
            QCOMPARE(QSet<int>(drawn.cbegin(), drawn.cend()).size(), 20);
            // Indexed by Part number, so slot 0 stays empty; Part 4 is in the bank but not in the
            // rules, so its slot must stay 0 as well.
            std::array<int, 6> perPart{};
            for (int index : drawn) {
                ++perPart[tables.partOf(index)];
                if (tables.partOf(index) == 5)
                    valuesSeen.insert(index);
            }
            QCOMPARE(perPart, (std::array<int, 6>{0, 5, 5, 5, 0, 5}));
            // A bank large enough for the rules must not raise any message box.
            QVERIFY(fakes.messageBoxes->answered().isEmpty());
        }
        // Every values question can come up, the last one included.
        QCOMPARE(valuesSeen.size(), 7);
    }

    void drawUsesTheProgramsGenerator()
    {
        const ContentTables tables = tablesWithParts({8, 9, 10, 6, 7});
        // Neither FakeServices is given a seed, so both start their generators alike and must give
        // the same draw.
        FakeServices first;
        FakeServices second;
        const QVector<int> a = RulesDraw::drawQuestionIndexes(currentRules(), tables, first.services());
        const QVector<int> b = RulesDraw::drawQuestionIndexes(currentRules(), tables, second.services());
        QCOMPARE(a, b); // the same seed, the same test
        // Drawing again through the first services continues its generator instead of starting it
        // anew.
        const QVector<int> c = RulesDraw::drawQuestionIndexes(currentRules(), tables, first.services());
        QVERIFY(a != c); // the generator moved on
    }

    void drawOfSingleQuestionsAndWholeParts()
    {
        // One question from a Part goes through the generator's single-number path; a
        // quota equal to the Part's size takes all of it.
        const ContentTables tables = tablesWithParts({1, 9, 10, 6, 4});
        TestRules rules = currentRules();
        // Part 1 gives 1 of its 1 question and Part 5 all 4 of its 4, so the result is fixed
        // whatever numbers the generator returns: index 0 and indexes 26 to 29.
        rules.perPart = {1, 0, 0, 0, 4};
        FakeServices fakes;
        QVector<int> drawn = RulesDraw::drawQuestionIndexes(rules, tables, fakes.services());
        // Sorting takes away the order of the draw, which this check does not care about.
        std::sort(drawn.begin(), drawn.end());
        QCOMPARE(drawn, (QVector<int>{0, 26, 27, 28, 29}));
    }

    void shortPartsAreNamedBeforeAnyDraw_data()
    {
        // Three cases, each with its own wording: no fifth file at all, a fifth file with 4 of the
        // 5 needed, and a short Part 2 while every other Part is large enough.
        QTest::addColumn<PartSizes>("sizes");
        QTest::addColumn<QString>("text");
        QTest::newRow("no fifth bank") << PartSizes{8, 9, 10, 6, -1}
                                       << QStringLiteral("The test \"Sample Test (Current Rules)\" cannot start: it needs "
                                                         "5 questions on Australian values, but this home has no file of "
                                                         "them (testQ5.etf).");
        QTest::newRow("too few values questions")
            << PartSizes{8, 9, 10, 6, 4}
            << QStringLiteral("The test \"Sample Test (Current Rules)\" cannot start: it needs 5 questions from Part 5 "
                              "of the booklet, but the question bank holds only 4.");
        QTest::newRow("too few in Part 2")
            << PartSizes{8, 3, 10, 6, 9}
            << QStringLiteral("The test \"Sample Test (Current Rules)\" cannot start: it needs 5 questions from Part 2 "
                              "of the booklet, but the question bank holds only 3.");
    }

    void shortPartsAreNamedBeforeAnyDraw()
    {
        QFETCH(PartSizes, sizes);
        QFETCH(QString, text);
        const ContentTables tables = tablesWithParts(sizes);
        // The shortage text is checked on its own first; the draw must then give an empty list
        // instead of asking anything.
        QCOMPARE(RulesDraw::shortageText(currentRules(), tables), text);
        FakeServices fakes; // any message box would fail the test
        QVERIFY(RulesDraw::drawQuestionIndexes(currentRules(), tables, fakes.services()).isEmpty());
        QVERIFY(fakes.messageBoxes->answered().isEmpty());
    }

    void verdictGivesItsReason_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("valuesWrong");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("text");
        // Under the current rules one wrong values question fails the test whatever the score, so
        // 15 and 19 right give the same text.
        QTest::newRow("15 right, a values question wrong")
            << true << 15 << 1 << false << QStringLiteral("Not passed: 1 of the 5 Australian values questions was wrong");
        QTest::newRow("19 right, a values question wrong")
            << true << 19 << 1 << false << QStringLiteral("Not passed: 1 of the 5 Australian values questions was wrong");
        QTest::newRow("15 right, all values right")
            << true << 15 << 0 << true
            << QStringLiteral("Passed: 15 of 20 right, and all 5 Australian values questions right");
        QTest::newRow("20 right") << true << 20 << 0 << true
                                  << QStringLiteral("Passed: 20 of 20 right, and all 5 Australian values questions right");
        QTest::newRow("13 right, all values right")
            << true << 13 << 0 << false << QStringLiteral("Not passed: 13 of 20 right; 15 are needed");
        // Both reasons hold: both are given, the score first.
        QTest::newRow("13 right, two values wrong")
            << true << 13 << 2 << false
            << QStringLiteral("Not passed: 13 of 20 right; 15 are needed, and 2 of the 5 Australian values questions "
                              "were wrong");
        // When every must-be-right question is wrong, the text says "all" instead of giving a
        // count.
        QTest::newRow("15 right, every values question wrong")
            << true << 15 << 5 << false << QStringLiteral("Not passed: all 5 Australian values questions were wrong");
        // The rules of 2009 have no values questions, so only the score against 15 decides.
        QTest::newRow("2009, 15 right") << false << 15 << 0 << true << QStringLiteral("Passed: 15 of 20 right");
        QTest::newRow("2009, 14 right") << false << 14 << 0 << false << QStringLiteral("Not passed: 14 of 20 right; 15 are needed");
    }

    void verdictGivesItsReason()
    {
        QFETCH(bool, current);
        QFETCH(int, right);
        QFETCH(int, valuesWrong);
        QFETCH(bool, passed);
        QFETCH(QString, text);
        const TestRules rules = current ? currentRules() : TestRules::rules2009();
        // The call passes 20 questions asked and either 5 must-be-right questions (current rules)
        // or none (2009), along with how many of those were answered wrong.
        const RulesResult::Verdict verdict = RulesResult::verdict(rules, right, 20, current ? 5 : 0, valuesWrong);
        QCOMPARE(verdict.passed, passed);
        QCOMPARE(verdict.text, text);
    }

    void markingFindsTheValuesQuestions()
    {
        const ContentTables tables = tablesWithParts({8, 9, 10, 6, 7});
        const TestRules rules = currentRules();
        FakeServices fakes;
        const QVector<int> drawn = RulesDraw::drawQuestionIndexes(rules, tables, fakes.services());
        QCOMPARE(drawn.size(), 20);
        SessionState state;
        // Position i of state.TestQuestions matches drawn[i]; the row and file line checks below
        // rely on that order.
        TestDraw::fillTestQuestions(state, tables, drawn);
        // Every answer right but the first values question; the sixth question left unanswered.
        int firstValues = -1;
        for (int i = 0; i < 20; ++i) {
            const bool values = tables.partOf(drawn[i]) == 5;
            if (values && firstValues < 0) {
                firstValues = i;
                // Among three options, (right + 1) % 3 always differs from the right one; e.g. 2
                // becomes 0.
                TestDraw::chooseAnswer(state, i, (state.TestQuestions[i].CorrectAnswer + 1) % 3);
            } else if (i != 5 || values) {
                TestDraw::chooseAnswer(state, i, state.TestQuestions[i].CorrectAnswer);
            }
        }
        const RulesResult::MarkedTest test = RulesResult::markTest(rules, state, tables);
        QCOMPARE(test.rows.size(), 20);
        // The unanswered question costs one more point unless it was a values question, in which
        // case it was answered: 19 right against 18.
        const int expectedRight = tables.partOf(drawn[5]) == 5 ? 19 : 18;
        QCOMPARE(test.correctCount, expectedRight);
        QCOMPARE(test.mustRightAsked, 5);
        QCOMPARE(test.mustRightWrong, 1);
        QVERIFY(!test.result.passed);
        QCOMPARE(test.result.text, QStringLiteral("Not passed: 1 of the 5 Australian values questions was wrong"));
        QCOMPARE(test.rows[firstValues].part, 5);
        QVERIFY(test.rows[firstValues].mustBeRight);
        // score() gives the right count over the 20 questions asked.
        QCOMPARE(test.score(), QStringLiteral("%1/20").arg(expectedRight));

        const QDate date(2026, 12, 13);
        const QStringList lines = RulesResult::resultLines(rules, test, date);
        // 23 lines: the date, the rules name, 20 question lines and the verdict.
        QCOMPARE(lines.size(), 23);
        QCOMPARE(lines[0], QStringLiteral("Tested on ") + ResultFileWriter::fileDateText(date));
        QCOMPARE(lines[1], QStringLiteral("Rules: Sample Test (Current Rules)"));
        // The file counts from 1: the question field is the bank index plus one, and the chosen
        // wrong option is ((right + 1) % 3) + 1.
        QCOMPARE(lines[2 + firstValues],
                 QStringLiteral("Question=%1Correct Answer is %2Your Answer was %3= FAIL (must be right)")
                     .arg(drawn[firstValues] + 1)
                     .arg(state.TestQuestions[firstValues].CorrectAnswer + 1)
                     .arg((state.TestQuestions[firstValues].CorrectAnswer + 1) % 3 + 1));
        QCOMPARE(lines.last(), test.result.text + QStringLiteral(" Result = %1/20").arg(expectedRight));
    }

    // Banks that share question numbers: a values bank numbered from 1, as an author may
    // number a new bank, and a 2009 test whose Part 2 is numbered from 1 as well. Every
    // answer to a question of the later bank is wrong; the result, its file and the
    // history must count those questions, not Part 1's questions of the same numbers.
    void banksSharingNumbersKeepTheirOwnQuestions_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<int>("renumberedPart");
        QTest::newRow("current rules, values numbered from 1") << true << 5;
        QTest::newRow("2009 rules, Part 2 numbered from 1") << false << 2;
    }

    void banksSharingNumbersKeepTheirOwnQuestions()
    {
        QFETCH(bool, current);
        QFETCH(int, renumberedPart);
        ContentTables tables = tablesWithParts({12, 12, 12, 6, 7});
        // The chosen Part's questions get numbers 1, 2, ..., so each one shares its number with
        // the Part 1 question at the same offset.
        for (int k = tables.partFirst(renumberedPart); k < tables.partEnd(renumberedPart); ++k) {
            QuestionRecord& question = tables.Questions[k];
            question.QuestNo = std::int16_t(k - tables.partFirst(renumberedPart) + 1);
            // A right option of its own, so marking against Part 1's twin gives another answer.
            question.CorrectAnswer = std::int16_t((tables.Questions[question.QuestNo - 1].CorrectAnswer + 1) % 3);
        }
        const TestRules rules = current ? currentRules() : TestRules::rules2009();
        FakeServices fakes;
        // The 2009 case goes through TestDraw instead of RulesDraw.
        const QVector<int> drawn = current ? RulesDraw::drawQuestionIndexes(rules, tables, fakes.services())
                                           : TestDraw::drawQuestionIndexes(tables, fakes.services());
        QCOMPARE(drawn.size(), 20);
        SessionState state;
        TestDraw::fillTestQuestions(state, tables, drawn);
        int wrong = 0;
        for (int i = 0; i < 20; ++i) {
            const bool renumbered = tables.partOf(drawn[i]) == renumberedPart;
            const int right = state.TestQuestions[i].CorrectAnswer;
            // Every question of the renumbered Part is answered wrong and every other one right,
            // so the right count must be 20 minus wrong.
            TestDraw::chooseAnswer(state, i, renumbered ? (right + 1) % 3 : right);
            wrong += renumbered ? 1 : 0;
        }
        // If no question from the renumbered Part were drawn, this case would prove nothing.
        QVERIFY(wrong > 0);

        QList<int> marked;
        QStringList fileLines;
        if (current) {
            const RulesResult::MarkedTest test = RulesResult::markTest(rules, state, tables);
            for (const RulesResult::MarkedQuestion& row : test.rows)
                marked << row.questionIndex;
            QCOMPARE(test.correctCount, 20 - wrong);
            QCOMPARE(test.mustRightAsked, 5);
            // Every values question belongs to the renumbered Part here, so all 5 are wrong.
            QCOMPARE(test.mustRightWrong, 5);
            QCOMPARE(test.result.text, QStringLiteral("Not passed: all 5 Australian values questions were wrong"));
            // mid(2, 20) skips the date and rules lines; the 2009 file has one header line, hence
            // mid(1, 20) below.
            fileLines = RulesResult::resultLines(rules, test, QDate(2026, 12, 13)).mid(2, 20);
        } else {
            const TestResult::MarkedTest test = TestResult::markTest(state);
            for (const TestResult::MarkedQuestion& row : test.rows)
                marked << row.questionIndex;
            QCOMPARE(test.correctCount, 20 - wrong);
            fileLines = TestResult::resultLines(test, QStringLiteral("13/12/26")).mid(1, 20);
        }
        // The marked rows must keep each drawn index in draw order, not the index of a question
        // that shares its number.
        QCOMPARE(marked, QList<int>(drawn.cbegin(), drawn.cend()));
        for (int i = 0; i < 20; ++i)
            QVERIFY2(fileLines[i].startsWith(QStringLiteral("Question=%1Correct").arg(drawn[i] + 1)),
                     qPrintable(fileLines[i]));

        const TestRecord record =
            TestHistory::record(rules, state, tables, QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC), 600, {});
        QCOMPARE(record.answers.size(), 20);
        for (int i = 0; i < 20; ++i) {
            // The key comes from the drawn index, so a record built from Part 1's twin would not
            // match it.
            QCOMPARE(record.answers[i].question.key, QuestionKey::forIndex(tables, drawn[i]).key);
            QCOMPARE(record.answers[i].right, tables.partOf(drawn[i]) != renumberedPart);
        }
    }

    // A bank that is missing leaves its start at 0: the Parts around it must still hold
    // what they hold, the shortage must name the Part that is really short, and one
    // missing file gives one box, not a second one in the summary.
    void missingBankKeepsEveryPartTrue_data()
    {
        QTest::addColumn<int>("missingPart");
        QTest::newRow("testQ2.etf") << 2;
        QTest::newRow("testQ3.etf") << 3;
        QTest::newRow("testQ4.etf") << 4;
    }

    void missingBankKeepsEveryPartTrue()
    {
        QFETCH(int, missingPart);
        const std::array<int, 5> sizes{36, 31, 50, 31, 12};
        TempHome home;
        QuestionBank().parts({sizes[0], sizes[1], sizes[2], sizes[3], sizes[4]}).withBookletRows().writeTo(home);
        const QString missing = QStringLiteral("testQ%1.etf").arg(missingPart);
        // Removing the file must give exactly one error box, reported as 5 with the label
        // Loadfile.
        QVERIFY(QFile::remove(home.filePath(missing)));
        const LoadedHome loaded = loadHome(home);
        QCOMPARE(loaded.reports, QStringList{QStringLiteral("5 Loadfile ") + missing});
        // The missing file must not also be listed among the short files.
        QCOMPARE(loaded.shortFiles, QStringList{});
        for (int part = 1; part <= 5; ++part) {
            // The missing Part has size 0 while every other Part keeps its own size, and every
            // index inside a Part must report that Part.
            const int expected = part == missingPart ? 0 : sizes[std::size_t(part - 1)];
            QCOMPARE(loaded.tables.partSize(part), expected);
            for (int k = loaded.tables.partFirst(part); k < loaded.tables.partEnd(part); ++k)
                QCOMPARE(loaded.tables.partOf(k), part);
        }
        const QString shortage = TestDraw::shortageText(loaded.tables);
        // The 2009 draw needs nothing from Part 4, so losing its file leaves no shortage.
        if (missingPart == 4) {
            QCOMPARE(shortage, QString());
            // The 2009 draw takes Part 3 to its own end, never on into the values.
            for (int index : indexesEverDrawn(TestRules::rules2009(), loaded.tables))
                QVERIFY2(loaded.tables.partOf(index) >= 1 && loaded.tables.partOf(index) <= 3, qPrintable(QString::number(index)));
            // Only reachable if the draw runs to the very end of Part 3 even though Part 4 is
            // empty after it.
            QVERIFY(indexesEverDrawn(TestRules::rules2009(), loaded.tables).contains(loaded.tables.partEnd(3) - 1));
        } else {
            QCOMPARE(shortage, QStringLiteral("The sample test cannot start: it needs %1 questions from Part %2 of the "
                                              "booklet, but the question bank holds only 0.")
                                   .arg(missingPart == 2 ? 7 : 10)
                                   .arg(missingPart));
        }
    }

    // An empty values file is named as such; a values row that cannot be read is left
    // out of every draw, reported once in the summary, and the rows behind it still load.
    void valuesBankThatIsEmptyOrHasABadRow()
    {
        TempHome home;
        QuestionBank().parts({8, 9, 10, 6, 7}).withBookletRows().writeTo(home);
        QFile empty(home.filePath(QStringLiteral("testQ5.etf")));
        // Truncating leaves the file in place with no rows, which must be worded differently from
        // a missing file.
        QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
        empty.close();
        LoadedHome loaded = loadHome(home);
        QCOMPARE(loaded.reports, QStringList{});
        // The Part counts as present with 0 questions, which is why the text below speaks of an
        // empty file.
        QVERIFY(loaded.tables.hasPart5());
        QCOMPARE(loaded.tables.partSize(5), 0);
        QCOMPARE(RulesDraw::shortageText(currentRules(), loaded.tables),
                 QStringLiteral("The test \"Sample Test (Current Rules)\" cannot start: it needs 5 questions on "
                                "Australian values, but their file (testQ5.etf) is empty."));

        QStringList rows;
        for (int n = 1; n <= 7; ++n)
            rows << QStringLiteral("%1\tValues question %1?\tYes\tNo\tN/A\t0\t24\tBecause %1.").arg(n);
        rows[2] = QStringLiteral("3\tValues question 3?\tYes"); // too few fields
        writeContentFile(home, QStringLiteral("testQ5.etf"), rows);
        loaded = loadHome(home);
        QCOMPARE(loaded.reports, QStringList{});
        // 6 of the 7 rows were read.
        QCOMPARE(loaded.shortFiles, QStringList{QStringLiteral("testQ5.etf 6/7")});
        const ContentTables& tables = loaded.tables;
        // The bad row still takes its slot, so Part 5 keeps 7 positions and the rows after it keep
        // their offsets.
        QCOMPARE(tables.partSize(5), 7);
        // The third row of Part 5, the one cut short.
        const int bad = tables.partFirst(5) + 2;
        QVERIFY(!tables.isAskable(bad));
        QCOMPARE(tables.Questions[bad + 1].Question, QStringLiteral("Values question 4?"));
        QCOMPARE(tables.askableOf(5).size(), 6);
        // Six askable values questions still cover the 5 that are needed.
        QVERIFY(RulesDraw::shortageText(currentRules(), tables).isEmpty());
        // 300 draws of 5 from 6 are expected to reach every askable question, and none may reach
        // the bad row.
        const QSet<int> drawn = indexesEverDrawn(currentRules(), tables);
        QVERIFY(!drawn.contains(bad));
        for (int k : tables.askableOf(5))
            QVERIFY(drawn.contains(k));
    }

    void clockRunsForTheRuleSetsTime_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("warning");
        QTest::addColumn<int>("warningTick"); // 0: none
        // The warning tick is the second at which the minutes left reach the warning: (45 - 10) *
        // 60 = 2100.
        QTest::newRow("45 minutes, warning at 10") << 45 << 10 << 35 * 60;
        QTest::newRow("5 minutes, warning at 1") << 5 << 1 << 4 * 60;
        // A warning of 0 minutes must give no Warning event at all.
        QTest::newRow("2 minutes, no warning") << 2 << 0 << 0;
    }

    void clockRunsForTheRuleSetsTime()
    {
        QFETCH(int, minutes);
        QFETCH(int, warning);
        QFETCH(int, warningTick);
        TestRules rules = currentRules();
        rules.minutes = minutes;
        rules.warningMinutesLeft = warning;
        RulesClock clock(rules);
        QCOMPARE(clock.caption(), QStringLiteral("%1 min :0 sec").arg(minutes));
        int warnedAt = 0;
        int endedAt = 0;
        // Ticking 5 seconds past the end, together with the checks in the switch, shows that each
        // event fires only once.
        for (int tick = 1; tick <= minutes * 60 + 5; ++tick) {
            switch (clock.tick()) {
            case RulesClock::Event::Warning: QCOMPARE(warnedAt, 0); warnedAt = tick; break;
            case RulesClock::Event::TimeUp: QCOMPARE(endedAt, 0); endedAt = tick; break;
            case RulesClock::Event::None: break;
            }
            if (tick == 1)
                QCOMPARE(clock.caption(), QStringLiteral("%1 min :59 sec").arg(minutes - 1));
        }
        QCOMPARE(warnedAt, warningTick);
        QCOMPARE(endedAt, minutes * 60);
        QCOMPARE(clock.caption(), QStringLiteral("0 min :0 sec"));
        // The box texts are checked only when a warning is set, since with 0 there is none to
        // word.
        if (warning > 0) {
            QCOMPARE(clock.warningTitle(), QStringLiteral("Warning - %1 mins remaining").arg(warning));
            QCOMPARE(clock.warningText(), QStringLiteral("You have %1 mins remaining!\r\nPress OK to continue").arg(warning));
        }
    }

    void resultFileNeverReplacesOneOfThe2009Rules()
    {
        const QDate date(2026, 12, 13);
        // The 2009 name is built from the same date part, so the two names differ only in their
        // prefix.
        const QString of2009 = QStringLiteral("result") + ResultFileWriter::datePart(date) + QStringLiteral(".txt");
        const QString current = RulesResult::resultFileName(currentRules(), date);
        // mid(6) drops "result", leaving the date part and ".txt".
        QCOMPARE(current, QStringLiteral("result-current-") + of2009.mid(6));
        QVERIFY(QRegularExpression(QStringLiteral("^result-current-\\d+\\.txt$")).match(current).hasMatch());
        QVERIFY(current != of2009);
        TestRules shouting = currentRules();
        // A key with capitals appears in lower case in the file name.
        shouting.key = QStringLiteral("NEW_Rules");
        QCOMPARE(RulesResult::resultFileName(shouting, date), QStringLiteral("result-new_rules-") + of2009.mid(6));
    }
};

TARVELO_CORE_TEST_MAIN(TestRulesTest)
#include "tst_rulestest.moc"
