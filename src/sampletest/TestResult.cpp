#include "sampletest/TestResult.h"

namespace TestResult {

void FindQuestionIndex(const QVector<QuestionRecord>& questions, const QString& text, int upperBound,
                       std::int16_t& found)
{
    found = 0;
    const int last = std::min(upperBound, int(questions.size()) - 1);
    for (int k = 0; k <= last; ++k) {
        if (QString::number(questions.at(k).QuestNo) == text) {
            found = std::int16_t(k);
            return;
        }
    }
}

std::int16_t GetQIndex(const QVector<QuestionRecord>& questions, const QString& text)
{
    std::int16_t found = 0;
    FindQuestionIndex(questions, text, int(questions.size()) - 1, found);
    return found;
}

MarkedTest markTest(const SessionState& state)
{
    MarkedTest test;
    for (int i = 0; i < SessionState::TestLength; ++i) {
        const TestAnswer& answer = state.TestAnswers[i];
        const QuestionRecord& question = state.TestQuestions[i];
        MarkedQuestion row;
        row.chosenOption = answer.Chosen + 1;
        row.rightOption = question.CorrectAnswer + 1;
        row.right = answer.Correct == 1;
        // The index it was drawn from: two banks may use the same numbers.
        row.questionIndex = state.TestQuestionIndexes[i];
        if (row.right)
            ++test.correctCount;
        else
            ++test.wrongCount;
        test.rows.append(row);
    }
    return test;
}

QStringList resultLines(const MarkedTest& test, const QString& dateText)
{
    QStringList lines;
    lines << QStringLiteral("Tested on ") + dateText;
    for (const MarkedQuestion& row : test.rows) {
        lines << QStringLiteral("Question=%1Correct Answer is %2Your Answer was %3= %4")
                     .arg(row.questionIndex + 1)
                     .arg(row.rightOption)
                     .arg(row.chosenOption)
                     .arg(row.right ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    }
    lines << test.verdict() + QStringLiteral("Result = %1/20").arg(test.correctCount);
    return lines;
}

} // namespace TestResult
