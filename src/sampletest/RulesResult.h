#pragma once

#include "content/ContentTables.h"
#include "sampletest/TestRules.h"
#include "session/SessionState.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

/// Marking a finished test under a rule set other than the built-in one. The marking of
/// the rules of 2009 (TestResult) stays as it is.
namespace RulesResult {

/// The verdict in plain words.
struct Verdict {
    bool passed = false;
    QString text;
};

/// The verdict for `right` of `total` right answers, of which `mustRightWrong` of the
/// `mustRightAsked` questions that must all be right were wrong. A test that fails both
/// ways gives both reasons, too few right answers first, so a learner short of right
/// answers is not told only about the questions that must all be right.
Verdict verdict(const TestRules& rules, int right, int total, int mustRightAsked, int mustRightWrong);

/// One marked question.
struct MarkedQuestion {
    int questionIndex = 0; ///< index in Questions
    int part = 0;          ///< its booklet Part, 1 to 5 (0 when unknown)
    bool mustBeRight = false;
    int rightOption = 1;  ///< counted from 1
    int chosenOption = 5; ///< counted from 1; 5 when left unanswered
    bool right = false;
};

/// A finished test marked under a rule set.
struct MarkedTest {
    QVector<MarkedQuestion> rows;
    int correctCount = 0;
    int mustRightAsked = 0;
    int mustRightWrong = 0;
    Verdict result;
    /// "17/20" and so on.
    QString score() const { return QStringLiteral("%1/%2").arg(correctCount).arg(rows.size()); }
};

/// Marks the first `rules.totalQuestions()` entries of the test through the right flag
/// stored with each answer, finding each question's Part from the index it was drawn from.
MarkedTest markTest(const TestRules& rules, const SessionState& state, const ContentTables& tables);

/// "result-", the rule set's key in small letters, "-", the date digits of the 2009
/// result file and ".txt", such as result-current-131226.txt: never the name of a result
/// file of the rules of 2009.
QString resultFileName(const TestRules& rules, const QDate& date);

/// The lines of the result file: the date, the rule set, one line per question in the
/// form of the 2009 result file (with "(must be right)" behind a question that had to be
/// right) and the verdict with the score.
QStringList resultLines(const TestRules& rules, const MarkedTest& test, const QDate& date);

} // namespace RulesResult
