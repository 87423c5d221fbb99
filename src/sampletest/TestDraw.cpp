#include "sampletest/TestDraw.h"

#include "core/Services.h"
#include "sampletest/RulesDraw.h"
#include "sampletest/clsNoRepeat.h"

#include <algorithm>

namespace TestDraw {

int part3End(const ContentTables& tables)
{
    // The tables say where each Part ends, missing banks included: a missing Part 4
    // never hands the values questions behind it to Part 3.
    return tables.partEnd(3);
}

QString shortageText(const ContentTables& tables)
{
    struct PartQuota {
        int part;
        int quota;
    };
    const PartQuota parts[] = {{1, Part1Quota}, {2, Part2Quota}, {3, Part3Quota}};
    for (const PartQuota& range : parts) {
        const int available = int(tables.askableOf(range.part).size());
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
    // Each Part over the range the tables give it, so Part 3's last question can be drawn
    // too and nothing of another Part ever is.
    QVector<std::int32_t> drawn;
    if (!RulesDraw::drawFromPart(generator, tables, 1, Part1Quota, drawn) ||
        !RulesDraw::drawFromPart(generator, tables, 2, Part2Quota, drawn) ||
        !RulesDraw::drawFromPart(generator, tables, 3, Part3Quota, drawn))
        return {};

    NumberList all(1, drawn);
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
        state.TestQuestionIndexes[i] = indexes.at(i);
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
