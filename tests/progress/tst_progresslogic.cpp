// The screen-free parts of "My Progress": which Part a question counts under, and what the
// history says of each question for "Am I ready?".

#include "history/AnswerRecord.h"
#include "history/FsrsScheduler.h"
#include "history/HistoryStore.h"
#include "history/ProgressReport.h"
#include "progress/ReadinessStudy.h"
#include "sampletest/ReadinessSummary.h"
#include "support/CoreTestMain.h"

#include <QtTest>

using ReadinessEstimate::FirstAnswer;

namespace {

// How a question was answered: what the learner knew shows only in a right answer that
// was not a guess.
enum class Given { Right, Wrong, Guess, Unanswered };

// Builds one answer record for the test cards. An unanswered question is recorded in "test" mode
// with no chosen option, and all other answers in "practice" mode with option 0. A guess is stored
// as right, but the guess flag passed to ratingFor keeps its rating apart from that of a real
// right answer.
AnswerRecord answerOf(const QDateTime& time, Given given)
{
    AnswerRecord answer;
    answer.time = time;
    answer.mode = given == Given::Unanswered ? QStringLiteral("test") : QStringLiteral("practice");
    if (given != Given::Unanswered)
        answer.chosen = 0;
    // Right and Guess both set right; only the rating and the later checks tell them apart, e.g. a
    // guess must not set lastKnown.
    answer.right = given == Given::Right || given == Given::Guess;
    answer.rating = AnswerRecord::ratingFor(answer.right, given == Given::Guess);
    return answer;
}

// A card after the given answers to a new question, as the history keeps it.
CardRow cardAfter(const QList<std::pair<QDateTime, Given>>& answers)
{
    CardRow row;
    for (const auto& [time, given] : answers)
        HistoryStore::addAnswerTo(row, answerOf(time, given));
    return row;
}

// Shorthand for cards that only need right or wrong answers: true becomes Given::Right and false
// becomes Given::Wrong.
CardRow cardAfter(const QList<std::pair<QDateTime, bool>>& answers)
{
    QList<std::pair<QDateTime, Given>> given;
    for (const auto& [time, right] : answers)
        given.append({time, right ? Given::Right : Given::Wrong});
    return cardAfter(given);
}

// Seven records with the first six filled in, and Part starts at 0 to 4. So records 0 to 3 each
// begin their own Part, and records 4 and 5 both fall in Part 5, as
// valuesQuestionsAreCountedAsTheirOwnPart checks with {1, 2, 3, 4, 5, 5}.
ContentTables tablesWithValues()
{
    ContentTables tables;
    tables.Questions = QVector<QuestionRecord>(7);
    for (int i = 0; i < 6; ++i) {
        // QuestNo cycles through 1, 2, 3, 1, 2, 3 for i = 0 to 5.
        tables.Questions[i].QuestNo = std::int16_t(i % 3 + 1);
        tables.Questions[i].Question = QStringLiteral("Question %1?").arg(i);
    }
    tables.PartStart1 = 0;
    tables.PartStart2 = 1;
    tables.PartStart3 = 2;
    tables.PartStart4 = 3;
    tables.PartStart5 = 4;
    return tables;
}

} // namespace

class TestProgressLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the answers in order, the expected first answer and whether the last state
    // counts as known. A guess or an unanswered question as the first answer counts as Wrong, e.g.
    // "guessed, then right" starts Wrong but ends known.
    void firstAnswerIsKnownOnlyWhenRightAndNotAGuess_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("firstAnswer");
        QTest::addColumn<bool>("lastKnown");
        const int right = int(Given::Right), wrong = int(Given::Wrong), guess = int(Given::Guess),
                  none = int(Given::Unanswered);
        QTest::newRow("right once") << QList<int>{right} << int(FirstAnswer::Right) << true;
        QTest::newRow("wrong once") << QList<int>{wrong} << int(FirstAnswer::Wrong) << false;
        QTest::newRow("guessed once") << QList<int>{guess} << int(FirstAnswer::Wrong) << false;
        QTest::newRow("left unanswered in a test") << QList<int>{none} << int(FirstAnswer::Wrong) << false;
        QTest::newRow("right, then wrong") << QList<int>{right, wrong} << int(FirstAnswer::Right) << false;
        QTest::newRow("guessed, then right") << QList<int>{guess, right} << int(FirstAnswer::Wrong) << true;
        QTest::newRow("right, guessed, guessed") << QList<int>{right, guess, guess} << int(FirstAnswer::Right) << false;
        QTest::newRow("wrong, wrong, right") << QList<int>{wrong, wrong, right} << int(FirstAnswer::Wrong) << true;
    }

    // Replays the row's answers two days apart from a fixed UTC morning, so the result never
    // depends on the clock, then checks the first answer, lastKnown, and that a card with no
    // answers gives Never.
    void firstAnswerIsKnownOnlyWhenRightAndNotAGuess()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, firstAnswer);
        QFETCH(bool, lastKnown);
        QList<std::pair<QDateTime, Given>> timed;
        QDateTime time(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        for (int given : answers) {
            timed.append({time, Given(given)});
            time = time.addDays(2);
        }
        const CardRow card = cardAfter(timed);
        QCOMPARE(int(ReadinessStudy::firstAnswerOf(card)), firstAnswer);
        QCOMPARE(card.lastKnown, lastKnown);
        QCOMPARE(ReadinessStudy::firstAnswerOf(CardRow{}), FirstAnswer::Never);
        // A guess is kept as not remembered: FSRS schedules it as a lapse, not a recall.
        if (answers.last() == int(Given::Guess))
            QCOMPARE(card.card.due, card.card.lastReview.addDays(1));
    }

    // Question 0 of a three-question Part is answered as the row says, question 1 was
    // answered right a week before; each answer that does not show knowledge (wrong, a
    // guess, left unanswered) must not raise the chance of any question of the Part, on
    // the day itself or any day after, and leaves question 0 no better than one never
    // answered.
    void aWrongAnswerNeverRaisesAChance_data()
    {
        // Each entry is the day offset from the start of the answer at the same index in answers;
        // both lists must be the same length.
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<int>>("answers");
        const int right = int(Given::Right), wrong = int(Given::Wrong), guess = int(Given::Guess),
                  none = int(Given::Unanswered);
        QTest::newRow("wrong first") << QList<int>{0} << QList<int>{wrong};
        QTest::newRow("guess first") << QList<int>{0} << QList<int>{guess};
        QTest::newRow("unanswered first") << QList<int>{0} << QList<int>{none};
        QTest::newRow("right, wrong the same day") << QList<int>{0, 0} << QList<int>{right, wrong};
        QTest::newRow("right, wrong a day later") << QList<int>{0, 1} << QList<int>{right, wrong};
        QTest::newRow("right long ago, then wrong") << QList<int>{0, 200} << QList<int>{right, wrong};
        QTest::newRow("right, right, guess") << QList<int>{0, 3, 12} << QList<int>{right, right, guess};
        QTest::newRow("wrong, wrong") << QList<int>{0, 1} << QList<int>{wrong, wrong};
        QTest::newRow("wrong, right, unanswered") << QList<int>{0, 1, 4} << QList<int>{wrong, right, none};
        QTest::newRow("four right, then wrong") << QList<int>{0, 3, 10, 30, 90}
                                                << QList<int>{right, right, right, right, wrong};
    }

    // Walks question 0 through the row's answers. Before each answer it records the chances of all
    // three questions on four later days, and after a non-right answer it checks that none of them
    // went up.
    void aWrongAnswerNeverRaisesAChance()
    {
        QFETCH(QList<int>, days);
        QFETCH(QList<int>, answers);
        ContentTables tables;
        tables.Questions = QVector<QuestionRecord>(4);
        for (int i = 0; i < 3; ++i)
            tables.Questions[i].Question = QStringLiteral("Question %1?").arg(i);
        // Parts 2 to 4 all start at index 3, so only the first three records make up Part 1.
        tables.PartStart1 = 0;
        tables.PartStart2 = 3;
        tables.PartStart3 = 3;
        tables.PartStart4 = 3;
        const QList<QuestionKey> bank = QuestionKey::allOf(tables);
        const ReadinessEstimate::Bank shape = ReadinessEstimate::Bank::of(tables);
        const QDateTime start(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

        HistorySnapshot history;
        // Question 1 gets a single right answer a week before the start, so the Part has one
        // answered neighbour while question 2 is never answered.
        CardRow other = cardAfter({{start.addDays(-7), true}});
        other.question = bank.at(1);
        history.cards.insert(bank.at(1).key, other);
        // The lambda reads history by reference, so each call rebuilds the study from the cards
        // inserted so far.
        const auto chancesOn = [&](const QDateTime& when) {
            return ReadinessEstimate::answerChances(shape, ReadinessStudy::of(history, bank, when));
        };

        CardRow card;
        card.question = bank.at(0);
        for (int step = 0; step < answers.size(); ++step) {
            const QDateTime time = start.addDays(days.at(step));
            // Chances are checked eight hours later on the same day, and one, three and thirty
            // days on.
            const QList<QDateTime> testDays{time.addSecs(8 * 3600), time.addDays(1), time.addDays(3), time.addDays(30)};
            QList<QVector<double>> before;
            for (const QDateTime& day : testDays)
                before.append(chancesOn(day));
            HistoryStore::addAnswerTo(card, answerOf(time, Given(answers.at(step))));
            // card is a local copy, so it is stored again after every answer for chancesOn to see
            // the change.
            history.cards.insert(bank.at(0).key, card);
            // Only right answers may raise a chance, so only after them is the check skipped.
            // Their effect is still part of the "before" of the next step, e.g. in "right, wrong a
            // day later".
            if (Given(answers.at(step)) == Given::Right)
                continue;
            for (int d = 0; d < testDays.size(); ++d) {
                const QVector<double> after = chancesOn(testDays.at(d));
                for (int q = 0; q < 3; ++q)
                    QVERIFY2(after[q] <= before[d][q] + 1e-12,
                             qPrintable(QStringLiteral("step %1, test day %2, question %3: %4 -> %5")
                                            .arg(step).arg(d).arg(q).arg(before[d][q]).arg(after[q])));
                // No better than a question of the Part never answered.
                QVERIFY(after[0] <= after[2] + 1e-12);
            }
        }
    }

    // One wrong answer two days ago on bank question 4. The study must hold one entry per bank
    // question in bank order, carry that answer's first answer and known state, and take its
    // recall straight from FSRS retrievability at now.
    void studyFollowsTheBank()
    {
        const ContentTables tables = tablesWithValues();
        const QList<QuestionKey> bank = QuestionKey::allOf(tables);
        const QDateTime now(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        HistorySnapshot history;
        CardRow card = cardAfter({{now.addDays(-2), false}});
        card.question = bank.at(4);
        history.cards.insert(bank.at(4).key, card);
        const auto study = ReadinessStudy::of(history, bank, now);
        QCOMPARE(study.size(), 6);
        QCOMPARE(study[4].firstAnswer, FirstAnswer::Wrong);
        QVERIFY(!study[4].lastKnown);
        // Compared exactly, so the study must use FsrsScheduler's retrievability for the same card
        // and time unchanged.
        QCOMPARE(study[4].recall, FsrsScheduler().retrievability(card.card, now));
        QCOMPARE(study[0].firstAnswer, FirstAnswer::Never);
    }

    void valuesQuestionsAreCountedAsTheirOwnPart()
    {
        const ContentTables tables = tablesWithValues();
        const QList<QuestionKey> bank = QuestionKey::allOf(tables);
        QCOMPARE(bank.size(), 6);
        QList<int> parts;
        for (const QuestionKey& question : bank)
            parts << question.part;
        QCOMPARE(parts, (QList<int>{1, 2, 3, 4, 5, 5}));
        // A values question is named after its own bank.
        QCOMPARE(bank.at(4).bank, QStringLiteral("testQ5.etf"));
        QVERIFY(bank.at(4).key.startsWith(QStringLiteral("testQ5.etf#")));

        // One right answer today on question 5, which is in Part 5. So Part 5 shows two questions
        // with one seen and remembered, while Part 4 (index 3) has its one question unseen.
        const QDateTime now(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        HistorySnapshot history;
        CardRow card = cardAfter({{now, true}});
        card.question = bank.at(5);
        history.cards.insert(bank.at(5).key, card);
        const ProgressReport report = ProgressReport::compute(history, bank, now);
        QCOMPARE(report.parts.size(), 5);
        QCOMPARE(report.parts[3].questions, 1);
        QCOMPARE(report.parts[3].seen, 0);
        QCOMPARE(report.parts[4].part, 5);
        QCOMPARE(report.parts[4].questions, 2);
        QCOMPARE(report.parts[4].seen, 1);
        QCOMPARE(report.parts[4].remembered, 1);
        // A home without the values bank keeps its four rows.
        ContentTables four = tables;
        // A negative start drops Part 5, so the records it held give no fifth report row.
        four.PartStart5 = -1;
        QCOMPARE(ProgressReport::compute(history, QuestionKey::allOf(four), now).parts.size(), 4);
    }

    // Each row gives how many days ago the first day was, the weeks expected to be counted and the
    // average. E.g. seven days ago gives 21 + 7 × 7 = 70 answers over 2 weeks, or 35. Weeks are
    // capped at four, so at 60 days only the last 28 days count, 28 × 7 / 4 = 49, and the 21 of
    // the first day drop out.
    void theWeeklyAverageCountsFromTheFirstDay_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<double>("average");
        // 21 answers on the first day, 7 on each later one up to today.
        QTest::newRow("first day") << 0 << 1 << 21.0;
        QTest::newRow("six days ago") << 6 << 1 << 63.0;
        QTest::newRow("a week ago") << 7 << 2 << 35.0;
        QTest::newRow("27 days ago") << 27 << 4 << (21.0 + 27 * 7) / 4;
        QTest::newRow("long ago: the last 28 days") << 60 << 4 << 28 * 7 / 4.0;
    }

    void theWeeklyAverageCountsFromTheFirstDay()
    {
        QFETCH(int, daysAgo);
        QFETCH(int, weeks);
        QFETCH(double, average);
        const QDateTime now(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        HistorySnapshot history;
        // Days are added from oldest to today, with 21 answers on the first day and 7 on each day
        // after.
        for (int ago = daysAgo; ago >= 0; --ago)
            history.days.append({now.date().addDays(-ago), ago == daysAgo ? 21 : 7, 0});
        // An empty bank is enough here, since the weekly goal is taken from history.days alone.
        const ProgressReport report = ProgressReport::compute(history, {}, now);
        QCOMPARE(report.goal.weeksCounted, weeks);
        QCOMPARE(report.goal.averagePerWeek, average);
    }

    // A suggestion names the question by its 1-based number and cuts a long question text short
    // with "...". The 0.05 rise is shown as "5.0 points".
    void suggestionsShowTheStartOfALongQuestion()
    {
        ContentTables tables;
        tables.Questions = QVector<QuestionRecord>(2);
        tables.Questions[0].Question = QStringLiteral("Which of these statements about the way laws are made in "
                                                      "Australia by the Parliament is correct?");
        TestRules rules = TestRules::rules2009();
        ReadinessEstimate::Result result;
        result.passChance = 0.5;
        result.scoreChance = 0.5;
        result.studyFirst = {{0, 0.05}};
        const QStringList lines = readinessSummaryLines(result, rules, tables);
        QCOMPARE(lines.at(1), QStringLiteral("Question 1: Which of these statements about the way laws are made in "
                                              "Australia by... (your chance rises by about 5.0 points)"));
    }
};

TARVELO_CORE_TEST_MAIN(TestProgressLogic)
#include "tst_progresslogic.moc"
