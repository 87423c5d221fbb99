// Marking a finished test, the result file and the test clock.

#include "support/CoreTestMain.h"
#include "support/ScopedFilePermissions.h"
#include "support/QuestionBank.h"
#include "support/TempHome.h"

#include "core/ResultFileWriter.h"
#include "sampletest/TestClock.h"
#include "sampletest/TestResult.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace testsupport;

namespace {

// 100 questions numbered 1 to 100, with the correct option turning round 1, 2, 3.
QVector<QuestionRecord> hundredQuestions()
{
    return QuestionBank()
        .part(1, 100)
        .shape([](QuestionRecord& question, int, int indexInPart) {
            // The stored option is 0-based: question 7 sits at index 6 and stores 6 % 3 = 0, which
            // the result file prints as 1, while question 2 stores 1 and prints 2.
            question.CorrectAnswer = std::int16_t(indexInPart % 3);
        })
        .tables()
        .Questions;
}

// A test of questions 2, 7, 12, ... 97 (indexes 1, 6, ... 96): the first `right`
// answered right, the next `wrong` answered wrong, the rest left unanswered.
SessionState finishedTest(const QVector<QuestionRecord>& questions, int right, int wrong)
{
    // A default SessionState is the start, so slots past right + wrong keep the answer it holds by
    // default; the expected file shows those as 5.
    SessionState state;
    for (int i = 0; i < SessionState::TestLength; ++i) {
        // Every fifth question from index 1: with the 20 slots the result file shows, the last is
        // 5 * 19 + 1 = 96, inside the 100 questions.
        const QuestionRecord& question = questions.at(5 * i + 1);
        state.TestQuestions[i] = question;
        state.TestQuestionIndexes[i] = 5 * i + 1;
        // Right answers store the correct option with flag 1; wrong ones store the next option
        // round with flag 0, e.g. question 62 (index 61) has 61 % 3 = 1 and gets (1 + 1) % 3 = 2,
        // printed as 3.
        if (i < right)
            state.TestAnswers[i] = {question.CorrectAnswer, 1};
        else if (i < right + wrong)
            state.TestAnswers[i] = {std::int16_t((question.CorrectAnswer + 1) % 3), 0};
    }
    return state;
}

// Fixed day used by every file name check below.
const QDate TestDay(2026, 12, 13);

} // namespace

// Qt Test runs these private slots in order; a slot ending in _data supplies the rows for the slot
// of the same name without it.
class tst_TestResult : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void getQIndexFindsTheFirstMatch();
    void verdictTurnsAtFifteen_data();
    void verdictTurnsAtFifteen();
    void resultFileByteForByte();
    void fileNameFromTheShortDate();
    void sameDayReplacesTheFile();
    void unwritableFolderLeavesNoFile();
    void clockWarnsAndEnds();
};

void tst_TestResult::getQIndexFindsTheFirstMatch()
{
    QVector<QuestionRecord> questions = hundredQuestions();
    // Index 80 held question 81; now index 56 and index 80 are both numbered 57, and the lookup
    // must return 56.
    questions[80].QuestNo = 57; // a second question numbered 57: the first one counts
    QCOMPARE(TestResult::GetQIndex(questions, QStringLiteral("57")), std::int16_t(56));
    QCOMPARE(TestResult::GetQIndex(questions, QStringLiteral("1")), std::int16_t(0));
    // Matching is on the text, not the number: "057" finds nothing, and a miss yields 0, the same
    // value as a hit on the first question.
    QCOMPARE(TestResult::GetQIndex(questions, QStringLiteral("057")), std::int16_t(0));
    QCOMPARE(TestResult::GetQIndex(questions, QStringLiteral("999")), std::int16_t(0));
    // Primed with -1 so the check shows FindQuestionIndex writes 0 on a miss; question 90 sits at
    // index 89, past the bound of 50.
    std::int16_t found = -1;
    TestResult::FindQuestionIndex(questions, QStringLiteral("90"), 50, found); // beyond the searched bound
    QCOMPARE(found, std::int16_t(0));
}

