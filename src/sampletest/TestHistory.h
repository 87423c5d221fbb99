#pragma once

#include "content/ContentTables.h"
#include "history/TestRecord.h"
#include "sampletest/TestRules.h"
#include "session/SessionState.h"

#include <QDateTime>
#include <QList>

/// What a finished sample test leaves in the study history.
namespace TestHistory {

inline const QString TestMode = QStringLiteral("test");

/// The test in the state's test tables, sat under `rules` and finished at `finished`
/// after `secondsTaken`: marked as the result window marks it (the same score and
/// verdict), with one answer per question. A question left unanswered is kept as
/// wrong, with no choice. Every answer carries the moment the test was finished, when
/// the answers became final; `answerSeconds` (entry i for question i) says how long
/// each took.
TestRecord record(const TestRules& rules, const SessionState& state, const ContentTables& tables,
                  const QDateTime& finished, int secondsTaken, const QList<double>& answerSeconds);

} // namespace TestHistory
