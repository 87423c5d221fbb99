/*
 * Estimates the chance of passing a drawn test from each question's chance of being answered
 * right, and which questions would most raise that chance if always answered right. Bank::of turns
 * the content tables into Part ranges and option counts, and answerChances turns study records
 * into per-question chances. The main estimate checks the bank, then draws many tests with
 * TestSampler; for each draw it computes the pass chance exactly, with count distributions built
 * from the front and from the back, and adds up each drawn question's gain. The study overload
 * chains these steps and also lists Parts never practised.
 */
#include "sampletest/ReadinessEstimate.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace ReadinessEstimate {

namespace {

// Bounds every CountDistribution array; shortage rejects any test drawing more, so addTo never
// writes past the end.
constexpr int MaxDrawn = TestRules::MaxQuestions;
constexpr int SuggestionCount = 5;

// Keeps a chance in [0, 1]: 1.3 gives 1.0, while -0.2, 0 and NaN give 0, because NaN fails the
// comparison.
double clampedChance(double value)
{
    if (!(value > 0.0)) // also NaN
        return 0.0;
    return std::min(value, 1.0);
}

// A third answer of "N/A" in either case makes Bank::of count the question as two-option, so a
// pure guess is right half the time.
bool isTwoOption(const QuestionRecord& question)
{
    return question.Answer3 == QLatin1String("N/A") || question.Answer3 == QLatin1String("n/a");
}

// The distribution of the count of right answers, built up one question at a time.
// Only the entries 0 .. size are meaningful; the rest are never read.
struct CountDistribution {
    std::array<double, MaxDrawn + 1> chance;
    int size = 0; ///< questions added so far

    // Zero questions, so a count of 0 is certain; with size 0 no other entry is read.
    static CountDistribution none()
    {
        CountDistribution start;
        start.chance[0] = 1.0;
        return start;
    }
    /// `next` becomes this distribution with one more question, right with chance p.
    void addTo(double p, CountDistribution& next) const
    {
        next.size = size + 1;
        next.chance[0] = chance[0] * (1.0 - p);
        for (int c = 1; c <= size; ++c)
            next.chance[c] = chance[c] * (1.0 - p) + chance[c - 1] * p;
        next.chance[size + 1] = chance[size] * p;
    }
    // A count at or below 0 gives the whole mass, which is 1; a count above size gives 0.
    double atLeast(int count) const
    {
        double sum = 0.0;
        for (int c = std::max(count, 0); c <= size; ++c)
            sum += chance[c];
        return sum;
    }
};

// Draws tests: each Part keeps a shuffled list of its questions, and a test takes the
// first k after a partial shuffle of them. Whatever order the list is in, that gives
// every set of k questions the same chance, for a cost of k random numbers.
class TestSampler {
public:
    // Parts that draw nothing get no pool. shortage must have passed first, or `wanted` could
    // exceed the pool and the draw range would be empty. The same seed with the same rules and
    // bank repeats the same draws on the same standard library.
    TestSampler(const TestRules& rules, const Bank& bank, std::uint32_t seed) : m_engine(seed)
    {
        for (int part = 1; part <= TestRules::PartCount; ++part) {
            const int wanted = rules.drawnFrom(part);
            if (wanted == 0)
                continue;
            Pool pool;
            pool.wanted = wanted;
            const auto [first, end] = bank.parts[part - 1];
            pool.indexes.resize(end - first);
            std::iota(pool.indexes.begin(), pool.indexes.end(), first);
            pool.mustBeRight = rules.mustAllBeRight(part);
            m_pools.push_back(std::move(pool));
        }
    }

    // Fills the drawn questions: those that must be right, and the others.
    void draw(std::vector<int>& mustRight, std::vector<int>& others)
    {
        mustRight.clear();
        others.clear();
        for (Pool& pool : m_pools) {
            const int n = int(pool.indexes.size());
            for (int j = 0; j < pool.wanted; ++j) {
                // Partial Fisher–Yates: with n = 5 and 2 wanted, step 0 picks from 0..4 and step 1
                // from 1..4. Each swapped-in index is the drawn one, and the pool keeps its new
                // order for the next draw.
                const int pick = j + int(std::uniform_int_distribution<int>(0, n - j - 1)(m_engine));
                std::swap(pool.indexes[j], pool.indexes[pick]);
                (pool.mustBeRight ? mustRight : others).push_back(pool.indexes[j]);
            }
        }
    }

private:
    // Plain vectors: this loop runs millions of times, and Qt's containers check for a
    // shared copy on every write.
    struct Pool {
        std::vector<int> indexes;
        int wanted = 0;
        bool mustBeRight = false;
    };
    std::vector<Pool> m_pools;
    std::mt19937 m_engine;
};

// Returns the first problem found as a message, or an empty string when the rules can be worked
// out on this bank. Parts are checked in order before the total.
QString shortage(const TestRules& rules, const Bank& bank)
{
    for (int part = 1; part <= TestRules::PartCount; ++part) {
        const auto [first, end] = bank.parts[part - 1];
        const int available = std::max(0, end - first);
        if (rules.drawnFrom(part) > available)
            return QStringLiteral("The test \"%1\" needs %2 questions from Part %3, but there are only %4.")
                .arg(rules.name)
                .arg(rules.drawnFrom(part))
                .arg(part)
                .arg(available);
        if (available > 0 && (first < 0 || end > bank.questionCount()))
            return QStringLiteral("Part %1 lies outside the question bank.").arg(part);
    }
    if (rules.totalQuestions() < 1 || rules.totalQuestions() > MaxDrawn)
        return QStringLiteral("The test \"%1\" draws %2 questions; from 1 to %3 can be worked out.")
            .arg(rules.name)
            .arg(rules.totalQuestions())
            .arg(MaxDrawn);
    return QString();
}

} // namespace

