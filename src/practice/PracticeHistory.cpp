#include "practice/PracticeHistory.h"

#include <algorithm>

namespace PracticeHistory {

AnswerRecord answer(const ContentTables& tables, int index, int chosen, bool right, bool guessed,
                    const QDateTime& shownAt, const QDateTime& answeredAt, const QString& mode)
{
    AnswerRecord record;
    record.question = QuestionKey::forIndex(tables, index);
    record.time = answeredAt;
    record.mode = mode;
    record.chosen = chosen;
    record.right = right;
    record.rating = AnswerRecord::ratingFor(right, guessed);
    record.seconds = shownAt.isValid() ? std::max<qint64>(0, shownAt.msecsTo(answeredAt)) / 1000.0 : 0.0;
    return record;
}

bool canKeep(const ContentTables& tables, int index, int chosen)
{
    return index >= 0 && index <= tables.lastQuestionIndex() && chosen >= 0 && chosen <= 2;
}

} // namespace PracticeHistory
