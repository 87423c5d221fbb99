// The random draws behind the sample test: the generator's refusals, its ranges and
// sorts, the mix, and whole test draws over many seeds.

#include "support/CoreTestMain.h"
#include "support/FakeServices.h"
#include "support/QuestionBank.h"

#include "sampletest/TestDraw.h"
#include "sampletest/clsNoRepeat.h"

#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace testsupport;

namespace {

// A question table with the given number of questions in each of the four Parts and the
// empty entry behind them; question numbers run from 1.
ContentTables tablesWithParts(int part1, int part2, int part3, int part4)
{
    // Every question gets the same three answers, page and explanation, so the tables differ only
    // in their Part sizes.
    return QuestionBank()
        .parts({part1, part2, part3, part4})
        .shape([](QuestionRecord& question, int, int) {
            question.Answer1 = QStringLiteral("One");
            question.Answer2 = QStringLiteral("Two");
            question.Answer3 = QStringLiteral("Three");
            question.PageNo = 7;
            question.PartTitle.clear();
            question.Explanation = QStringLiteral("Because.");
        })
        .tables();
}

// Looks only at the stored values, not the lower bound; equal neighbours still count as ascending.
bool isAscending(const NumberList& list)
{
    return std::is_sorted(list.values.cbegin(), list.values.cend());
}

// Duplicates collapse, so a set smaller than the list shows that a number repeated.
QSet<int> asSet(const NumberList& list)
{
    return QSet<int>(list.values.cbegin(), list.values.cend());
}

} // namespace

class tst_clsNoRepeat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusesInvalidRequests_data();
    void refusesInvalidRequests();
    void drawsDistinctNumbersInRange_data();
    void drawsDistinctNumbersInRange();
    void sortsThroughBothPaths_data();
    void sortsThroughBothPaths();
    void quickSortHandlesAwkwardLists();
    void mixLeavesShortListsAlone();
    void mixMovesEveryEntryAnywhere();
    void twoEntrySpanFinishesInEitherOrder();
    void rnd2StaysBelowItsUpperBoundAndLetsEventsRun();
    void testDrawsHoldTheRightPartsOverManySeeds();
    void partThreeDrawReachesItsLastQuestion();
    void shortPartsAreNamed_data();
    void shortPartsAreNamed();
    void chooseAnswerStoresTheRightFlag();
};

void tst_clsNoRepeat::refusesInvalidRequests_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<QString>("message");
    // Each row breaks one rule. "range too small" asks for 6 numbers from 5..9, where only 5
    // exist. "more than there are" starts at -3, which the draw treats as 0 (see the
    // negative-lowest row below), so it asks for 5 of the 4 numbers 0..3.
    QTest::newRow("quantity 0") << 0 << 10 << 0 << "Cannot process values less than one.";
    QTest::newRow("max 0") << 3 << 0 << 0 << "Cannot process values less than one.";
    QTest::newRow("lowest = max") << 3 << 10 << 10
                                  << "The lowest possible number is greater than or equal to the maximum value.";
    QTest::newRow("range too small") << 6 << 10 << 5 << "The base number is greater than or equal to the maximum value.";
    QTest::newRow("more than there are") << 5 << 4 << -3 << "Quantity requested is greater than the value to choose from.";
}

void tst_clsNoRepeat::refusesInvalidRequests()
{
    QFETCH(int, quantity);
    QFETCH(int, maxValue);
    QFETCH(int, lowest);
    QFETCH(QString, message);
    FakeServices fakes;
    const Services services = fakes.services();
    // Each refusal must raise one box under this title; the fake answers it with Ok.
    fakes.messageBoxes->expect(QStringLiteral("Non-Repeating Numbers"), MsgAnswer::Ok);
    clsNoRepeat generator(services);
    // The result starts filled, so the test can see that a refusal empties it.
    NumberList result(1, {9, 9});
    const bool sorted = false;
    QVERIFY(!generator.Non_Repeating_Numbers(quantity, maxValue, result, lowest, sorted));
    QVERIFY(result.isEmpty());
    QCOMPARE(fakes.messageBoxes->answered().size(), 1);
    const MessageBoxRequest& box = fakes.messageBoxes->answered().first().request;
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, MsgIcon::Information);
    QCOMPARE(box.buttons, MsgButtons::Ok);
}

