#include "sampletest/TestDraw.h"

#include "core/Services.h"
#include "sampletest/clsNoRepeat.h"

#include <algorithm>

namespace TestDraw {

int part3End(const ContentTables& tables)
{
    // Part 3 runs up to the start of Part 4. A non-testable bank that did not load leaves
    // that start at 0, behind Part 3: the testable questions then run to the end of the
    // loaded ones (the table keeps one empty slot behind its rows).
    if (tables.PartStart4 >= tables.PartStart3 && tables.PartStart4 > 0)
        return tables.PartStart4;
    return std::max<int>(tables.PartStart3, int(tables.Questions.size()) - 1);
}

QString shortageText(const ContentTables& tables)
{
    struct PartRange {
        int part;
        int first;
        int end;
        int quota;
    };
    const PartRange parts[] = {{1, 0, tables.PartStart2, Part1Quota},
                               {2, tables.PartStart2, tables.PartStart3, Part2Quota},
                               {3, tables.PartStart3, part3End(tables), Part3Quota}};
    for (const PartRange& range : parts) {
        const int available = std::max(0, range.end - range.first);
        if (available < range.quota)
            return QStringLiteral("The sample test cannot start: it needs %1 questions from Part %2 of the booklet, "
                                  "but the question bank holds only %3.")
                       .arg(range.quota)
                       .arg(range.part)
                       .arg(available);
    }
    return QString();
}

QVector<int> drawQuestionIndexes(const ContentTables& tables, const Services& services)
{
    clsNoRepeat generator(services);
    const bool sorted = false;
    NumberList part1;
    NumberList part2;
    NumberList part3;
    const int lowest1 = 0;
    const int lowest2 = tables.PartStart2;
    const int lowest3 = tables.PartStart3;
    // Part 3 ends just before Part 4 starts, so its last question can be drawn too.
    if (!generator.Non_Repeating_Numbers(Part1Quota, tables.PartStart2, part1, lowest1, sorted) ||
        !generator.Non_Repeating_Numbers(Part2Quota, tables.PartStart3, part2, lowest2, sorted) ||
        !generator.Non_Repeating_Numbers(Part3Quota, part3End(tables), part3, lowest3, sorted))
        return {};

    NumberList all(1, part1.values + part2.values + part3.values);
    generator.Mix_The_Numbers(all);
    return QVector<int>(all.values.cbegin(), all.values.cend());
}

void fillTestQuestions(SessionState& state, const ContentTables& tables, const QVector<int>& indexes)
{
    for (int i = 0; i < SessionState::TestLength && i < indexes.size(); ++i) {
        const QuestionRecord& source = tables.Questions.at(indexes.at(i));
        QuestionRecord copy;
        copy.QuestNo = source.QuestNo;
        copy.Question = source.Question;
        copy.Answer1 = source.Answer1;
        copy.Answer2 = source.Answer2;
        copy.Answer3 = source.Answer3;
        copy.CorrectAnswer = source.CorrectAnswer;
        state.TestQuestions[i] = copy;
    }
}

void clearTestAnswers(SessionState& state)
{
    for (int i = 0; i < SessionState::TestLength; ++i)
        state.TestAnswers[i] = TestAnswer{};
}

void chooseAnswer(SessionState& state, int testIndex, int option)
{
    TestAnswer& answer = state.TestAnswers[testIndex];
    answer.Chosen = std::int16_t(option);
    answer.Correct = option == state.TestQuestions[testIndex].CorrectAnswer ? 1 : 0;
}

} // namespace TestDraw
