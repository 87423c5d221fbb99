#include "history/StudyLists.h"

#include <QTimeZone>

#include <algorithm>

QDateTime StudyLists::endOfDay(const QDateTime& now)
{
    return QDateTime(now.date().addDays(1), QTime(0, 0), now.timeZone());
}

QList<int> StudyLists::mistakes(const HistorySnapshot& history, const QList<QuestionKey>& bank)
{
    QList<std::pair<QDateTime, int>> found;
    for (int i = 0; i < bank.size(); ++i) {
        const auto card = history.cards.constFind(bank[i].key);
        if (card != history.cards.cend() && card->isMistake())
            found.append({card->wrongAt, i});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<int> indexes;
    indexes.reserve(found.size());
    for (const auto& [when, index] : found)
        indexes.append(index);
    return indexes;
}

QList<int> StudyLists::todaysReview(const HistorySnapshot& history, const QList<QuestionKey>& bank, const QDateTime& now,
                                    int newPerDay)
{
    const QDateTime dayEnd = endOfDay(now);
    const QDate today = now.date();
    int newToday = 0;
    for (const CardRow& card : history.cards) {
        if (card.firstDay == today)
            ++newToday;
    }
    int newLeft = std::max(0, newPerDay - newToday);

    QList<std::pair<QDateTime, int>> due;
    QList<int> fresh;
    for (int i = 0; i < bank.size(); ++i) {
        const auto card = history.cards.constFind(bank[i].key);
        if (card == history.cards.cend()) {
            if (newLeft > 0) {
                fresh.append(i);
                --newLeft;
            }
        } else if (card->card.due < dayEnd) {
            due.append({card->card.due, i});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<int> indexes;
    indexes.reserve(due.size() + fresh.size());
    for (const auto& [when, index] : due)
        indexes.append(index);
    indexes.append(fresh);
    return indexes;
}

QDateTime StudyLists::nextDue(const HistorySnapshot& history, const QList<QuestionKey>& bank)
{
    QDateTime next;
    for (const QuestionKey& question : bank) {
        const auto card = history.cards.constFind(question.key);
        if (card != history.cards.cend() && (!next.isValid() || card->card.due < next))
            next = card->card.due;
    }
    return next;
}

QList<int> StudyLists::newQuestions(const HistorySnapshot& history, const QList<QuestionKey>& bank, int count)
{
    QList<int> fresh;
    for (int i = 0; i < bank.size() && fresh.size() < count; ++i) {
        if (!history.cards.contains(bank[i].key))
            fresh.append(i);
    }
    return fresh;
}
