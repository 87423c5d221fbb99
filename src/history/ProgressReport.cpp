#include "history/ProgressReport.h"

#include "history/FsrsScheduler.h"
#include "history/StudyLists.h"

#include <algorithm>

ProgressReport ProgressReport::compute(const HistorySnapshot& history, const QList<QuestionKey>& bank,
                                       const QDateTime& now, int weeklyGoal)
{
    ProgressReport report;
    for (int part = 1; part <= 4; ++part)
        report.parts.append({part, 0, 0, 0, 0});
    // The values Part has a row only in a home that offers it.
    const bool valuesOnOffer =
        std::any_of(bank.cbegin(), bank.cend(), [](const QuestionKey& question) { return question.part == 5; });
    if (valuesOnOffer)
        report.parts.append({5, 0, 0, 0, 0});

    const FsrsScheduler scheduler;
    const QDateTime dayEnd = StudyLists::endOfDay(now);
    for (const QuestionKey& question : bank) {
        if (question.part < 1 || question.part > report.parts.size())
            continue;
        PartNumbers& numbers = report.parts[question.part - 1];
        ++numbers.questions;
        const auto card = history.cards.constFind(question.key);
        if (card == history.cards.cend())
            continue;
        ++numbers.seen;
        // Right after a wrong answer or a guess the model's recall is still high for the
        // rest of the day; such a question is not one the learner remembers.
        if (card->lastKnown && scheduler.retrievability(card->card, now) >= RememberedRecall)
            ++numbers.remembered;
        if (card->card.due < dayEnd)
            ++numbers.due;
    }

    const QDate today = now.date();
    const QDate goalStart = today.addDays(-27);
    int recentAnswers = 0;
    for (const DayTally& day : history.days) {
        const QDate monday = day.day.addDays(1 - day.day.dayOfWeek());
        if (report.weeks.isEmpty() || report.weeks.last().monday != monday)
            report.weeks.append({monday, 0, 0});
        report.weeks.last().answers += day.answers;
        report.weeks.last().right += day.right;
        if (day.day >= goalStart && day.day <= today)
            recentAnswers += day.answers;
    }
    // A learner who started this week has had one week, not four: count only the weeks
    // begun since the first answer.
    int weeks = 4;
    if (!history.days.isEmpty()) {
        const qint64 daysSinceFirst = history.days.first().day.daysTo(today);
        weeks = int(std::clamp<qint64>(daysSinceFirst / 7 + 1, 1, 4));
    }
    report.goal = {weeklyGoal, recentAnswers / double(weeks), weeks};
    report.tests = history.tests;
    return report;
}
