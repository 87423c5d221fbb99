// Prints how long the readiness estimate takes: 10,000 drawn tests under the current
// rules (5 questions from each of Parts 1 to 3 and 5 values questions) on a generated
// bank of 10,000 questions, with the learner's recall spread at random.

#include "sampletest/ReadinessEstimate.h"
#include "sampletest/TestRules.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

using namespace ReadinessEstimate;

int main()
{
    constexpr int Questions = 10000;
    Bank bank;
    const std::array<int, 5> sizes{2500, 2500, 2500, 1500, 1000};
    int next = 0;
    for (int part = 0; part < 5; ++part) {
        bank.parts[part] = {next, next + sizes[part]};
        next += sizes[part];
    }
    bank.optionCounts = QVector<int>(Questions, 3);

    std::mt19937 engine(42);
    QVector<QuestionStudy> study(Questions);
    for (QuestionStudy& question : study) {
        const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(engine);
        if (roll < 0.2)
            continue; // never answered
        question.firstAnswer = roll < 0.7 ? FirstAnswer::Right : FirstAnswer::Wrong;
        question.recall = std::uniform_real_distribution<double>(0.5, 1.0)(engine);
    }

    TestRules rules;
    rules.key = QStringLiteral("current");
    rules.name = QStringLiteral("Sample Test (Current Rules)");
    rules.perPart = {5, 5, 5, 0, 5};
    rules.minutes = 45;
    rules.warningMinutesLeft = 10;
    rules.passMark = 15;
    rules.allRight[4] = true;

    double best = std::numeric_limits<double>::max();
    Result result;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        result = estimate(rules, bank, study, MinTests, DefaultSeed + run);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    std::printf("readiness: %d tests on a %d-question bank: %.1f ms (best of 5; target under 100 ms)\n",
                result.testsDrawn, Questions, best);
    std::printf("readiness: chance of passing %.1f %%, of reaching the pass mark %.1f %%, of all values questions "
                "right %.1f %%\n",
                result.passChance * 100, result.scoreChance * 100, result.allRightChance * 100);
    return 0;
}