// Clamping keeps every Part inside [0, count] with end never before first, so a faulty table gives
// an empty Part instead of indexes out of range.
Bank Bank::of(const ContentTables& tables)
{
    Bank bank;
    const int count = std::max(0, tables.questionEnd());
    for (int part = 1; part <= TestRules::PartCount; ++part) {
        const int first = std::clamp(tables.partFirst(part), 0, count);
        const int end = std::clamp(tables.partEnd(part), first, count);
        bank.parts[part - 1] = {first, end};
    }
    bank.optionCounts.resize(count);
    for (int i = 0; i < count; ++i)
        bank.optionCounts[i] = isTwoOption(tables.Questions.at(i)) ? 2 : 3;
    return bank;
}

// The Part's rate of right first answers, pulled toward a pure guess by PriorAnswers imagined
// answers, and never below the guess. With 3 options, 9 right of 10 and PriorAnswers = k, it is (9
// + k/3) / (10 + k).
double unansweredChance(int firstRight, int firstAnswered, int options)
{
    const double guess = 1.0 / std::max(options, 1);
    if (firstAnswered <= 0)
        return guess;
    const double estimate = (firstRight + PriorAnswers * guess) / (firstAnswered + PriorAnswers);
    return std::max(guess, estimate);
}

// Questions never answered take the Part's smoothed rate. Those answered but not last known take a
// pure guess. The rest take recall plus a guess on the remainder: recall 0.6 with 3 options gives
// 0.6 + 0.4/3, about 0.733. Study entries past its end count as default-constructed.
QVector<double> answerChances(const Bank& bank, const QVector<QuestionStudy>& study)
{
    const int count = bank.questionCount();
    QVector<double> p(count, 0.0);
    const auto studyOf = [&](int index) { return index < study.size() ? study[index] : QuestionStudy{}; };
    const auto options = [&](int index) { return std::max(bank.optionCounts[index], 1); };

    // Questions outside every Part are never drawn; they still get a pure guess.
    for (int i = 0; i < count; ++i)
        p[i] = 1.0 / options(i);
    for (const auto& [first, end] : bank.parts) {
        int answered = 0;
        int right = 0;
        for (int i = first; i < end && i < count; ++i) {
            const QuestionStudy question = studyOf(i);
            if (question.firstAnswer == FirstAnswer::Never)
                continue;
            ++answered;
            right += question.firstAnswer == FirstAnswer::Right ? 1 : 0;
        }
        for (int i = first; i < end && i < count; ++i) {
            const QuestionStudy question = studyOf(i);
            if (question.firstAnswer == FirstAnswer::Never) {
                p[i] = unansweredChance(right, answered, options(i));
            } else if (!question.lastKnown) {
                p[i] = 1.0 / options(i);
            } else {
                const double recall = clampedChance(question.recall);
                p[i] = recall + (1.0 - recall) / options(i);
            }
        }
    }
    return p;
}

