#include "progress/ReadinessStudy.h"

#include "history/FsrsScheduler.h"

#include <QTimeZone>

using ReadinessEstimate::FirstAnswer;
using ReadinessEstimate::QuestionStudy;

FirstAnswer ReadinessStudy::firstAnswerOf(const CardRow& card)
{
    if (card.answers <= 0)
        return FirstAnswer::Never;
    const int wrongAnswers = card.answers - card.rightAnswers;
    return wrongAnswers > card.card.lapses ? FirstAnswer::Wrong : FirstAnswer::Right;
}

double ReadinessStudy::recallOn(const CardRow& card, const QDateTime& testTime)
{
    static const FsrsScheduler scheduler;
    QDateTime when = testTime;
    if (!card.lastAnswerRight() && card.card.lastReview.isValid()) {
        const QDateTime dayAfter = card.card.lastReview.toTimeZone(testTime.timeZone()).addDays(1);
        if (when < dayAfter)
            when = dayAfter;
    }
    return scheduler.retrievability(card.card, when);
}

QVector<QuestionStudy> ReadinessStudy::of(const HistorySnapshot& history, const QList<QuestionKey>& bank,
                                          const QDateTime& testTime)
{
    QVector<QuestionStudy> study(bank.size());
    for (int i = 0; i < bank.size(); ++i) {
        const auto card = history.cards.constFind(bank.at(i).key);
        if (card == history.cards.cend())
            continue;
        study[i].firstAnswer = firstAnswerOf(*card);
        study[i].recall = study[i].firstAnswer == FirstAnswer::Never ? 0.0 : recallOn(*card, testTime);
    }
    return study;
}