void tst_TestResult::verdictTurnsAtFifteen_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("score");
    // Rows either side of the pass line: 14 right fails, 15 right (75% of 20) passes; 0 and 20 are
    // the ends.
    QTest::newRow("14") << 14 << "FAIL - Did not pass, results are <75%" << "14/20";
    QTest::newRow("15") << 15 << "PASS TEST" << "15/20";
    QTest::newRow("20") << 20 << "PASS TEST" << "20/20";
    QTest::newRow("0") << 0 << "FAIL - Did not pass, results are <75%" << "0/20";
}

void tst_TestResult::verdictTurnsAtFifteen()
{
    QFETCH(int, right);
    QFETCH(QString, verdict);
    QFETCH(QString, score);
    const QVector<QuestionRecord> questions = hundredQuestions();
    // Each row adds two wrong answers; with 20 right, right + wrong runs past the loop's end so
    // none are wrong, and with 14 right, 4 stay unanswered.
    const TestResult::MarkedTest test = TestResult::markTest(finishedTest(questions, right, 2));
    QCOMPARE(test.verdict(), verdict);
    QCOMPARE(test.score(), score);
    // Unanswered slots count as wrong: with 14 right, 2 wrong and 4 unanswered, wrongCount is 6.
    QCOMPARE(test.correctCount + test.wrongCount, 20);
    // The last line of the file: the verdict, then the score with no blanks in it.
    QCOMPARE(TestResult::resultLines(test, QStringLiteral("13/12/26")).last(), verdict + QStringLiteral("Result = ") + score);
}

void tst_TestResult::resultFileByteForByte()
{
    const QVector<QuestionRecord> questions = hundredQuestions();
    // Only the stored right flag counts: a flag of 0 beside the right option is wrong.
    SessionState state = finishedTest(questions, 12, 2);
    // 12 right, 2 wrong, 6 unanswered: 12 of 20, below 15, so the last line holds the fail
    // verdict.
    const TestResult::MarkedTest test = TestResult::markTest(state);
    // fileBytes ends every line, the last included, with CR LF, as the expected bytes show.
    const QByteArray bytes = ResultFileWriter::fileBytes(TestResult::resultLines(test, QStringLiteral("13/12/26")));
    // Every number plain, with nothing around it.
    const QByteArray expected =
        "Tested on 13/12/26\r\n"
        "Question=2Correct Answer is 2Your Answer was 2= PASS\r\n"
        "Question=7Correct Answer is 1Your Answer was 1= PASS\r\n"
        "Question=12Correct Answer is 3Your Answer was 3= PASS\r\n"
        "Question=17Correct Answer is 2Your Answer was 2= PASS\r\n"
        "Question=22Correct Answer is 1Your Answer was 1= PASS\r\n"
        "Question=27Correct Answer is 3Your Answer was 3= PASS\r\n"
        "Question=32Correct Answer is 2Your Answer was 2= PASS\r\n"
        "Question=37Correct Answer is 1Your Answer was 1= PASS\r\n"
        "Question=42Correct Answer is 3Your Answer was 3= PASS\r\n"
        "Question=47Correct Answer is 2Your Answer was 2= PASS\r\n"
        "Question=52Correct Answer is 1Your Answer was 1= PASS\r\n"
        "Question=57Correct Answer is 3Your Answer was 3= PASS\r\n"
        "Question=62Correct Answer is 2Your Answer was 3= FAIL\r\n"
        "Question=67Correct Answer is 1Your Answer was 2= FAIL\r\n"
        "Question=72Correct Answer is 3Your Answer was 5= FAIL\r\n"
        "Question=77Correct Answer is 2Your Answer was 5= FAIL\r\n"
        "Question=82Correct Answer is 1Your Answer was 5= FAIL\r\n"
        "Question=87Correct Answer is 3Your Answer was 5= FAIL\r\n"
        "Question=92Correct Answer is 2Your Answer was 5= FAIL\r\n"
        "Question=97Correct Answer is 1Your Answer was 5= FAIL\r\n"
        "FAIL - Did not pass, results are <75%Result = 12/20\r\n";
    QCOMPARE(bytes, expected);

    // Slot 0 still holds the right option, yet clearing its flag takes the count from 12 to 11.
    state.TestAnswers[0].Correct = 0;
    QCOMPARE(TestResult::markTest(state).correctCount, 11);
}

