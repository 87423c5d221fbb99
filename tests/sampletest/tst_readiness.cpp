// "Am I ready?": the answer chance of each question, the cautious estimate for questions
// never answered, and the chance of passing against closed forms worked out here on
// small banks (every set of drawn questions, every way of answering them).

#include "sampletest/ReadinessEstimate.h"
#include "sampletest/ReadinessSummary.h"
#include "support/CoreTestMain.h"
#include "support/QuestionBank.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace ReadinessEstimate;

namespace {

// A bank whose Parts hold the given numbers of questions, in order, all with three
// options unless `twoOptions` says otherwise.
Bank bankWithParts(const std::array<int, 5>& sizes, const QVector<int>& twoOptions = {})
{
    Bank bank;
    int next = 0;
    for (int part = 0; part < 5; ++part) {
        bank.parts[part] = {next, next + sizes[part]};
        next += sizes[part];
    }
    bank.optionCounts = QVector<int>(next, 3);
    for (int index : twoOptions)
        bank.optionCounts[index] = 2;
    return bank;
}

TestRules rulesDrawing(const std::array<int, 5>& perPart, int passMark, bool valuesMustBeRight)
{
    TestRules rules;
    rules.key = QStringLiteral("test");
    rules.name = QStringLiteral("Test");
    rules.perPart = perPart;
    rules.minutes = 45;
    rules.passMark = passMark;
    rules.allRight[4] = valuesMustBeRight;
    return rules;
}

struct Exact {
    double pass = 0.0;
    double score = 0.0;
    double allRight = 0.0;
};

// Every way of answering the questions `set`, one by one: the closed form for a test of
// exactly these questions.
Exact everyAnswer(const QVector<int>& set, const QVector<bool>& mustBeRight, const QVector<double>& p, int passMark)
{
    Exact exact;
    const int n = int(set.size());
    for (std::uint32_t outcome = 0; outcome < (1u << n); ++outcome) {
        double chance = 1.0;
        int right = 0;
        bool allRight = true;
        for (int i = 0; i < n; ++i) {
            const bool isRight = outcome & (1u << i);
            chance *= isRight ? p[set[i]] : 1.0 - p[set[i]];
            right += isRight ? 1 : 0;
            allRight = allRight && (isRight || !mustBeRight[i]);
        }
        if (right >= passMark)
            exact.score += chance;
        if (allRight)
            exact.allRight += chance;
        if (right >= passMark && allRight)
            exact.pass += chance;
    }
    return exact;
}

// Every set of questions the rules can draw from the bank, each as likely as the next,
// answered every way: the closed form of the whole estimate.
Exact everyTest(const TestRules& rules, const Bank& bank, const QVector<double>& p)
{
    QVector<QVector<int>> choices{{}}; // partial sets
    QVector<QVector<bool>> must{{}};
    for (int part = 1; part <= 5; ++part) {
        const int wanted = rules.drawnFrom(part);
        if (wanted == 0)
            continue;
        const auto [first, end] = bank.parts[part - 1];
        QVector<QVector<int>> subsets;
        std::function<void(int, QVector<int>)> pick = [&](int from, QVector<int> chosen) {
            if (chosen.size() == wanted) {
                subsets.append(chosen);
                return;
            }
            for (int i = from; i < end; ++i)
                pick(i + 1, chosen + QVector<int>{i});
        };
        pick(first, {});
        QVector<QVector<int>> nextChoices;
        QVector<QVector<bool>> nextMust;
        for (int c = 0; c < choices.size(); ++c) {
            for (const QVector<int>& subset : subsets) {
                nextChoices.append(choices[c] + subset);
                nextMust.append(must[c] + QVector<bool>(subset.size(), rules.mustAllBeRight(part)));
            }
        }
        choices = nextChoices;
        must = nextMust;
    }
    Exact mean;
    for (int c = 0; c < choices.size(); ++c) {
        const Exact one = everyAnswer(choices[c], must[c], p, rules.passMark);
        mean.pass += one.pass / choices.size();
        mean.score += one.score / choices.size();
        mean.allRight += one.allRight / choices.size();
    }
    return mean;
}

// The chance of passing a test of all `count` questions, by counting right answers one
// question at a time: chance[c][a] of c right so far, a = 1 while every question that must
// be right is.
double passByCounting(const QVector<double>& p, const QVector<bool>& mustBeRight, int passMark)
{
    QVector<std::array<double, 2>> chance(p.size() + 1, {0.0, 0.0});
    chance[0][1] = 1.0;
    for (int q = 0; q < p.size(); ++q) {
        for (int c = q; c >= 0; --c) {
            for (int a = 0; a < 2; ++a) {
                const double here = chance[c][a];
                chance[c][a] = 0.0;
                chance[c + 1][a] += here * p[q];
                chance[c][mustBeRight[q] ? 0 : a] += here * (1.0 - p[q]);
            }
        }
    }
    double pass = 0.0;
    for (int c = passMark; c <= p.size(); ++c)
        pass += chance[c][1];
    return pass;
}

QVector<double> spreadChances(int count, unsigned seed)
{
    std::mt19937 engine(seed);
    QVector<double> p(count);
    for (double& chance : p)
        chance = std::uniform_real_distribution<double>(0.35, 1.0)(engine);
    return p;
}

} // namespace

