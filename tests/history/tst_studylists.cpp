#include "HistoryFixture.h"

#include "history/HistoryExport.h"
#include "history/ProgressReport.h"
#include "history/StudyLists.h"
#include "history/TestRecord.h"
#include "support/CoreTestMain.h"
#include "support/TempHome.h"

using namespace testsupport;

namespace {

// The learner lives in Brisbane (UTC+10, no daylight saving), so their days and UTC's differ.
const QTimeZone Brisbane("Australia/Brisbane");

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, 1).addDays(day), QTime(hour, minute), Brisbane);
}

QList<QuestionKey> partOneBank(int count)
{
    QList<QuestionKey> bank;
    for (int i = 0; i < count; ++i)
        bank.append(questionOf(1, i + 1));
    return bank;
}

/// A history file in a scratch folder, written straight through the store.
class History {
public:
    History() { m_store.open(m_home.filePath(QStringLiteral("history.sqlite"))); }
    void answer(const QDateTime& time, const QuestionKey& question, bool right)
    {
        QVERIFY(m_store.recordAnswer(answerAt(time, question, right)));
    }
    void test(const TestRecord& test) { QVERIFY(m_store.recordTest(test)); }
    HistorySnapshot snapshot() { return m_store.snapshot(); }
    QList<StoredAnswer> answers() { return m_store.answers(); }

private:
    TempHome m_home;
    HistoryStore m_store;
};

} // namespace

class TestStudyLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mistakesStayUntilRightOnTwoDifferentDays()
    {
        const QList<QuestionKey> bank = partOneBank(6);
        History history;
        // Question 0: wrong, then right three times, the last on another day.
        history.answer(at(1, 10), bank[0], false);
        QCOMPARE(StudyLists::mistakes(history.snapshot(), bank), QList<int>{0});
        history.answer(at(1, 11), bank[0], true);
        history.answer(at(1, 15), bank[0], true);
        QCOMPARE(StudyLists::mistakes(history.snapshot(), bank), QList<int>{0});
        history.answer(at(2, 9), bank[0], true);
        QCOMPARE(StudyLists::mistakes(history.snapshot(), bank), QList<int>());

        // Question 1: a new mistake after one right day starts the count again.
        history.answer(at(1, 12), bank[1], false);
        history.answer(at(2, 12), bank[1], true);
        history.answer(at(3, 12), bank[1], false);
        history.answer(at(4, 12), bank[1], true);
        QCOMPARE(StudyLists::mistakes(history.snapshot(), bank), QList<int>{1});
        history.answer(at(5, 12), bank[1], true);
        QCOMPARE(StudyLists::mistakes(history.snapshot(), bank), QList<int>());

        // Question 2 is only ever right; question 3 is wrong later than question 4, so it
        // comes first.
        history.answer(at(1, 8), bank[2], true);
        history.answer(at(6, 8), bank[4], false);
        history.answer(at(6, 9), bank[3], false);
        QCOMPARE(StudyLists::mistakes(history.snapshot(), bank), (QList<int>{3, 4}));

        // The learner's days count, not UTC's: 23:30 and 00:30 in Brisbane fall on one UTC date.
        history.answer(at(7, 20), bank[5], false);
        history.answer(at(7, 23, 30), bank[5], true);
        history.answer(at(8, 0, 30), bank[5], true);
        QCOMPARE(at(7, 23, 30).toUTC().date(), at(8, 0, 30).toUTC().date());
        QCOMPARE(StudyLists::mistakes(history.snapshot(), bank), (QList<int>{3, 4}));
    }

    void aMistakeOnAnEditedQuestionIsNotListed()
    {
        History history;
        const QuestionKey old = QuestionKey::make(QStringLiteral("testQ1.etf"), 1, 1, QStringLiteral("Old wording?"));
        history.answer(at(1, 10), old, false);
        const QList<QuestionKey> bank{QuestionKey::make(QStringLiteral("testQ1.etf"), 1, 1, QStringLiteral("New wording?"))};
        QCOMPARE(StudyLists::mistakes(history.snapshot(), bank), QList<int>());
        QCOMPARE(StudyLists::todaysReview(history.snapshot(), bank, at(1, 12)), QList<int>{0});
    }

    void todaysReviewIsDueQuestionsThenTenNewOnes()
    {
        const QList<QuestionKey> bank = partOneBank(30);
        History history;
        QCOMPARE(StudyLists::todaysReview(history.snapshot(), bank, at(1, 7)), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

        // Four new questions answered today leave room for six more, in bank order.
        history.answer(at(1, 9), bank[2], true);
        history.answer(at(1, 9, 5), bank[0], true);
        history.answer(at(1, 9, 10), bank[1], true);
        history.answer(at(1, 9, 15), bank[3], false);
        QCOMPARE(StudyLists::todaysReview(history.snapshot(), bank, at(1, 18)), (QList<int>{4, 5, 6, 7, 8, 9}));

        // Next day: the wrong one is due (one day), the right ones not yet (three days);
        // a new day brings ten new ones again.
        QCOMPARE(StudyLists::todaysReview(history.snapshot(), bank, at(2, 6)),
                 (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));

        // Three days on, everything answered is due by the end of the day, even at 06:00
        // before the hour it was answered: the longest overdue first.
        QCOMPARE(StudyLists::todaysReview(history.snapshot(), bank, at(4, 6)),
                 (QList<int>{3, 2, 0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
        QCOMPARE(StudyLists::todaysReview(history.snapshot(), bank, at(4, 6), 0), (QList<int>{3, 2, 0, 1}));
    }

    void progressCountsPartsWeeksTestsAndTheGoal()
    {
        const QList<QuestionKey> bank{questionOf(1, 1), questionOf(1, 2), questionOf(1, 3), questionOf(2, 1),
                                      questionOf(2, 2), questionOf(3, 1), questionOf(4, 1)};
        History history;
        // Week of Monday 2 March (day 1 is Monday): 3 answers, 2 right.
        history.answer(at(1, 10), bank[0], true);
        history.answer(at(1, 10, 1), bank[3], false);
        history.answer(at(7, 22), bank[6], true); // Sunday night
        // Week of Monday 9 March: 3 answers, 2 right.
        history.answer(at(8, 9), bank[3], true);
        history.answer(at(10, 9), bank[1], false);
        history.answer(at(10, 9, 30), bank[2], true);
        TestRecord test;
        test.finished = at(10, 11);
        test.rules = QStringLiteral("Sample test");
        test.score = 16;
        test.total = 20;
        test.verdict = QStringLiteral("PASS TEST");
        test.seconds = 1500;
        history.test(test);

        const ProgressReport report = ProgressReport::compute(history.snapshot(), bank, at(10, 20), 2);
        QCOMPARE(report.parts.size(), 4);
        // Part 1: the one right nine days ago is due and forgotten, the one wrong today is
        // neither remembered nor due, the one right today is remembered.
        QCOMPARE(report.parts[0].questions, 3);
        QCOMPARE(report.parts[0].seen, 3);
        QCOMPARE(report.parts[0].remembered, 1);
        QCOMPARE(report.parts[0].due, 1);
        // Part 2: right two days ago after a lapse: not due yet, remembered.
        QCOMPARE(report.parts[1].questions, 2);
        QCOMPARE(report.parts[1].seen, 1);
        QCOMPARE(report.parts[1].remembered, 1);
        QCOMPARE(report.parts[1].due, 0);
        QCOMPARE(report.parts[2].questions, 1);
        QCOMPARE(report.parts[2].seen, 0);
        QCOMPARE(report.parts[3].seen, 1);

        QCOMPARE(report.weeks.size(), 2);
        QCOMPARE(report.weeks[0].monday, QDate(2026, 3, 2));
        QCOMPARE(report.weeks[0].answers, 3);
        QCOMPARE(report.weeks[0].right, 2);
        QCOMPARE(report.weeks[0].percentRight(), 67);
        QCOMPARE(report.weeks[1].monday, QDate(2026, 3, 9));
        QCOMPARE(report.weeks[1].answers, 3);
        QCOMPARE(report.weeks[1].percentRight(), 67);

        QCOMPARE(report.tests.size(), 1);
        QCOMPARE(report.tests[0].score, 16);
        QCOMPARE(report.tests[0].verdict, QStringLiteral("PASS TEST"));
        QCOMPARE(report.tests[0].finished, at(10, 11).toUTC());

        // Six answers since the first day, in the learner's second week: 3 a week, not
        // 6 / 4 as if the learner had been at it for four weeks.
        QCOMPARE(report.goal.weeksCounted, 2);
        QCOMPARE(report.goal.averagePerWeek, 3.0);
        QVERIFY(!ProgressReport::compute(history.snapshot(), bank, at(10, 12), 4).goal.met());
        // Five weeks later the early answers have rolled out of the average.
        QCOMPARE(ProgressReport::compute(history.snapshot(), bank, at(36, 12), 2).goal.averagePerWeek, 0.5);
        QVERIFY(ProgressReport::compute(history.snapshot(), bank, at(10, 20), 1).goal.met());
    }

    void exportWritesOneRowPerAnswer()
    {
        History history;
        const QuestionKey question = QuestionKey::make(QStringLiteral("testQ2.etf"), 7, 2, QStringLiteral("Who?"));
        history.answer(at(1, 10), question, false);
        TestRecord test;
        test.finished = at(1, 11);
        test.rules = QStringLiteral("Sample test");
        test.total = 1;
        test.verdict = QStringLiteral("FAIL");
        AnswerRecord unanswered = answerAt(at(1, 11), question, false, QStringLiteral("test"), std::nullopt);
        unanswered.seconds = 0.04;
        test.answers = {unanswered};
        history.test(test);

        const QByteArray expected =
            "time,question,bank,quest_no,part,mode,chosen,right,rating,seconds,test,question_text,chosen_text,right_text\r\n"
            "2026-03-02T00:00:00.000Z," + question.key.toUtf8() + ",testQ2.etf,7,2,practice,1,no,1,4.5,,Who?,Me,You\r\n"
            "2026-03-02T01:00:00.000Z," + question.key.toUtf8() + ",testQ2.etf,7,2,test,,no,1,0.0,1,Who?,,You\r\n";
        QHash<QString, HistoryExport::QuestionTexts> texts;
        texts.insert(question.key, {QStringLiteral("Who?"), {QStringLiteral("Me"), QStringLiteral("You"), QString()}, 1});
        QCOMPARE(HistoryExport::answersCsv(history.answers(), texts), expected);
    }
};

TARVELO_CORE_TEST_MAIN(TestStudyLists)
#include "tst_studylists.moc"