void tst_clsNoRepeat::drawsDistinctNumbersInRange_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("expectedLow"); // the smallest number that may come out
    QTest::newRow("3 of 0..9") << 3 << 10 << 0 << 0;
    QTest::newRow("7 of 120..159") << 7 << 160 << 120 << 120;
    QTest::newRow("the whole range") << 8 << 20 << 12 << 12;
    // With lowest at -3 the numbers still come from 0..3, so 4 of 4 takes the whole range.
    QTest::newRow("negative lowest") << 4 << 4 << -3 << 0;
    QTest::newRow("one number") << 1 << 50 << 40 << 40;
    QTest::newRow("two of two") << 2 << 2 << 0 << 0;
}

void tst_clsNoRepeat::drawsDistinctNumbersInRange()
{
    QFETCH(int, quantity);
    QFETCH(int, maxValue);
    QFETCH(int, lowest);
    QFETCH(int, expectedLow);
    QSet<int> seen;
    // Each seed gets its own FakeServices with a seeded RandomSource, giving 60 separate draws.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        FakeServices fakes;
        fakes.random = std::make_shared<RandomSource>(seed);
        const Services services = fakes.services();
        clsNoRepeat generator(services);
        NumberList result;
        const bool sorted = false;
        QVERIFY(generator.Non_Repeating_Numbers(quantity, maxValue, result, lowest, sorted));
        // The list counts from 1, whatever the lowest number asked for.
        QCOMPARE(result.lowerBound, 1);
        QCOMPARE(result.values.size(), quantity);
        QCOMPARE(asSet(result).size(), quantity);
        for (int value : result.values) {
            QVERIFY2(value >= expectedLow && value < maxValue, qPrintable(QString::number(value)));
            seen.insert(value);
        }
    }
    // Over many seeds every number of the range turns up.
    QCOMPARE(seen.size(), maxValue - expectedLow);
}

void tst_clsNoRepeat::sortsThroughBothPaths_data()
{
    QTest::addColumn<int>("quantity");
    // The rows sit either side of 25 and 26, where the row names place the switch from the
    // exchange sort to QuickSort.
    QTest::newRow("exchange sort, 10") << 10;
    QTest::newRow("exchange sort, 25") << 25;
    QTest::newRow("QuickSort, 26") << 26;
    QTest::newRow("QuickSort, 30") << 30;
}

void tst_clsNoRepeat::sortsThroughBothPaths()
{
    QFETCH(int, quantity);
    FakeServices fakes;
    const Services services = fakes.services();
    clsNoRepeat generator(services);
    const int lowest = 100;
    NumberList sortedResult;
    const bool sorted = true;
    // 100..199 offers 100 candidates, enough for every row.
    QVERIFY(generator.Non_Repeating_Numbers(quantity, 200, sortedResult, lowest, sorted));
    QCOMPARE(sortedResult.values.size(), quantity);
    QVERIFY(isAscending(sortedResult));
    QCOMPARE(asSet(sortedResult).size(), quantity);

    // Unsorted draws keep their mixed order: some seed gives a list out of order.
    bool sawMixed = false;
    for (std::uint32_t seed = 1; seed <= 5 && !sawMixed; ++seed) {
        // Services is taken again after the source is swapped, so each new generator draws from
        // the new seed.
        fakes.random = std::make_shared<RandomSource>(seed);
        const Services reseeded = fakes.services();
        clsNoRepeat other(reseeded);
        NumberList result;
        const bool unsorted = false;
        QVERIFY(other.Non_Repeating_Numbers(quantity, 200, result, lowest, unsorted));
        sawMixed = !isAscending(result);
    }
    QVERIFY(sawMixed);
}

