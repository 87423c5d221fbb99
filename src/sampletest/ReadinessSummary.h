#pragma once

#include "content/ContentTables.h"
#include "sampletest/ReadinessEstimate.h"
#include "sampletest/TestRules.h"

#include <QStringList>

/// The readiness estimate in plain words, for the view that shows it: the chance of
/// passing, what the rule that some questions must all be right costs, and the questions
/// to study first (by number and the start of their text).
QStringList readinessSummaryLines(const ReadinessEstimate::Result& result, const TestRules& rules,
                                  const ContentTables& tables);