void tst_TestResult::fileNameFromTheShortDate()
{
    // The writer is built only to read back its path; nothing is written under /home.
    const auto name = [](const QDate& date) {
        return QFileInfo(ResultFileWriter(QStringLiteral("/home"), TestResult::FileStem, date).path()).fileName();
    };
    QCOMPARE(name(TestDay), QStringLiteral("result131226.txt"));
    // No leading zeros: a single-digit day and month stay one digit each.
    QCOMPARE(name(QDate(2026, 1, 5)), QStringLiteral("result5126.txt"));
    // Other locales: dots, dashes, and a format with no separator at all.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(name(TestDay), QStringLiteral("result131226.txt"));
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    // Swedish short dates put the four-digit year first, with dashes between the fields.
    QCOMPARE(name(TestDay), QStringLiteral("result20261213.txt"));
    QLocale::setDefault(QLocale::c());
    // The C locale writes the year with four digits.
    QCOMPARE(name(TestDay), QStringLiteral("result13122026.txt"));
    // setDefault is process-wide, so this line decides the locale of the slots that run after this
    // one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
}

void tst_TestResult::sameDayReplacesTheFile()
{
    TempHome home;
    const ResultFileWriter file(home.path(), TestResult::FileStem, TestDay);
    // The first text is longer, so a leftover tail would show if the second write did not cut the
    // file short.
    QVERIFY(file.write({QStringLiteral("first test, a longer text than the second")}, *realFileSaver()).saved);
    QVERIFY(file.write({QStringLiteral("second")}, *realFileSaver()).saved);
    QFile written(home.filePath(QStringLiteral("result131226.txt")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Only the second text with its CR LF remains.
    QCOMPARE(written.readAll(), QByteArray("second\r\n"));
}

void tst_TestResult::unwritableFolderLeavesNoFile()
{
    TempHome home;
    // The folder is never created, so the write cannot open its file.
    const ResultFileWriter file(home.filePath(QStringLiteral("missing folder")), TestResult::FileStem, TestDay);
    const FileSaveOutcome outcome = file.write({QStringLiteral("whole")}, *realFileSaver());
    QVERIFY(!outcome.saved);
    QVERIFY(!outcome.reason.isEmpty());
    // A failed write must leave no file, whole or partial, at the target path.
    QVERIFY(!QFile::exists(file.path()));
}

void tst_TestResult::clockWarnsAndEnds()
{
    TestClock clock;
    // Captions use no zero padding: 0 sec, not 00.
    QCOMPARE(clock.caption(), QStringLiteral("45 min :0 sec"));
    QCOMPARE(clock.tick(), TestClock::Event::None);
    QCOMPARE(clock.caption(), QStringLiteral("44 min :59 sec"));
    int warningAt = 0;
    int endAt = 0;
    QString captionAtWarning;
    // 2700 ticks in all, one per second of 45 minutes; tick 1 was taken above.
    for (int tick = 2; tick <= 2700; ++tick) {
        const TestClock::Event event = clock.tick();
        if (event == TestClock::Event::TenMinutesLeft) {
            // Each event may fire once; a second warning or a second end fails here.
            QCOMPARE(warningAt, 0);
            warningAt = tick;
            captionAtWarning = clock.caption();
        } else if (event == TestClock::Event::TimeUp) {
            QCOMPARE(endAt, 0);
            endAt = tick;
        }
    }
    // 2100 ticks are 35 minutes, leaving 2700 - 2100 = 600 seconds, the ten-minute mark.
    QCOMPARE(warningAt, 2100);
    QCOMPARE(captionAtWarning, QStringLiteral("10 min :0 sec"));
    // TimeUp comes on the tick that brings the clock to zero.
    QCOMPARE(endAt, 2700);
    QCOMPARE(clock.caption(), QStringLiteral("0 min :0 sec"));
    // Ticks that still arrive after the end change nothing and end nothing again.
    QCOMPARE(clock.tick(), TestClock::Event::None);
    QCOMPARE(clock.caption(), QStringLiteral("0 min :0 sec"));
}

// The macro supplies main for this test class; the moc include is needed because a Q_OBJECT class
// is declared in this .cpp.
TARVELO_CORE_TEST_MAIN(tst_TestResult)
#include "tst_testresult.moc"