Result estimate(const TestRules& rules, const Bank& bank, const QVector<double>& chances, int tests,
                std::uint32_t seed)
{
    Result result;
    result.problem = shortage(rules, bank);
    if (result.problem.isEmpty() && chances.size() < bank.questionCount())
        result.problem = QStringLiteral("%1 answer chances were given for %2 questions.")
                             .arg(chances.size())
                             .arg(bank.questionCount());
    if (!result.problem.isEmpty())
        return result;

    // Fewer than MinTests draws are raised to MinTests, so the averages below never divide by
    // zero.
    tests = std::max(tests, MinTests);
    std::vector<double> p(bank.questionCount());
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = clampedChance(chances[qsizetype(i)]);

    TestSampler sampler(rules, bank, seed);
    std::vector<int> mustRight;
    std::vector<int> others;
    mustRight.reserve(MaxDrawn);
    others.reserve(MaxDrawn);
    std::vector<double> gainSum(bank.questionCount(), 0.0);
    std::array<CountDistribution, MaxDrawn + 1> prefix;
    std::array<CountDistribution, MaxDrawn + 1> suffix;

    double passSum = 0.0;
    double scoreSum = 0.0;
    double allRightSum = 0.0;
    for (int t = 0; t < tests; ++t) {
        sampler.draw(mustRight, others);
        const int n = int(others.size());
        double allRight = 1.0;
        for (int q : mustRight)
            allRight *= p[q];
        // Right answers needed among the others once every must-be-right question is right.
        const int need = rules.passMark - int(mustRight.size());

        // prefix[j] is the count distribution of the first j other questions, and suffix[j] that
        // of others j..n-1. Together they give the distribution with any single question left out.
        prefix[0] = CountDistribution::none();
        for (int j = 0; j < n; ++j)
            prefix[j].addTo(p[others[j]], prefix[j + 1]);
        suffix[n] = CountDistribution::none();
        for (int j = n - 1; j >= 0; --j)
            suffix[j + 1].addTo(p[others[j]], suffix[j]);

        // A `need` at or below zero makes atLeast return 1, so passing then rests only on the
        // must-be-right questions.
        const double othersReach = prefix[n].atLeast(need);
        const double pass = allRight * othersReach;
        passSum += pass;
        allRightSum += allRight;
        // The must-be-right questions added to the others' count, in two buffers in turn.
        std::array<CountDistribution, 2> all;
        // The score ignores the must-be-right rule: it counts every drawn question toward the pass
        // mark. With none that must be right, sofar stays prefix[n].
        const CountDistribution* sofar = &prefix[n];
        for (std::size_t m = 0; m < mustRight.size(); ++m) {
            sofar->addTo(p[mustRight[m]], all[m % 2]);
            sofar = &all[m % 2];
        }
        scoreSum += sofar->atLeast(rules.passMark);

        // A question always answered right raises this test's chance by (1 - p) times
        // the difference its answer makes: for one that must be right, the chance of
        // passing with it right; for another, the chance that it is the deciding answer.
        for (int j = 0; j < n; ++j) {
            // A question decides the result only when the other n-1 have exactly need-1 right. For
            // n = 3, j = 1 and target 1, the sum is prefix[1][0]·suffix[2][1] +
            // prefix[1][1]·suffix[2][0]. A target outside 0..n-1 means no single answer can
            // decide, so no gain is added.
            const int target = need - 1;
            if (target < 0 || target > n - 1)
                continue;
            double deciding = 0.0;
            for (int a = 0; a <= std::min(target, j); ++a) {
                const int b = target - a;
                if (b <= n - 1 - j)
                    deciding += prefix[j].chance[a] * suffix[j + 1].chance[b];
            }
            gainSum[others[j]] += (1.0 - p[others[j]]) * allRight * deciding;
        }
        for (std::size_t k = 0; k < mustRight.size(); ++k) {
            // Passing with question k right needs every other must-be-right question right and the
            // others reaching need.
            double restRight = 1.0;
            for (std::size_t m = 0; m < mustRight.size(); ++m) {
                if (m != k)
                    restRight *= p[mustRight[m]];
            }
            gainSum[mustRight[k]] += (1.0 - p[mustRight[k]]) * restRight * othersReach;
        }
    }

    result.testsDrawn = tests;
    result.passChance = passSum / tests;
    result.scoreChance = scoreSum / tests;
    result.allRightChance = allRightSum / tests;
    // The share of draws that reach the pass mark yet fail the must-be-right rule. The floor at
    // zero absorbs rounding.
    result.lostToAllRightRule = std::max(0.0, result.scoreChance - result.passChance);

    // Only questions with positive gain are suggested. The top SuggestionCount are ranked by gain,
    // ties go to the lower index, and each gain is averaged over all draws.
    QVector<int> candidates;
    for (int i = 0; i < int(gainSum.size()); ++i) {
        if (gainSum[i] > 0.0)
            candidates.append(i);
    }
    const auto larger = [&](int a, int b) { return gainSum[a] != gainSum[b] ? gainSum[a] > gainSum[b] : a < b; };
    const int shown = std::min<int>(SuggestionCount, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + shown, candidates.end(), larger);
    for (int k = 0; k < shown; ++k)
        result.studyFirst.append({candidates[k], gainSum[candidates[k]] / tests});
    return result;
}

// A Part is unpractised when it is drawn from, has questions, and none of them within `study` has
// a first answer. Questions past the end of `study` count as never answered.
QVector<UnpractisedPart> unpractisedParts(const TestRules& rules, const Bank& bank, const QVector<QuestionStudy>& study)
{
    QVector<UnpractisedPart> parts;
    for (int part = 1; part <= TestRules::PartCount; ++part) {
        if (rules.drawnFrom(part) == 0)
            continue;
        const auto [first, end] = bank.parts[part - 1];
        bool practised = false;
        for (int i = first; i < end && i < study.size() && !practised; ++i)
            practised = study[i].firstAnswer != FirstAnswer::Never;
        if (!practised && end > first)
            parts.append({part, end - first});
    }
    return parts;
}

// The study records yield both the chances and the list of unpractised Parts, so the two stay
// consistent.
Result estimate(const TestRules& rules, const Bank& bank, const QVector<QuestionStudy>& study, int tests,
                std::uint32_t seed)
{
    Result result = estimate(rules, bank, answerChances(bank, study), tests, seed);
    result.unpractised = unpractisedParts(rules, bank, study);
    return result;
}

} // namespace ReadinessEstimate
