/*
 * Turns a history snapshot into one study entry per question of the bank, matched through each
 * question's key. Questions with no card keep a default entry. Each card gives its first-answer
 * outcome, its last-known flag and its recall at the test time, projected by one scheduler that is
 * built once and shared by every call.
 */
#include "progress/ReadinessStudy.h"

#include "history/FsrsScheduler.h"

#include <QTimeZone>

using ReadinessEstimate::FirstAnswer;
using ReadinessEstimate::QuestionStudy;

FirstAnswer ReadinessStudy::firstAnswerOf(const CardRow& card)
{
    if (card.answers <= 0)
        return FirstAnswer::Never;
    return card.firstKnown ? FirstAnswer::Right : FirstAnswer::Wrong;
}

double ReadinessStudy::recallOn(const CardRow& card, const QDateTime& testTime)
{
    static const FsrsScheduler scheduler;
    return scheduler.retrievability(card.card, testTime);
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
        study[i].lastKnown = card->lastKnown;
        // A card never answered gets recall 0 rather than a projection from an empty memory state.
        study[i].recall = study[i].firstAnswer == FirstAnswer::Never ? 0.0 : recallOn(*card, testTime);
    }
    return study;
}
