#pragma once

#include "sampletest/ReadinessEstimate.h"
#include "sampletest/TestRules.h"

#include <QString>
#include <QVector>

#include <cstdint>

/// "Am I ready?" for every test the learner can sit: the built-in rules of 2009 and each
/// rule set of the home's testrules.ini, in the menu's order.
class ReadinessReport {
public:
    struct RuleSetChance {
        TestRules rules;
        ReadinessEstimate::Result result;
    };

    /// The rule sets of the home in `homePath`, the built-in one first.
    static QVector<TestRules> ruleSetsOf(const QString& homePath);

    /// The estimate for each rule set, every one drawing its tests from the same seed.
    /// Takes a few milliseconds per rule set: windows run it away from the screen's thread.
    static QVector<RuleSetChance> compute(const QVector<TestRules>& ruleSets, const ReadinessEstimate::Bank& bank,
                                          const QVector<ReadinessEstimate::QuestionStudy>& study, std::uint32_t seed);
};