void tst_clsNoRepeat::quickSortHandlesAwkwardLists()
{
    FakeServices fakes;
    const Services services = fakes.services();
    clsNoRepeat generator(services);
    // The lists are descending, all equal, two entries, mixed with repeats and a negative, and a
    // single entry.
    const QVector<QVector<std::int32_t>> lists{
        {5, 4, 3, 2, 1}, {1, 1, 1, 1}, {2, 1}, {3, 9, 3, 9, 3, -4, 0, 12, 7, 7, 1}, {42}};
    for (const QVector<std::int32_t>& values : lists) {
        // Starting at 3, the list is addressed from 3 to upperBound(), and the sort must work on
        // those positions rather than on 0-based ones.
        NumberList list(3, values); // a lower bound other than 0 or 1
        int low = list.lowerBound;
        int high = list.upperBound();
        generator.QuickSort(list, low, high);
        QVector<std::int32_t> expected = values;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(list.values, expected);
    }
    // Only the given stretch is sorted.
    NumberList list(0, {9, 8, 7, 6, 5, 4});
    int low = 1;
    int high = 4;
    generator.QuickSort(list, low, high);
    QCOMPARE(list.values, (QVector<std::int32_t>{9, 5, 6, 7, 8, 4}));
}

void tst_clsNoRepeat::mixLeavesShortListsAlone()
{
    FakeServices fakes;
    const Services services = fakes.services();
    clsNoRepeat generator(services);
    NumberList fromZero(0, {10, 11});
    // Two entries counted from 0 are not mixed: no copy comes back and the values keep their
    // order.
    QVERIFY(!generator.Mix_The_Numbers(fromZero).has_value());
    QCOMPARE(fromZero.values, (QVector<std::int32_t>{10, 11}));
    NumberList single(1, {7});
    QVERIFY(!generator.Mix_The_Numbers(single).has_value());
    // A refused mix lets no events run.
    QCOMPARE(fakes.events->pumps, 0);
}

void tst_clsNoRepeat::mixMovesEveryEntryAnywhere()
{
    // Counted from 1, every entry can end anywhere; counted from 0, the last one stays.
    QSet<QPair<int, int>> fromOne;   // (value, position)
    bool zeroListKeptItsLast = true;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        FakeServices fakes;
        fakes.random = std::make_shared<RandomSource>(seed);
        const Services services = fakes.services();
        clsNoRepeat generator(services);
        // Counted from 1, list(position) reads positions 1..20.
        NumberList list(1, {});
        for (int i = 1; i <= 20; ++i)
            list.values.append(i);
        const std::optional<NumberList> copy = generator.Mix_The_Numbers(list);
        QVERIFY(copy.has_value());
        // The returned copy matches the list as mixed.
        QCOMPARE(*copy, list);
        QCOMPARE(asSet(list).size(), 20);
        for (int position = 1; position <= 20; ++position)
            fromOne.insert({list(position), position});

        NumberList zero(0, {0, 1, 2, 3, 4, 5});
        generator.Mix_The_Numbers(zero);
        // zero(5) is the last of the six entries counted from 0, and it must still hold 5 after
        // every seed.
        zeroListKeptItsLast = zeroListKeptItsLast && zero(5) == 5;
    }
    QCOMPARE(fromOne.size(), 20 * 20);
    QVERIFY(zeroListKeptItsLast);
}

