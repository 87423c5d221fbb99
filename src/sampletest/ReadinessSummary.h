#pragma once

#include "content/ContentTables.h"
#include "sampletest/ReadinessEstimate.h"
#include "sampletest/TestRules.h"

#include <QStringList>
#include <QVector>

/// The readiness estimate in plain words, advice first: the Parts not practised yet, the
/// questions to study first (by number and the start of their text; none whose gain
/// rounds to nothing), then the chance of passing and what the rule that some questions
/// must all be right costs.
struct ReadinessSummary {
    QString problem;             ///< why there is no estimate; then nothing else is set
    QStringList notPractised;    ///< "You have not practised Part 1 yet: 37 questions."
    QString studyHeading;        ///< "Study these questions first:", or empty
    QStringList studyLines;      ///< one per question to study
    QVector<int> studyQuestions; ///< their question indexes, in the same order
    QString figure;              ///< the chance of passing
    QString allRightRule;        ///< what the must-all-be-right rule costs, or empty

    static ReadinessSummary of(const ReadinessEstimate::Result& result, const TestRules& rules,
                               const ContentTables& tables);
    /// Every line, in the order shown.
    QStringList lines() const;
};

/// The summary's lines, in the order shown.
QStringList readinessSummaryLines(const ReadinessEstimate::Result& result, const TestRules& rules,
                                  const ContentTables& tables);
