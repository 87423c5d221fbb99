#pragma once

#include "sampletest/ReadinessEstimate.h"
#include "sampletest/TestRules.h"

#include <QVector>

/// The exact chance of passing a test drawn under `rules` from `bank`, when question i
/// is answered right with chance p[i], independently: a dynamic programme over the
/// questions of each Part (is it drawn, is it right), averaged over every equally likely
/// draw, then the Parts put together, with the Parts whose questions must all be right
/// apart. No sampling, so it is the yardstick for the estimate.
double truePassChance(const TestRules& rules, const ReadinessEstimate::Bank& bank, const QVector<double>& p);
