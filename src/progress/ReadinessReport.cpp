/*
 * Gathers the rule sets the learner can sit and estimates the pass chance under each from the
 * learner's study of every question. The per-question answer chances are computed once and shared
 * by all rule sets, and each estimate then records which parts went unpractised under its rules.
 */
#include "progress/ReadinessReport.h"

#include "sampletest/TestRulesFile.h"

QVector<TestRules> ReadinessReport::ruleSetsOf(const QString& homePath)
{
    QVector<TestRules> ruleSets{TestRules::rules2009()};
    // With no home path only the built-in rules are returned; otherwise the home's rule sets
    // follow them in file order.
    if (!homePath.isEmpty())
        ruleSets += TestRulesFile::read(homePath).ruleSets;
    return ruleSets;
}

QVector<ReadinessReport::RuleSetChance> ReadinessReport::compute(
    const QVector<TestRules>& ruleSets, const ReadinessEstimate::Bank& bank,
    const QVector<ReadinessEstimate::QuestionStudy>& study, std::uint32_t seed)
{
    // The answer chances are the same for every rule set; work them out once.
    const QVector<double> chances = ReadinessEstimate::answerChances(bank, study);
    QVector<RuleSetChance> report;
    report.reserve(ruleSets.size());
    for (const TestRules& rules : ruleSets) {
        ReadinessEstimate::Result result = ReadinessEstimate::estimate(rules, bank, chances, ReadinessEstimate::MinTests, seed);
        result.unpractised = ReadinessEstimate::unpractisedParts(rules, bank, study);
        report.append({rules, result});
    }
    return report;
}