void tst_clsNoRepeat::twoEntrySpanFinishesInEitherOrder()
{
    // A span of two entries has only one partner to draw for its first entry; the mix
    // must still end, and both orders must be possible.
    QSet<QVector<std::int32_t>> orders;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        FakeServices fakes;
        fakes.random = std::make_shared<RandomSource>(seed);
        const Services services = fakes.services();
        clsNoRepeat generator(services);
        NumberList pair(1, {1, 2});
        QVERIFY(generator.Mix_The_Numbers(pair).has_value());
        orders.insert(pair.values);

        NumberList result;
        const int lowest = 0;
        const bool sorted = false;
        // Drawing 2 of 0..1 goes through the same two-entry span and must give both numbers.
        QVERIFY(generator.Non_Repeating_Numbers(2, 2, result, lowest, sorted));
        QCOMPARE(asSet(result), (QSet<int>{0, 1}));
    }
    // Over 40 seeds, both {1, 2} and {2, 1} must turn up.
    QCOMPARE(orders.size(), 2);
}

void tst_clsNoRepeat::rnd2StaysBelowItsUpperBoundAndLetsEventsRun()
{
    FakeServices fakes;
    const Services services = fakes.services();
    clsNoRepeat generator(services);
    for (int i = 0; i < 2000; ++i) {
        const float value = generator.Rnd2(120, 160);
        QVERIFY(value >= 120.0f && value < 160.0f);
    }
    // Events ran before the first draw and every 32nd after it.
    QCOMPARE(fakes.events->pumps, 2000 / 32 + 1);

    // The largest r the source can give, 1 - 2^-53, rounds up to High in single
    // precision; the whole part must still be inside the range.
    const double largest = 1.0 - 0x1p-53;
    // 120 + largest * 40 rounds to exactly 160.0f, the upper bound itself.
    QCOMPARE(float(120.0 + largest * 40.0), 160.0f);
    // Even so, the floor of valueInRange stays at 159 for 120..160 and at 9 for 5..10.
    QCOMPARE(int(std::floor(valueInRange(largest, 120, 160))), 159);
    QCOMPARE(int(std::floor(valueInRange(largest, 5, 10))), 9);
    // r = 0 gives Low exactly, and r = 0.5 over 0..10 gives the midpoint 5.
    QCOMPARE(valueInRange(0.0, 120, 160), 120.0f);
    QCOMPARE(valueInRange(0.5, 0, 10), 5.0f);
}

void tst_clsNoRepeat::testDrawsHoldTheRightPartsOverManySeeds()
{
    // Each of these Parts holds more questions than a test takes from it, so the counts checked
    // below come from the draw alone.
    const ContentTables tables = tablesWithParts(36, 31, 50, 31);
    // One set per test position gathers the Parts seen there over all seeds.
    QVector<QSet<int>> partsAtPosition(SessionState::TestLength);
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        FakeServices fakes;
        fakes.random = std::make_shared<RandomSource>(seed);
        const QVector<int> drawn = TestDraw::drawQuestionIndexes(tables, fakes.services());
        QCOMPARE(drawn.size(), SessionState::TestLength);
        // A set as large as the draw proves that no question index repeats.
        QCOMPARE(QSet<int>(drawn.cbegin(), drawn.cend()).size(), SessionState::TestLength);
        int inPart[4] = {0, 0, 0, 0};
        for (int position = 0; position < drawn.size(); ++position) {
            const int index = drawn.at(position);
            // Indexes below PartStart2 belong to Part 1, and each later start opens the next Part.
            const int part = index < tables.PartStart2 ? 1 : index < tables.PartStart3 ? 2 : index < tables.PartStart4 ? 3 : 4;
            ++inPart[part - 1];
            partsAtPosition[position].insert(part);
        }
        // A test takes 3 questions from Part 1, 7 from Part 2, 10 from Part 3 and none from Part
        // 4, 20 in all.
        QCOMPARE(inPart[0], 3);
        QCOMPARE(inPart[1], 7);
        QCOMPARE(inPart[2], 10);
        QCOMPARE(inPart[3], 0);
    }
    // Mixed: every position of the test has held questions of all three Parts.
    for (int position = 0; position < SessionState::TestLength; ++position)
        QCOMPARE(partsAtPosition[position], (QSet<int>{1, 2, 3}));
}

