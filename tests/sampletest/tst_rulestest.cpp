// A sample test under a rule set other than the built-in one: the draw (right count from
// each Part, no repeats, nothing from a Part outside the set), the verdict with its
// reason, the marking and the result file.

#include "core/ResultFileWriter.h"
#include "sampletest/RulesClock.h"
#include "sampletest/RulesDraw.h"
#include "sampletest/RulesResult.h"
#include "sampletest/TestDraw.h"
#include "sampletest/TestResult.h"
#include "sampletest/TestRulesFile.h"
#include "support/CoreTestMain.h"
#include "support/FakeServices.h"
#include "support/QuestionBank.h"

#include <QRegularExpression>
#include <QSet>

using namespace testsupport;

using PartSizes = std::array<int, 5>;

namespace {

// Parts of the given sizes, the fifth only when its size is not negative; question
// numbers run from 1.
ContentTables tablesWithParts(const std::array<int, 5>& sizes)
{
    QuestionBank bank;
    for (int part = 1; part <= 5; ++part)
        bank.part(part, sizes[part - 1]);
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

TestRules currentRules()
{
    return TestRulesFile::parse(QStringLiteral("[current]\nname = Sample Test (Current Rules)\n"
                                               "part1 = 5\npart2 = 5\npart3 = 5\npart5 = 5\nminutes = 45\n"
                                               "warning_minutes_left = 10\npass_mark = 15\nall_right_parts = 5\n"))
        .ruleSets.value(0);
}

} // namespace

class TestRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawTakesTheRightCountFromEachPart()
    {
        const ContentTables tables = tablesWithParts({8, 9, 10, 6, 7});
        const TestRules rules = currentRules();
        QSet<int> valuesSeen;
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            FakeServices fakes;
            fakes.random = std::make_shared<RandomSource>(seed);
            const QVector<int> drawn = RulesDraw::drawQuestionIndexes(rules, tables, fakes.services());
            QCOMPARE(drawn.size(), 20);
            QCOMPARE(QSet<int>(drawn.cbegin(), drawn.cend()).size(), 20);
            std::array<int, 6> perPart{};
            for (int index : drawn) {
                ++perPart[tables.partOf(index)];
                if (tables.partOf(index) == 5)
                    valuesSeen.insert(index);
            }
            QCOMPARE(perPart, (std::array<int, 6>{0, 5, 5, 5, 0, 5}));
            QVERIFY(fakes.messageBoxes->answered().isEmpty());
        }
        // Every values question can come up, the last one included.
        QCOMPARE(valuesSeen.size(), 7);
    }

    void drawUsesTheProgramsGenerator()
    {
        const ContentTables tables = tablesWithParts({8, 9, 10, 6, 7});
        FakeServices first;
        FakeServices second;
        const QVector<int> a = RulesDraw::drawQuestionIndexes(currentRules(), tables, first.services());
        const QVector<int> b = RulesDraw::drawQuestionIndexes(currentRules(), tables, second.services());
        QCOMPARE(a, b); // the same seed, the same test
        const QVector<int> c = RulesDraw::drawQuestionIndexes(currentRules(), tables, first.services());
        QVERIFY(a != c); // the generator moved on
    }

    void drawOfSingleQuestionsAndWholeParts()
    {
        // One question from a Part goes through the generator's single-number path; a
        // quota equal to the Part's size takes all of it.
        const ContentTables tables = tablesWithParts({1, 9, 10, 6, 4});
        TestRules rules = currentRules();
        rules.perPart = {1, 0, 0, 0, 4};
        FakeServices fakes;
        QVector<int> drawn = RulesDraw::drawQuestionIndexes(rules, tables, fakes.services());
        std::sort(drawn.begin(), drawn.end());
        QCOMPARE(drawn, (QVector<int>{0, 26, 27, 28, 29}));
    }

    void shortPartsAreNamedBeforeAnyDraw_data()
    {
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
        QTest::newRow("15 right, every values question wrong")
            << true << 15 << 5 << false << QStringLiteral("Not passed: all 5 Australian values questions were wrong");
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
        TestDraw::fillTestQuestions(state, tables, drawn);
        // Every answer right but the first values question; the sixth question left unanswered.
        int firstValues = -1;
        for (int i = 0; i < 20; ++i) {
            const bool values = tables.partOf(drawn[i]) == 5;
            if (values && firstValues < 0) {
                firstValues = i;
                TestDraw::chooseAnswer(state, i, (state.TestQuestions[i].CorrectAnswer + 1) % 3);
            } else if (i != 5 || values) {
                TestDraw::chooseAnswer(state, i, state.TestQuestions[i].CorrectAnswer);
            }
        }
        const RulesResult::MarkedTest test = RulesResult::markTest(rules, state, tables);
        QCOMPARE(test.rows.size(), 20);
        const int expectedRight = tables.partOf(drawn[5]) == 5 ? 19 : 18;
        QCOMPARE(test.correctCount, expectedRight);
        QCOMPARE(test.mustRightAsked, 5);
        QCOMPARE(test.mustRightWrong, 1);
        QVERIFY(!test.result.passed);
        QCOMPARE(test.result.text, QStringLiteral("Not passed: 1 of the 5 Australian values questions was wrong"));
        QCOMPARE(test.rows[firstValues].part, 5);
        QVERIFY(test.rows[firstValues].mustBeRight);
        QCOMPARE(test.score(), QStringLiteral("%1/20").arg(expectedRight));

        const QDate date(2026, 12, 13);
        const QStringList lines = RulesResult::resultLines(rules, test, date);
        QCOMPARE(lines.size(), 23);
        QCOMPARE(lines[0], QStringLiteral("Tested on ") + ResultFileWriter::fileDateText(date));
        QCOMPARE(lines[1], QStringLiteral("Rules: Sample Test (Current Rules)"));
        QCOMPARE(lines[2 + firstValues],
                 QStringLiteral("Question=%1Correct Answer is %2Your Answer was %3= FAIL (must be right)")
                     .arg(drawn[firstValues] + 1)
                     .arg(state.TestQuestions[firstValues].CorrectAnswer + 1)
                     .arg((state.TestQuestions[firstValues].CorrectAnswer + 1) % 3 + 1));
        QCOMPARE(lines.last(), test.result.text + QStringLiteral(" Result = %1/20").arg(expectedRight));
    }

    void clockRunsForTheRuleSetsTime_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("warning");
        QTest::addColumn<int>("warningTick"); // 0: none
        QTest::newRow("45 minutes, warning at 10") << 45 << 10 << 35 * 60;
        QTest::newRow("5 minutes, warning at 1") << 5 << 1 << 4 * 60;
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
        if (warning > 0) {
            QCOMPARE(clock.warningTitle(), QStringLiteral("Warning - %1 mins remaining").arg(warning));
            QCOMPARE(clock.warningText(), QStringLiteral("You have %1 mins remaining!\r\nPress OK to continue").arg(warning));
        }
    }

    void resultFileNeverReplacesOneOfThe2009Rules()
    {
        const QDate date(2026, 12, 13);
        const QString of2009 = QStringLiteral("result") + ResultFileWriter::datePart(date) + QStringLiteral(".txt");
        const QString current = RulesResult::resultFileName(currentRules(), date);
        QCOMPARE(current, QStringLiteral("result-current-") + of2009.mid(6));
        QVERIFY(QRegularExpression(QStringLiteral("^result-current-\\d+\\.txt$")).match(current).hasMatch());
        QVERIFY(current != of2009);
        TestRules shouting = currentRules();
        shouting.key = QStringLiteral("NEW_Rules");
        QCOMPARE(RulesResult::resultFileName(shouting, date), QStringLiteral("result-new_rules-") + of2009.mid(6));
    }
};

TARVELO_CORE_TEST_MAIN(TestRulesTest)
#include "tst_rulestest.moc"
