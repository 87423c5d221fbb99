#include "sampletest/TestHistory.h"

#include "sampletest/RulesResult.h"
#include "sampletest/TestResult.h"

namespace TestHistory {

namespace {

struct Row {
    int questionIndex = 0;
    bool right = false;
};

AnswerRecord answerOf(const ContentTables& tables, const Row& row, const TestAnswer& given, const QDateTime& finished,
                      double seconds)
{
    AnswerRecord answer;
    answer.question = QuestionKey::forIndex(tables, row.questionIndex);
    answer.time = finished;
    answer.mode = TestMode;
    if (given.Chosen >= 0 && given.Chosen <= 2)
        answer.chosen = given.Chosen;
    answer.right = answer.chosen.has_value() && row.right;
    answer.rating = AnswerRecord::ratingFor(answer.right);
    answer.seconds = std::max(0.0, seconds);
    return answer;
}

} // namespace

TestRecord record(const TestRules& rules, const SessionState& state, const ContentTables& tables,
                  const QDateTime& finished, int secondsTaken, const QList<double>& answerSeconds)
{
    TestRecord test;
    test.finished = finished;
    // The built-in rules carry the menu button's spacing in their name.
    test.rules = rules.name.simplified();
    test.seconds = std::max(0, secondsTaken);
    QList<Row> rows;
    if (rules.isBuiltIn()) {
        const TestResult::MarkedTest marked = TestResult::markTest(state);
        for (const TestResult::MarkedQuestion& row : marked.rows)
            rows.append({row.questionIndex, row.right});
        test.score = marked.correctCount;
        test.verdict = marked.verdict();
    } else {
        const RulesResult::MarkedTest marked = RulesResult::markTest(rules, state, tables);
        for (const RulesResult::MarkedQuestion& row : marked.rows)
            rows.append({row.questionIndex, row.right});
        test.score = marked.correctCount;
        test.verdict = marked.result.text;
    }
    test.total = int(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        test.answers.append(answerOf(tables, rows.at(i), state.TestAnswers[std::size_t(i)], finished,
                                     answerSeconds.value(i)));
    return test;
}

} // namespace TestHistory