class TestReadiness : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unansweredQuestionsTakeACautiousEstimate_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("options");
        QTest::addColumn<double>("chance");
        QTest::newRow("no answers, three options") << 0 << 0 << 3 << 1.0 / 3;
        QTest::newRow("no answers, two options") << 0 << 0 << 2 << 0.5;
        QTest::newRow("8 of 10 first answers right") << 8 << 10 << 3 << (8 + 2.0 / 3) / 12;
        QTest::newRow("all 10 right stays below 1") << 10 << 10 << 2 << 11.0 / 12;
        QTest::newRow("worse than guessing is a guess") << 0 << 10 << 3 << 1.0 / 3;
        QTest::newRow("one right answer is no proof") << 1 << 1 << 3 << (1 + 2.0 / 3) / 3;
    }

    void unansweredQuestionsTakeACautiousEstimate()
    {
        QFETCH(int, right);
        QFETCH(int, answered);
        QFETCH(int, options);
        QFETCH(double, chance);
        QCOMPARE(unansweredChance(right, answered, options), chance);
    }

    void answerChancesGuessWhatIsNotRecalled()
    {
        // Part 1: questions 0 to 3; Part 5: questions 4 and 5, never answered.
        const Bank bank = bankWithParts({4, 0, 0, 0, 2}, {1, 5});
        QVector<QuestionStudy> study(6);
        study[0] = {FirstAnswer::Right, 0.6};
        study[1] = {FirstAnswer::Wrong, 0.2}; // two options
        study[2] = {FirstAnswer::Right, std::numeric_limits<double>::quiet_NaN()};
        study[3] = {FirstAnswer::Never, 0.9}; // a recall without an answer means nothing
        const QVector<double> p = answerChances(bank, study);
        QCOMPARE(p.size(), 6);
        QCOMPARE(p[0], 0.6 + 0.4 / 3);
        QCOMPARE(p[1], 0.2 + 0.8 / 2);
        QCOMPARE(p[2], 1.0 / 3); // no usable recall: a guess
        QCOMPARE(p[3], unansweredChance(2, 3, 3));
        QCOMPARE(p[4], 1.0 / 3); // nothing answered in Part 5 yet
        QCOMPARE(p[5], 0.5);
        // A study list shorter than the bank leaves the rest unanswered.
        QCOMPARE(answerChances(bank, {}).at(3), 1.0 / 3);
    }

    void wholeBankDrawnMatchesCounting()
    {
        // The current rules on a bank that holds exactly the questions they draw.
        const Bank bank = bankWithParts({5, 5, 5, 0, 5});
        const TestRules rules = rulesDrawing({5, 5, 5, 0, 5}, 15, true);
        const QVector<double> p = spreadChances(20, 7);
        QVector<bool> must(20, false);
        for (int i = 15; i < 20; ++i)
            must[i] = true;
        const Result result = estimate(rules, bank, p);
        QVERIFY(result.problem.isEmpty());
        QCOMPARE(result.testsDrawn, MinTests);

        const double pass = passByCounting(p, must, 15);
        double allRight = 1.0;
        for (int i = 15; i < 20; ++i)
            allRight *= p[i];
        QVERIFY2(std::abs(result.passChance - pass) < 0.01, qPrintable(QStringLiteral("%1 %2").arg(result.passChance).arg(pass)));
        QVERIFY(std::abs(result.allRightChance - allRight) < 0.01);
        QVERIFY(std::abs(result.scoreChance - passByCounting(p, QVector<bool>(20, false), 15)) < 0.01);
        QVERIFY(std::abs(result.lostToAllRightRule - (result.scoreChance - result.passChance)) < 1e-12);
        QVERIFY(result.lostToAllRightRule > 0.0);
    }

    void studySuggestionsMatchTheirGain()
    {
        const Bank bank = bankWithParts({3, 3, 0, 0, 2});
        const TestRules rules = rulesDrawing({3, 3, 0, 0, 2}, 6, true);
        const QVector<double> p{0.9, 0.5, 0.8, 0.95, 0.6, 0.7, 0.85, 0.4};
        const Result result = estimate(rules, bank, p);
        const QVector<int> all{0, 1, 2, 3, 4, 5, 6, 7};
        const QVector<bool> must{false, false, false, false, false, false, true, true};
        const double base = everyAnswer(all, must, p, 6).pass;
        QVERIFY(std::abs(result.passChance - base) < 0.01);

        QVector<std::pair<double, int>> gains;
        for (int q = 0; q < 8; ++q) {
            QVector<double> better = p;
            better[q] = 1.0;
            gains.append({everyAnswer(all, must, better, 6).pass - base, q});
        }
        std::sort(gains.begin(), gains.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QCOMPARE(result.studyFirst.size(), 5);
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(result.studyFirst[k].questionIndex, gains[k].second);
            QVERIFY(std::abs(result.studyFirst[k].gain - gains[k].first) < 1e-9);
        }
        // The values question the learner knows least comes first.
        QCOMPARE(result.studyFirst.first().questionIndex, 7);
    }

    void drawnSubsetsMatchEveryTest()
    {
        // 3 of 6 questions from Part 1 and 2 of 4 from Part 5: the estimate draws sets
        // at random, the closed form takes all 80 of them.
        const Bank bank = bankWithParts({6, 0, 0, 0, 4}, {2, 7});
        const TestRules rules = rulesDrawing({3, 0, 0, 0, 2}, 4, true);
        const QVector<double> p{0.95, 0.4, 0.7, 0.85, 0.6, 0.99, 0.9, 0.5, 0.8, 0.65};
        const Exact exact = everyTest(rules, bank, p);
        const Result result = estimate(rules, bank, p, 40000);
        QCOMPARE(result.testsDrawn, 40000);
        QVERIFY2(std::abs(result.passChance - exact.pass) < 0.01,
                 qPrintable(QStringLiteral("%1 against %2").arg(result.passChance).arg(exact.pass)));
        QVERIFY(std::abs(result.scoreChance - exact.score) < 0.01);
        QVERIFY(std::abs(result.allRightChance - exact.allRight) < 0.01);

        // Without the values rule nothing is lost to it.
        const Result noRule = estimate(rulesDrawing({3, 0, 0, 0, 2}, 4, false), bank, p, 40000);
        QCOMPARE(noRule.lostToAllRightRule, 0.0);
        QVERIFY(std::abs(noRule.passChance - exact.score) < 0.01);
    }

    void sameKnowledgeGivesTheSameFigure()
    {
        const Bank bank = bankWithParts({30, 30, 30, 10, 20});
        const TestRules rules = rulesDrawing({5, 5, 5, 0, 5}, 15, true);
        const QVector<double> p = spreadChances(120, 3);
        const Result first = estimate(rules, bank, p);
        const Result second = estimate(rules, bank, p);
        QCOMPARE(first.passChance, second.passChance);
        QCOMPARE(estimate(rules, bank, p, 10).testsDrawn, MinTests);
        // Part 4 is never drawn, so studying it gains nothing.
        for (const Suggestion& suggestion : first.studyFirst)
            QVERIFY(suggestion.questionIndex < 90 || suggestion.questionIndex >= 100);
    }

    void summarySaysItInPlainWords()
    {
        const ContentTables tables =
            testsupport::QuestionBank()
                .part(1, 8)
                .shape([](QuestionRecord& question, int, int) {
                    question.Question = QStringLiteral("Question text %1?").arg(question.QuestNo);
                })
                .tables();
        TestRules rules = rulesDrawing({3, 3, 0, 0, 2}, 6, true);
        rules.name = QStringLiteral("Sample Test (Current Rules)");
        ReadinessEstimate::Result result;
        result.passChance = 0.264;
        result.scoreChance = 0.766;
        result.allRightChance = 0.286;
        result.studyFirst = {{7, 0.0412}, {6, 0.02}, {5, 0.0004}};
        // Advice first; a gain that rounds to nothing is left out.
        QCOMPARE(readinessSummaryLines(result, rules, tables),
                 (QStringList{QStringLiteral("Study these questions first:"),
                              QStringLiteral("Question 8: Question text 8? (your chance rises by about 4.1 points)"),
                              QStringLiteral("Question 7: Question text 7? (your chance rises by about 2.0 points)"),
                              QStringLiteral("Your chance of passing \"Sample Test (Current Rules)\": 26 %."),
                              QStringLiteral("Without the rule that all 2 Australian values questions must be right, it "
                                             "would be 77 %: the rule takes 51 points off. You have all of them right "
                                             "in 29 % of tests.")}));
        QCOMPARE(ReadinessSummary::of(result, rules, tables).studyQuestions, (QVector<int>{7, 6}));

        // Parts never practised come before all else, in plain words; one point is a point.
        result.unpractised = {{1, 37}, {5, 1}};
        result.scoreChance = 0.274;
        result.studyFirst = {{5, 0.0004}};
        QCOMPARE(readinessSummaryLines(result, rules, tables),
                 (QStringList{QStringLiteral("You have not practised Part 1 yet: 37 questions."),
                              QStringLiteral("You have not practised the Australian values yet: 1 question."),
                              QStringLiteral("Your chance of passing \"Sample Test (Current Rules)\": 26 %."),
                              QStringLiteral("Without the rule that all 2 Australian values questions must be right, it "
                                             "would be 27 %: the rule takes 1 point off. You have all of them right "
                                             "in 29 % of tests.")}));
        result.problem = QStringLiteral("No.");
        QCOMPARE(readinessSummaryLines(result, rules, tables), QStringList{QStringLiteral("No.")});
    }

    void impossibleRequestsSaySo()
    {
        const TestRules rules = rulesDrawing({5, 5, 5, 0, 5}, 15, true);
        const Result noValues = estimate(rules, bankWithParts({10, 10, 10, 5, 0}), QVector<double>(35, 0.5));
        QCOMPARE(noValues.problem, QStringLiteral("The test \"Test\" needs 5 questions from Part 5, but there are only 0."));
        QCOMPARE(noValues.passChance, 0.0);
        const Result shortList = estimate(rules, bankWithParts({10, 10, 10, 5, 5}), QVector<double>(30, 0.5));
        QCOMPARE(shortList.problem, QStringLiteral("30 answer chances were given for 40 questions."));
    }
};

TARVELO_CORE_TEST_MAIN(TestReadiness)
#include "tst_readiness.moc"
