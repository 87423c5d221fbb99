// The screen-free parts of "My Progress": which Part a question counts under, and what the
// history says of each question for "Am I ready?".

#include "history/AnswerRecord.h"
#include "history/FsrsScheduler.h"
#include "history/ProgressReport.h"
#include "progress/ReadinessStudy.h"
#include "sampletest/ReadinessSummary.h"
#include "support/CoreTestMain.h"

#include <QtTest>

using ReadinessEstimate::FirstAnswer;

namespace {

// A card after the given answers to a new question, as the history keeps it.
CardRow cardAfter(const QList<std::pair<QDateTime, bool>>& answers)
{
    const FsrsScheduler scheduler;
    CardRow row;
    for (const auto& [time, right] : answers) {
        row.card = scheduler.review(row.card, time, AnswerRecord::ratingFor(right));
        ++row.answers;
        row.rightAnswers += right ? 1 : 0;
        if (!right)
            row.wrongAt = time;
    }
    return row;
}

ContentTables tablesWithValues()
{
    ContentTables tables;
    tables.Questions = QVector<QuestionRecord>(7);
    for (int i = 0; i < 6; ++i) {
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
    void firstAnswerIsToldFromTheCounts_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("firstAnswer");
        QTest::newRow("right once") << QList<bool>{true} << int(FirstAnswer::Right);
        QTest::newRow("wrong once") << QList<bool>{false} << int(FirstAnswer::Wrong);
        QTest::newRow("right, then wrong") << QList<bool>{true, false} << int(FirstAnswer::Right);
        QTest::newRow("wrong, then right") << QList<bool>{false, true} << int(FirstAnswer::Wrong);
        QTest::newRow("wrong, wrong, right") << QList<bool>{false, false, true} << int(FirstAnswer::Wrong);
        QTest::newRow("right, wrong, wrong") << QList<bool>{true, false, false} << int(FirstAnswer::Right);
    }

    void firstAnswerIsToldFromTheCounts()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, firstAnswer);
        QList<std::pair<QDateTime, bool>> timed;
        QDateTime time(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        for (bool right : answers) {
            timed.append({time, right});
            time = time.addDays(2);
        }
        QCOMPARE(int(ReadinessStudy::firstAnswerOf(cardAfter(timed))), firstAnswer);
        QCOMPARE(ReadinessStudy::firstAnswerOf(CardRow{}), FirstAnswer::Never);
    }

    void aQuestionJustGotWrongIsNotCountedAsKnown()
    {
        const QDateTime morning(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        const QDateTime evening = morning.addSecs(10 * 3600);
        const FsrsScheduler scheduler;

        const CardRow wrong = cardAfter({{morning.addDays(-4), true}, {morning, false}});
        // The model alone says 1 for the rest of the day.
        QCOMPARE(scheduler.retrievability(wrong.card, evening), 1.0);
        const double tonight = ReadinessStudy::recallOn(wrong, evening);
        QCOMPARE(tonight, scheduler.retrievability(wrong.card, morning.addDays(1)));
        QVERIFY(tonight < 0.95);
        // From the next day on the model's own figure stands.
        QCOMPARE(ReadinessStudy::recallOn(wrong, morning.addDays(3)), scheduler.retrievability(wrong.card, morning.addDays(3)));

        const CardRow right = cardAfter({{morning, true}});
        QCOMPARE(ReadinessStudy::recallOn(right, evening), 1.0);
        QVERIFY(ReadinessStudy::recallOn(right, morning.addDays(20)) < 0.9);
    }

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
        four.PartStart5 = -1;
        QCOMPARE(ProgressReport::compute(history, QuestionKey::allOf(four), now).parts.size(), 4);
    }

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
        QCOMPARE(lines.last(), QStringLiteral("Question 1: Which of these statements about the way laws are made in "
                                              "Australia by... (your chance rises by about 5.0 points)"));
    }
};

TARVELO_CORE_TEST_MAIN(TestProgressLogic)
#include "tst_progresslogic.moc"
