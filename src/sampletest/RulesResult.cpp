#include "sampletest/RulesResult.h"

#include "core/ResultFileWriter.h"
#include "sampletest/TestResult.h"

namespace RulesResult {

namespace {

// Numbers stand in the result file as plain decimal, without blanks around them, as
// in the 2009 rules' file.
QString number(int value)
{
    return QString::number(value);
}

} // namespace

Verdict verdict(const TestRules& rules, int right, int total, int mustRightAsked, int mustRightWrong)
{
    const QString group = mustBeRightPhrase(rules);
    const QString tooFew = QStringLiteral("%1 of %2 right; %3 are needed").arg(right).arg(total).arg(rules.passMark);
    if (mustRightWrong > 0) {
        const QString wrongGroup =
            mustRightWrong == mustRightAsked && mustRightAsked > 1
                ? QStringLiteral("all %1 %2 were wrong").arg(mustRightAsked).arg(group)
                : QStringLiteral("%1 of the %2 %3 %4 wrong")
                      .arg(mustRightWrong)
                      .arg(mustRightAsked)
                      .arg(group, mustRightWrong == 1 ? QStringLiteral("was") : QStringLiteral("were"));
        // Both reasons when both hold, so a learner short of right answers is not told
        // only about the values.
        if (right < rules.passMark)
            return {false, QStringLiteral("Not passed: ") + tooFew + QStringLiteral(", and ") + wrongGroup};
        return {false, QStringLiteral("Not passed: ") + wrongGroup};
    }
    if (right < rules.passMark)
        return {false, QStringLiteral("Not passed: ") + tooFew};
    if (mustRightAsked > 0)
        return {true,
                QStringLiteral("Passed: %1 of %2 right, and all %3 %4 right").arg(right).arg(total).arg(mustRightAsked).arg(group)};
    return {true, QStringLiteral("Passed: %1 of %2 right").arg(right).arg(total)};
}

MarkedTest markTest(const TestRules& rules, const SessionState& state, const ContentTables& tables)
{
    MarkedTest test;
    const int total = std::min(rules.totalQuestions(), int(SessionState::TestLength));
    for (int i = 0; i < total; ++i) {
        const TestAnswer& answer = state.TestAnswers[i];
        const QuestionRecord& question = state.TestQuestions[i];
        MarkedQuestion row;
        row.questionIndex = state.TestQuestionIndexes[std::size_t(i)];
        row.part = tables.partOf(row.questionIndex);
        row.mustBeRight = rules.mustAllBeRight(row.part);
        row.rightOption = question.CorrectAnswer + 1;
        row.chosenOption = answer.Chosen + 1;
        row.right = answer.Correct == 1;
        if (row.right)
            ++test.correctCount;
        if (row.mustBeRight) {
            ++test.mustRightAsked;
            if (!row.right)
                ++test.mustRightWrong;
        }
        test.rows.append(row);
    }
    test.result = verdict(rules, test.correctCount, total, test.mustRightAsked, test.mustRightWrong);
    return test;
}

QString resultFileName(const TestRules& rules, const QDate& date)
{
    return QStringLiteral("result-%1-%2.txt").arg(rules.key.toLower(), ResultFileWriter::datePart(date));
}

QStringList resultLines(const TestRules& rules, const MarkedTest& test, const QDate& date)
{
    QStringList lines;
    lines << QStringLiteral("Tested on ") + ResultFileWriter::fileDateText(date);
    lines << QStringLiteral("Rules: ") + rules.name;
    for (const MarkedQuestion& row : test.rows) {
        lines << QStringLiteral("Question=") + number(row.questionIndex + 1) + QStringLiteral("Correct Answer is ") +
                     number(row.rightOption) + QStringLiteral("Your Answer was ") + number(row.chosenOption) +
                     (row.right ? QStringLiteral("= PASS") : QStringLiteral("= FAIL")) +
                     (row.mustBeRight ? QStringLiteral(" (must be right)") : QString());
    }
    lines << test.result.text + QStringLiteral(" Result = ") + number(test.correctCount) +
                 QStringLiteral("/%1").arg(test.rows.size());
    return lines;
}

} // namespace RulesResult