void tst_clsNoRepeat::partThreeDrawReachesItsLastQuestion()
{
    // Exactly ten Part 3 questions: a test needs every one, the last included.
    const ContentTables tables = tablesWithParts(3, 7, 10, 2);
    FakeServices fakes;
    // No seed is set here, so the default source serves; every question of Parts 1 to 3 must be
    // drawn whatever the order.
    const QVector<int> drawn = TestDraw::drawQuestionIndexes(tables, fakes.services());
    QCOMPARE(drawn.size(), 20);
    QList<int> sorted(drawn.cbegin(), drawn.cend());
    std::sort(sorted.begin(), sorted.end());
    QList<int> everyTestable;
    for (int i = 0; i < tables.PartStart4; ++i)
        everyTestable << i;
    // Once sorted, the draw must equal every index from 0 to PartStart4 - 1, so the last question
    // of Part 3 is in it.
    QCOMPARE(sorted, everyTestable);
    QVERIFY(fakes.events->pumps > 0); // every draw let events run
    // With enough questions in every Part, no box appears.
    QCOMPARE(fakes.messageBoxes->answered().size(), 0);
}

void tst_clsNoRepeat::shortPartsAreNamed_data()
{
    QTest::addColumn<int>("part1");
    QTest::addColumn<int>("part2");
    QTest::addColumn<int>("part3");
    QTest::addColumn<QString>("message");
    // %1 is the count needed, %2 the Part and %3 the count held. Part 1 needs 3, Part 2 needs 7
    // and Part 3 needs 10.
    const QString text = QStringLiteral("The sample test cannot start: it needs %1 questions from Part %2 of the booklet, "
                                        "but the question bank holds only %3.");
    // Enough questions give an empty text.
    QTest::newRow("enough") << 3 << 7 << 10 << QString();
    QTest::newRow("Part 1 short") << 2 << 7 << 10 << text.arg(3).arg(1).arg(2);
    QTest::newRow("Part 2 short") << 3 << 6 << 10 << text.arg(7).arg(2).arg(6);
    // Parts 1 and 2 hold 30 each here, so only Part 3 is short and is the one named.
    QTest::newRow("Part 3 short") << 30 << 30 << 9 << text.arg(10).arg(3).arg(9);
    QTest::newRow("Part 3 empty") << 30 << 30 << 0 << text.arg(10).arg(3).arg(0);
}

void tst_clsNoRepeat::shortPartsAreNamed()
{
    QFETCH(int, part1);
    QFETCH(int, part2);
    QFETCH(int, part3);
    QFETCH(QString, message);
    // Part 4 gets 3 questions in every row, and the expected texts never involve it.
    QCOMPARE(TestDraw::shortageText(tablesWithParts(part1, part2, part3, 3)), message);
}

void tst_clsNoRepeat::chooseAnswerStoresTheRightFlag()
{
    SessionState state;
    // Options count from 0, so 2 is the third option.
    state.TestQuestions[4].CorrectAnswer = 2;
    TestDraw::chooseAnswer(state, 4, 2);
    QCOMPARE(state.TestAnswers[4].Chosen, std::int16_t(2));
    QCOMPARE(state.TestAnswers[4].Correct, std::int16_t(1));
    TestDraw::chooseAnswer(state, 4, 0); // a changed answer replaces the first one
    QCOMPARE(state.TestAnswers[4].Chosen, std::int16_t(0));
    QCOMPARE(state.TestAnswers[4].Correct, std::int16_t(0));
    // Clearing sets the chosen answer back to NoAnswer, checked here on test question 4.
    TestDraw::clearTestAnswers(state);
    QCOMPARE(state.TestAnswers[4].Chosen, TestAnswer::NoAnswer);
}

TARVELO_CORE_TEST_MAIN(tst_clsNoRepeat)
#include "tst_clsnorepeat.moc"
