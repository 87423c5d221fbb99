/*
 * Tests for the practice-test logic that needs no window. It covers Part numbers from titles,
 * recording and refreshing answers per question, the index and jump-number ranges of each practice
 * mode, tallying answers into right and wrong counts per Part, and building the result file's name
 * and bytes from the short date. It also covers writing that file so that it is replaced whole or
 * kept, and turning typed jump numbers into 16-bit values. Question banks come from QuestionBank
 * through tablesOf, with four Parts of equal size.
 */
#include "practice/JumpNumber.h"
#include "practice/PracticeAnswers.h"
#include "practice/PracticeResult.h"
#include "support/CoreTestMain.h"
#include "support/FakeDisk.h"
#include "support/QuestionBank.h"
#include "support/TempHome.h"

#include <QFile>

using namespace testsupport;

namespace {

/// Three questions per Part: the first of each Part has the third option right.
ContentTables tablesOf(int perPart)
{
    // The first question of each Part has option index 2 as its right answer, and every other
    // question has index 0.
    return QuestionBank()
        .parts({perPart, perPart, perPart, perPart})
        .shape([](QuestionRecord& question, int, int indexInPart) {
            question.CorrectAnswer = std::int16_t(indexInPart == 0 ? 2 : 0);
        })
        .tables();
}

} // namespace

class TestPracticeLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the exact titles map to 1 to 5; a title in another case, one with a trailing blank, or
    // an empty one gives 4.
    void partNumbersComeFromExactTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("part");
        QTest::newRow("Part 1") << PartTitles::Part1 << 1;
        QTest::newRow("Part 2") << PartTitles::Part2 << 2;
        QTest::newRow("Part 3") << PartTitles::Part3 << 3;
        QTest::newRow("Part 4") << PartTitles::Part4 << 4;
        QTest::newRow("Australian values") << PartTitles::Part5 << 5;
        QTest::newRow("other case") << QStringLiteral("part 1 - australia and its people") << 4;
        QTest::newRow("trailing blank") << PartTitles::Part2 + QLatin1Char(' ') << 4;
        QTest::newRow("empty") << QString() << 4;
    }

    void partNumbersComeFromExactTitles()
    {
        QFETCH(QString, title);
        QFETCH(int, part);
        QCOMPARE(int(GetPartNo(title)), part);
    }

    // With 3 per Part there are 12 questions, and growing makes room for 13 entries. Index 3 is
    // the first question of Part 2, so choice 2 is right. Index 10 is in Part 4, and choice 7 is
    // out of range, so it is saved as -1 and counted wrong.
    void choicesAreRecordedWithRightnessAndPart()
    {
        const ContentTables tables = tablesOf(3);
        QVector<PracticeAnswer> answers(1);
        growPracticeAnswers(answers, tables);
        QCOMPARE(answers.size(), tables.Questions.size() + 1);

        recordPracticeChoice(answers, tables, 3, 2); // first question of Part 2: the third option is right
        QCOMPARE(answers[3].Chosen, std::int16_t(2));
        QCOMPARE(answers[3].Correct, std::int16_t(1));
        QCOMPARE(answers[3].Part, std::int16_t(2));
        recordPracticeChoice(answers, tables, 3, 0); // the last pick is what counts
        QCOMPARE(answers[3].Correct, std::int16_t(0));
        recordPracticeChoice(answers, tables, 10, 7); // no such option
        QCOMPARE(answers[10].Chosen, std::int16_t(-1));
        QCOMPARE(answers[10].Correct, std::int16_t(0));
        QCOMPARE(answers[10].Part, std::int16_t(4));

        // A question shown for the first time counts with its first option.
        refreshPracticeEntry(answers, tables, 4);
        QCOMPARE(answers[4].Part, std::int16_t(2));
        QCOMPARE(answers[4].Correct, std::int16_t(1));

        // Growing keeps what is there; indexes outside the table change nothing.
        growPracticeAnswers(answers, tables);
        QCOMPARE(answers[3].Part, std::int16_t(2));
        recordPracticeChoice(answers, tables, -1, 0);
        recordPracticeChoice(answers, tables, int(answers.size()), 0);
    }

    // 400 per Part gives 1600 questions. Clearing resizes the list to 1602 and zeroes every entry,
    // including the five that were set before. Index 1599 is the last question of Part 4.
    void clearingCoversEveryQuestionOfALargeBank()
    {
        const ContentTables tables = tablesOf(400); // 1600 questions: more than the old fixed 1000 entries
        QVector<PracticeAnswer> answers(5, PracticeAnswer{1, 1, 1});
        clearPracticeAnswers(answers, tables);
        QCOMPARE(answers.size(), 1602);
        QVERIFY(std::all_of(answers.cbegin(), answers.cend(),
                            [](const PracticeAnswer& a) { return a.Chosen == 0 && a.Correct == 0 && a.Part == 0; }));
        recordPracticeChoice(answers, tables, 1599, 0);
        QCOMPARE(answers[1599].Part, std::int16_t(4));
    }

    // With 12 questions, mode 0 ends at index 8 (Parts 1 to 3) and mode 1 ends at index 11. Jump
    // numbers count from 1, so the largest are 9 and 12. Clamping only lowers numbers above that
    // largest value: 10 becomes 9 in mode 0, and 9999 becomes 12 in mode 1.
    void lastIndexFollowsTheMode()
    {
        const ContentTables tables = tablesOf(3);
        QCOMPARE(practiceLastIndex(tables, 0), 8);
        QCOMPARE(practiceLastIndex(tables, 1), 11);
        QCOMPARE(largestJumpNumber(tables, 0), 9);
        QCOMPARE(largestJumpNumber(tables, 1), 12);
        QCOMPARE(clampJumpNumber(5, tables, 0), 5);
        QCOMPARE(clampJumpNumber(10, tables, 0), 9);
        QCOMPARE(clampJumpNumber(10, tables, 1), 10);
        QCOMPARE(clampJumpNumber(9999, tables, 1), 12);

        // A values bank behind the non-testable Part is no part of its practice range.
        ContentTables withValues = tablesOf(3);
        withValues.PartStart5 = std::int16_t(withValues.Questions.size() - 1);
        for (int i = 0; i < 4; ++i)
            withValues.Questions.insert(withValues.Questions.size() - 1, QuestionRecord{});
        QCOMPARE(practiceLastIndex(withValues, 0), 8);
        QCOMPARE(practiceLastIndex(withValues, 1), 11);
        QCOMPARE(largestJumpNumber(withValues, 1), 12);
        // The values are a range of their own.
        QCOMPARE(practiceFirstIndex(withValues, 2), 12);
        QCOMPARE(practiceLastIndex(withValues, 2), 15);
        QCOMPARE(practiceFirstIndex(withValues, 1), 9);
        QCOMPARE(practiceFirstIndex(withValues, 0), 0);
    }

    // Entries are {Chosen, Correct, Part}. PartCounts keeps the right answers of Parts 1 to 5 in
    // slots 0 to 4 and the wrong answers in slots 5 to 9. Here that gives right counts for Parts
    // 1, 2 and 4 and wrong counts for Parts 1 and 3, so 3 of 5 are right and the percentage is 60.
    void tallyCountsAnsweredEntriesPerPart()
    {
        QVector<PracticeAnswer> answers(12);
        answers[0] = {0, 1, 1};  // right in Part 1 (the first question counts like any other)
        answers[1] = {1, 0, 1};  // wrong in Part 1
        answers[4] = {2, 1, 2};
        answers[7] = {0, 0, 3};
        answers[9] = {0, 1, 4};  // non-testable
        answers[10] = {0, 1, 0}; // never shown: skipped
        answers[11] = {0, 1, 9}; // not a Part: skipped
        const PracticeTally tally = TallyAnswers(answers, 11);
        const std::array<std::int16_t, 10> expected{1, 1, 0, 1, 0, 1, 0, 1, 0, 0};
        QCOMPARE(tally.PartCounts, expected);
        QCOMPARE(int(tally.AnsweredCount), 5);
        QCOMPARE(tally.totalRight(), 3);
        QCOMPARE(tally.totalWrong(), 2);
        QCOMPARE(tally.roundedPercentage(), 60);
        // Only up to the bound, and never past the table.
        QCOMPARE(int(TallyAnswers(answers, 3).AnsweredCount), 2);
        QCOMPARE(int(TallyAnswers(answers, 500).AnsweredCount), 5);
        QCOMPARE(TallyAnswers(QVector<PracticeAnswer>(3), 2).roundedPercentage(), 0);

        // A values answer has its own row and counts in the totals.
        QVector<PracticeAnswer> withValues = answers;
        withValues.append({0, 1, 5});
        withValues.append({1, 0, 5});
        const PracticeTally valuesTally = TallyAnswers(withValues, 13);
        // A right answer in Part 5 goes to slot 4 and a wrong one to slot 9.
        QCOMPARE(int(valuesTally.PartCounts[4]), 1);
        QCOMPARE(int(valuesTally.PartCounts[9]), 1);
        QCOMPARE(valuesTally.totalRight(), 4);
        QCOMPARE(valuesTally.totalWrong(), 3);
        QCOMPARE(int(valuesTally.AnsweredCount), 7);
    }

    // The percentage rounding works on doubles: 100 / 3 gives 33 and 200 / 3 gives 67, and halves
    // go to the even neighbour.
    void halvesRoundToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("12.5") << 12.5 << 12.0;
        QTest::newRow("37.5") << 37.5 << 38.0;
        QTest::newRow("62.5") << 62.5 << 62.0;
        QTest::newRow("87.5") << 87.5 << 88.0;
        QTest::newRow("33.33") << 100.0 / 3.0 << 33.0;
        QTest::newRow("66.67") << 200.0 / 3.0 << 67.0;
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
    }

    void halvesRoundToEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfToEven(value), rounded);
    }

    // The slash is tried before the dot and dash as the separator, so "13/12/26." splits on the
    // slashes. Everything but digits is dropped from each piece, only the first three pieces are
    // kept ("1-2-3-4" gives "123"), and with no separator or fewer than three pieces there is no
    // result.
    void resultFileNameComesFromTheShortDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("part");
        QTest::newRow("slashes") << "5/12/2026" << "5122026";
        QTest::newRow("dots") << "13.12.26" << "131226";
        QTest::newRow("dashes") << "2026-12-13" << "20261213";
        QTest::newRow("slash wins over dots") << "13/12/26." << "131226";
        QTest::newRow("blanks and letters go") << "2026. 12. 13." << "20261213";
        QTest::newRow("more pieces keep three") << "1-2-3-4" << "123";
        QTest::newRow("no separator") << "13 Dec 2026" << "";
        QTest::newRow("two pieces") << "12/2026" << "";
    }

    void resultFileNameComesFromTheShortDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, part);
        const std::optional<QString> made = resultDatePart(date);
        QCOMPARE(made.value_or(QString()), part);
        QCOMPARE(made.has_value(), !part.isEmpty());
    }

    // Slots 0 to 3 are the right counts of Sections 1 to 4 and slots 5 to 8 the wrong counts,
    // giving 8 right and 7 wrong. The text keeps the two blanks and the trailing blank after each
    // total. The date is encoded as Latin-1, so é is the single byte 0xE9, and the 26 bytes
    // checked are the 17 of the prefix plus the 9 of the date. numericDatePart pads the day and
    // month to two digits.
    void resultFileIsWrittenByteForByte()
    {
        PracticeTally tally;
        tally.PartCounts = {5, 2, 0, 1, 0, 3, 0, 4, 0, 0};
        tally.AnsweredCount = 15;
        // 8 of 15 = 53.3 %; the short date is written as it is, Latin-1 included.
        const QByteArray expected = "Practice test on 13/12/26\r\n"
                                    "Correct =  8 \r\n"
                                    "Incorrect =  7 \r\n"
                                    "Percentage = 53%\r\n"
                                    "Section1Correct = 5Incorrect = 3\r\n"
                                    "Section2Correct = 2Incorrect = 0\r\n"
                                    "Section3Correct = 0Incorrect = 4\r\n"
                                    "Section4Correct = 1Incorrect = 0\r\n";
        QCOMPARE(practiceResultFileBytes(QStringLiteral("13/12/26"), tally), expected);
        QCOMPARE(practiceResultFileBytes(QStringLiteral("13.déc.26"), PracticeTally{}).left(26),
                 QByteArray("Practice test on 13.d\xe9" "c.26"));
        QCOMPARE(practiceResultFileName(QStringLiteral("131226")), QStringLiteral("prac_result131226.txt"));
        QCOMPARE(numericDatePart(QDate(2026, 12, 5)), QStringLiteral("05122026"));
    }

    // writeResultFile returns nothing on success and an error text on failure; a second write
    // replaces the first completely.
    void resultFileIsReplacedWholeOrNotAtAll()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("prac_result131226.txt"));
        QVERIFY(!writeResultFile(path, "first\r\n"));
        QVERIFY(!writeResultFile(path, "second\r\n"));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("second\r\n"));

        const std::optional<QString> failure =
            writeResultFile(home.filePath(QStringLiteral("no-such-folder/prac_result131226.txt")), "x");
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
    }

    void resultFileNameAndDateInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("en_AU") << "en_AU" << "13/12/26" << "prac_result131226.txt";
        QTest::newRow("en_US") << "en_US" << "12/13/26" << "prac_result121326.txt";
        QTest::newRow("de_DE") << "de_DE" << "13.12.26" << "prac_result131226.txt";
        QTest::newRow("C") << "C" << "13 Dec 2026" << "prac_result13122026.txt";
        QTest::newRow("ar_EG") << "ar_EG" << "13/12/2026" << "prac_result13122026.txt";
        QTest::newRow("fa_IR") << "fa_IR" << "2026/12/13" << "prac_result20261213.txt";
        QTest::newRow("bn_BD") << "bn_BD" << "13/12/26" << "prac_result131226.txt";
        QTest::newRow("my_MM") << "my_MM" << "13-12-26" << "prac_result131226.txt";
        QTest::newRow("hu_HU") << "hu_HU" << "2026. 12. 13." << "prac_result20261213.txt";
        QTest::newRow("ko_KR") << "ko_KR" << "26. 12. 13." << "prac_result261213.txt";
        QTest::newRow("bg_BG") << "bg_BG" << "2026-12-13" << "prac_result20261213.txt";
    }

    // The steps the result window takes: one date, its text, the name made from it.
    void resultFileNameAndDateInEveryLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dateText);
        QFETCH(QString, fileName);
        QLocale::setDefault(QLocale(locale));
        const QDate today(2026, 12, 13);
        const QString shortDate = shortDateText(today);
        const QString name = practiceResultFileName(resultDatePart(shortDate).value_or(numericDatePart(today)));
        const QByteArray bytes = practiceResultFileBytes(shortDate, PracticeTally{});
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        QCOMPARE(name, fileName);
        QCOMPARE(bytes.left(bytes.indexOf("\r\n")), QByteArray("Practice test on ") + dateText.toLatin1());
    }

    // FakeDisk reports 20 free bytes, fewer than the result text needs, so the write fails with
    // the disk-full message and the file from the earlier run is left untouched.
    void fullDiskKeepsTheEarlierFileAndSaysSo()
    {
        TempHome home;
        const QString path = home.write(QStringLiteral("prac_result131226.txt"), "the earlier run\r\n");
        FakeDisk disk;
        disk.freeBytes = 20;
        PracticeTally tally;
        tally.PartCounts = {5, 2, 0, 1, 0, 3, 0, 4, 0, 0};
        tally.AnsweredCount = 15;
        const std::optional<QString> failure =
            writeResultFile(path, practiceResultFileBytes(QStringLiteral("13/12/26"), tally), disk);
        QCOMPARE(failure, std::optional<QString>(QStringLiteral("the disk is full")));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the earlier run\r\n"));
    }

    // Text is trimmed, rounded half to even and must fit in a signed 16-bit value: "32767.5"
    // rounds to 32768 and is refused. Empty text, words, trailing letters, infinity and NaN are
    // refused too.
    void jumpNumbersConvertLikeTheirText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number"); // -99999: refused
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("blanks around") << "  7 " << 7;
        QTest::newRow("2.5 to even") << "2.5" << 2;
        QTest::newRow("3.5 to even") << "3.5" << 4;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("16-bit top") << "32767" << 32767;
        QTest::newRow("16-bit bottom") << "-32768" << -32768;
        QTest::newRow("too large") << "32768" << -99999;
        QTest::newRow("rounds past the top") << "32767.5" << -99999;
        QTest::newRow("empty") << "" << -99999;
        QTest::newRow("blanks only") << "   " << -99999;
        QTest::newRow("word") << "five" << -99999;
        QTest::newRow("number and word") << "5a" << -99999;
        QTest::newRow("infinity") << "inf" << -99999;
        QTest::newRow("not a number") << "nan" << -99999;
    }

    void jumpNumbersConvertLikeTheirText()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        const std::optional<std::int16_t> converted = convertJumpNumber(text);
        QCOMPARE(converted ? int(*converted) : -99999, number);
    }
};

TARVELO_CORE_TEST_MAIN(TestPracticeLogic)
#include "tst_practicelogic.moc"
