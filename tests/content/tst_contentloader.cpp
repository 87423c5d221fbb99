#include "content/ContentFile.h"
#include "etf/ContentJson.h"
#include "content/ContentLoader.h"
#include "core/RunTimeError.h"
#include "support/ContentFixture.h"
#include "support/FakeServices.h"
#include "support/TempHome.h"
#include "support/ScopedFilePermissions.h"
#include "support/CoreTestMain.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <random>

using namespace testsupport;

namespace {

QString questionRow(int questNo, const QString& answer3 = QStringLiteral("Third"), int correct = 1)
{
    return QStringLiteral("%1\tQuestion %1?\tFirst\tSecond\t%2\t%3\t%4\tBecause of %1.")
        .arg(questNo)
        .arg(answer3)
        .arg(correct)
        .arg(questNo % 40 + 1);
}

QString bookletRow(int questNo)
{
    return QStringLiteral("%1\t%2\t10\t20\t300\t40").arg(questNo).arg(questNo % 40 + 1);
}

QString audioRow(int questNo)
{
    return QStringLiteral("%1\tq%1.wav\tq%1a1.wav\tq%1a2.wav\tq%1a3.wav").arg(questNo);
}

QByteArray fileWithLengthField(std::int32_t length)
{
    return blockWithLengthField(length).toHex().toUpper() + "\r\n";
}

// A loader context whose reports, progress labels and message boxes the test can read.
struct Harness {
    FakeMessageBoxes boxes;
    QStringList reports;
    QStringList progress;
    ContentLoadContext context{
        boxes,
        [this](int number, const QString& label, const QString&) { reports << QStringLiteral("%1 %2").arg(number).arg(label); },
        [this](const QString& label) { progress << label; },
        ContentPassword};
};

// The files of a home folder, row by row, questions numbered from 1 in load order.
struct HomeFiles {
    std::array<QStringList, 4> banks;
    QStringList booklet;
    QStringList audio;

    HomeFiles(int part1, int part2, int part3, int part4)
    {
        int questNo = 1;
        const std::array<int, 4> counts{part1, part2, part3, part4};
        for (std::size_t p = 0; p < counts.size(); ++p) {
            for (int i = 0; i < counts[p]; ++i, ++questNo) {
                banks[p] << questionRow(questNo);
                booklet << bookletRow(questNo);
                audio << audioRow(questNo);
            }
        }
    }

    void writeTo(const TempHome& home, const QString& leaveOut = QString()) const
    {
        const std::array<QString, 4> names{QStringLiteral("testQ1.etf"), QStringLiteral("testQ2.etf"),
                                           QStringLiteral("testQ3.etf"), QStringLiteral("testQ4.etf")};
        for (std::size_t p = 0; p < names.size(); ++p) {
            if (names[p] != leaveOut)
                home.write(names[p], contentFileOf(banks[p].join(u'\r')));
        }
        home.write(QStringLiteral("pdfindx.etf"), contentFileOf(booklet.join(u'\r')));
        home.write(QStringLiteral("wavindx.etf"), contentFileOf(audio.join(u'\r')));
    }
};

const QString Loading = QStringLiteral("Loading............");

} // namespace

class TestContentLoader : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void failuresReportTheirNumber_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("startSet");

        const QByteArray good = contentFileOf(questionRow(1) + u'\r' + questionRow(2));
        QByteArray badDigit = good;
        badDigit[10] = 'G';
        QByteArray badDigitAndOdd = badDigit;
        badDigitAndOdd.remove(0, 1);

        // A null file is not written at all.
        QTest::newRow("missing file") << QByteArray() << ErrorNumber::InvalidProcedureCall << false;
        QTest::newRow("empty file") << QByteArray("") << ErrorNumber::InvalidProcedureCall << false;
        QTest::newRow("one byte") << QByteArray("A") << ErrorNumber::InvalidProcedureCall << false;
        QTest::newRow("odd number of hex digits") << good.mid(1) << ErrorNumber::SubscriptOutOfRange << false;
        QTest::newRow("not a hex digit") << badDigit << ErrorNumber::TypeMismatch << false;
        QTest::newRow("bad digit comes before the odd count") << badDigitAndOdd << ErrorNumber::TypeMismatch << false;
        QTest::newRow("length field zero") << fileWithLengthField(0) << ErrorNumber::SubscriptOutOfRange << false;
        QTest::newRow("length field negative") << fileWithLengthField(-1) << ErrorNumber::SubscriptOutOfRange << false;
        QTest::newRow("row with seven fields")
            << contentFileOf(questionRow(1).section(u'\t', 0, 6)) << ErrorNumber::SubscriptOutOfRange << true;
        // The empty row behind a final separator has no fields at all.
        QTest::newRow("text ends in a row separator")
            << contentFileOf(questionRow(1) + u'\r') << ErrorNumber::SubscriptOutOfRange << true;
        QTest::newRow("row of blanks is not a number")
            << contentFileOf(questionRow(1) + QStringLiteral("\r  ")) << ErrorNumber::TypeMismatch << true;
        QTest::newRow("QuestNo not a number")
            << contentFileOf(QStringLiteral("one\tQ\tA\tB\tC\t0\t1\tE")) << ErrorNumber::TypeMismatch << true;
        QTest::newRow("CorrectAnswer not a number")
            << contentFileOf(QStringLiteral("1\tQ\tA\tB\tC\tx\t1\tE")) << ErrorNumber::TypeMismatch << true;
        QTest::newRow("PageNo over 32767")
            << contentFileOf(QStringLiteral("1\tQ\tA\tB\tC\t0\t32768\tE")) << ErrorNumber::Overflow << true;
        QTest::newRow("QuestNo of forty digits")
            << contentFileOf(QString(40, u'7') + QStringLiteral("\tQ\tA\tB\tC\t0\t1\tE")) << ErrorNumber::Overflow
            << true;
    }

    void failuresReportTheirNumber()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, expected);
        QFETCH(bool, startSet);

        TempHome home;
        if (!file.isNull())
            home.write(QStringLiteral("testQ1.etf"), file);
        Harness harness;
        QVector<QuestionRecord> table(1);
        std::int16_t start = 99;

        QVERIFY(!Loadfile(home.filePath(QStringLiteral("testQ1.etf")), PartTitles::Part1, table, start,
                          harness.context));
        QCOMPARE(harness.reports, QStringList{QStringLiteral("%1 Loadfile").arg(expected)});
        QCOMPARE(int(start), startSet ? 0 : 99);
        QVERIFY(harness.boxes.answered().isEmpty());
        // A missing file is not created by looking for it.
        QCOMPARE(QFile::exists(home.filePath(QStringLiteral("testQ1.etf"))), !file.isNull());
    }

    void unreadableFileReportsPermissionDenied()
    {
        TempHome home;
        const QString path = home.write(QStringLiteral("pdfindx.etf"), contentFileOf(bookletRow(1)));
        QFile::setPermissions(path, QFileDevice::Permissions());
        ScopedFilePermissionsApply permissionsApply;
        if (!permissionsApply.applies())
            QSKIP("file permissions cannot be made to apply to this user here");
        Harness harness;
        QVector<BookletIndexRecord> table(1);

        QVERIFY(!LoadPDF(path, table, harness.context));
        QCOMPARE(harness.reports, QStringList{"70 LoadPDF"});
        QCOMPARE(table.size(), 1);
    }

    void eachLoaderReportsWithItsOwnLabel()
    {
        TempHome home;
        // Each row is one field short for its file kind.
        home.write(QStringLiteral("testQ1.etf"), contentFileOf(questionRow(1).section(u'\t', 0, 6)));
        home.write(QStringLiteral("pdfindx.etf"), contentFileOf(bookletRow(1).section(u'\t', 0, 4)));
        home.write(QStringLiteral("wavindx.etf"), contentFileOf(audioRow(1).section(u'\t', 0, 3)));
        Harness harness;
        ContentTables tables;

        QVERIFY(!Loadfile(home.filePath(QStringLiteral("testQ1.etf")), PartTitles::Part1, tables.Questions,
                          tables.PartStart1, harness.context));
        QVERIFY(!LoadPDF(home.filePath(QStringLiteral("pdfindx.etf")), tables.BookletIndex, harness.context));
        QVERIFY(!LoadWav(home.filePath(QStringLiteral("wavindx.etf")), tables.AudioIndex, harness.context));
        QVERIFY(!LoadPDF(home.filePath(QStringLiteral("none.etf")), tables.BookletIndex, harness.context));
        QVERIFY(!LoadWav(QString(), tables.AudioIndex, harness.context));

        QCOMPARE(harness.reports, (QStringList{"9 Loadfile", "9 LoadPDF", "9 LoadWav", "5 LoadPDF", "5 LoadWav"}));
        QVERIFY(harness.boxes.answered().isEmpty());
    }

    void extraFieldsAreIgnored()
    {
        TempHome home;
        home.write(QStringLiteral("pdfindx.etf"), contentFileOf(bookletRow(1) + QStringLiteral("\textra\t\t")));
        Harness harness;
        QVector<BookletIndexRecord> table(1);

        QVERIFY(LoadPDF(home.filePath(QStringLiteral("pdfindx.etf")), table, harness.context));
        QCOMPARE(table.size(), 2);
        QCOMPARE(int(table[0].HintPos4), 40);
        QVERIFY(harness.reports.isEmpty());
    }

    void rowsBeforeAFailingRowStay()
    {
        TempHome home;
        // Row 2 lacks its explanation; row 3 is fine but never read.
        const QString table = questionRow(1) + u'\r' + questionRow(2).section(u'\t', 0, 6) + u'\r' + questionRow(3);
        home.write(QStringLiteral("testQ2.etf"), contentFileOf(table));
        Harness harness;
        QVector<QuestionRecord> questions(1);
        questions[0].Question = QStringLiteral("left by Part 1");
        questions.append(QuestionRecord{});
        std::int16_t start = 99;

        QVERIFY(!Loadfile(home.filePath(QStringLiteral("testQ2.etf")), PartTitles::Part2, questions, start,
                          harness.context));
        QCOMPARE(harness.reports, QStringList{"9 Loadfile"});
        QCOMPARE(int(start), 1);
        // Grown for every row before filling: rows 1 to 3, and the empty slot behind them.
        QCOMPARE(questions.size(), 5);
        QCOMPARE(questions[0].Question, QStringLiteral("left by Part 1"));
        QCOMPARE(int(questions[1].QuestNo), 1);
        QCOMPARE(questions[1].Explanation, QStringLiteral("Because of 1."));
        // The failing row keeps the fields set before the missing one.
        QCOMPARE(int(questions[2].QuestNo), 2);
        QCOMPARE(questions[2].PartTitle, PartTitles::Part2);
        QCOMPARE(questions[2].Explanation, QString());
        QCOMPARE(int(questions[3].QuestNo), 0);
        QCOMPARE(questions[3].Question, QString());
        QCOMPARE(questions[4].Question, QString());
    }

    void framingFailuresLoadNothingAndSayNothing_data()
    {
        QTest::addColumn<QByteArray>("file");

        const QByteArray good = contentFileOf(questionRow(1));
        QTest::newRow("saved without the trailing two bytes") << good.chopped(2);
        QTest::newRow("length not a multiple of 32") << QByteArray(62, 'A') + "\r\n";
        QTest::newRow("length field larger than the data") << fileWithLengthField(29);
        QTest::newRow("only the two trailing bytes") << QByteArray("\r\n");
        QTest::newRow("wrong password, length field too large") << fileWithLengthField(0x7FFFFFFF);
    }

    void framingFailuresLoadNothingAndSayNothing()
    {
        QFETCH(QByteArray, file);
        TempHome home;
        home.write(QStringLiteral("testQ1.etf"), file);
        Harness harness;
        QVector<QuestionRecord> table(3);
        std::int16_t start = 99;

        QVERIFY(Loadfile(home.filePath(QStringLiteral("testQ1.etf")), PartTitles::Part1, table, start,
                         harness.context));
        QCOMPARE(table.size(), 3);
        QCOMPARE(int(start), 2);
        QVERIFY(harness.reports.isEmpty());
        QVERIFY(harness.boxes.answered().isEmpty());
    }

    void emptyPathShowsTheFileErrorBox()
    {
        Harness harness;
        harness.boxes.expect(QStringLiteral("Warning - File Error"), MsgAnswer::Ok);
        QVector<QuestionRecord> table(1);
        std::int16_t start = 99;

        QVERIFY(!Loadfile(QString(), PartTitles::Part1, table, start, harness.context));
        QCOMPARE(harness.boxes.answered().size(), 1);
        const MessageBoxRequest& box = harness.boxes.answered().first().request;
        QCOMPARE(box.text, QStringLiteral("File Error!"));
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QVERIFY(harness.reports.isEmpty());
        QCOMPARE(table.size(), 1);
        QCOMPARE(int(start), 99);
    }

    void partsFollowOneAnotherWithOneEmptySlotBehind()
    {
        TempHome home;
        HomeFiles(120, 40, 30, 20).writeTo(home);
        Harness harness;
        ContentTables tables;

        loadContent(tables, home.path(), QStringLiteral("true"), harness.context);

        QVERIFY2(harness.reports.isEmpty(), qPrintable(harness.reports.join(u',')));
        QCOMPARE(int(tables.PartStart1), 0);
        QCOMPARE(int(tables.PartStart2), 120);
        QCOMPARE(int(tables.PartStart3), 160);
        QCOMPARE(int(tables.PartStart4), 190);
        QCOMPARE(tables.Questions.size(), 211);
        QCOMPARE(tables.BookletIndex.size(), 211);
        QCOMPARE(tables.AudioIndex.size(), 211);
        for (qsizetype i = 0; i < 210; ++i)
            QCOMPARE(int(tables.Questions[i].QuestNo), int(i + 1));
        QCOMPARE(tables.Questions[119].PartTitle, PartTitles::Part1);
        QCOMPARE(tables.Questions[120].PartTitle, PartTitles::Part2);
        QCOMPARE(tables.Questions[189].PartTitle, PartTitles::Part3);
        QCOMPARE(tables.Questions[190].PartTitle, PartTitles::Part4);
        QCOMPARE(tables.Questions[210].QuestNo, std::int16_t(0));
        QCOMPARE(tables.Questions[210].PartTitle, QString());
        QCOMPARE(tables.AudioIndex[209].Answer3Wav, QStringLiteral("q210a3.wav"));
        QCOMPARE(tables.AudioIndex[210].QuestionWav, QString());

        QCOMPARE(harness.progress, (QStringList{Loading + "\\testQ1.etf", Loading + "\\testQ2.etf",
                                                Loading + "\\testQ3.etf", Loading + "\\testQ4.etf",
                                                Loading + "PDF content Index", Loading + "Audio content Index",
                                                "Loading..........................COMPLETED!"}));
    }

    void loadingAgainStartsFromEmptyTables()
    {
        TempHome home;
        HomeFiles(3, 2, 2, 1).writeTo(home);
        Harness harness;
        ContentTables tables;
        loadContent(tables, home.path(), QStringLiteral("true"), harness.context);
        loadContent(tables, home.path(), QStringLiteral("true"), harness.context);

        QVERIFY(harness.reports.isEmpty());
        QCOMPARE(tables.Questions.size(), 9);
        QCOMPARE(int(tables.PartStart4), 7);
    }

    void audioIsLoadedOnlyForExactlyTrue_data()
    {
        QTest::addColumn<QString>("audio");
        QTest::newRow("capital") << "True";
        QTest::newRow("all capitals") << "TRUE";
        QTest::newRow("false") << "false";
        QTest::newRow("empty") << "";
        QTest::newRow("blank in front") << " true";
    }

    void audioIsLoadedOnlyForExactlyTrue()
    {
        QFETCH(QString, audio);
        TempHome home;
        HomeFiles(3, 7, 10, 1).writeTo(home);
        Harness harness;
        ContentTables tables;

        loadContent(tables, home.path(), audio, harness.context);

        QVERIFY(harness.reports.isEmpty());
        QCOMPARE(tables.Questions.size(), 22);
        QCOMPARE(tables.BookletIndex.size(), 22);
        QCOMPARE(tables.AudioIndex.size(), 1);
        QCOMPARE(tables.AudioIndex[0].QuestionWav, QString());
        QCOMPARE(harness.progress.size(), 5);
        QCOMPARE(harness.progress.last(), Loading + "PDF content Index");
    }

    void crLfRowsLoadLikeCrRows()
    {
        const HomeFiles files(2, 2, 2, 2);
        TempHome crHome;
        files.writeTo(crHome);
        TempHome crLfHome;
        files.writeTo(crLfHome);
        crLfHome.write(QStringLiteral("testQ1.etf"), contentFileOf(files.banks[0].join(QStringLiteral("\r\n"))));
        crLfHome.write(QStringLiteral("pdfindx.etf"), contentFileOf(files.booklet.join(QStringLiteral("\r\n"))));
        crLfHome.write(QStringLiteral("wavindx.etf"), contentFileOf(files.audio.join(QStringLiteral("\r\n"))));

        Harness harness;
        ContentTables crTables;
        ContentTables crLfTables;
        loadContent(crTables, crHome.path(), QStringLiteral("true"), harness.context);
        loadContent(crLfTables, crLfHome.path(), QStringLiteral("true"), harness.context);

        QVERIFY(harness.reports.isEmpty());
        QCOMPARE(crLfTables.Questions.size(), 9);
        QCOMPARE(contentTablesJson(crLfTables, {}), contentTablesJson(crTables, {}));
    }

    void quotesAreStrippedFromTextFieldsOnly()
    {
        TempHome home;
        home.write(QStringLiteral("testQ1.etf"),
                   contentFileOf(QStringLiteral("\"1\"\tQ\tA\tB\tC\t0\t1\tE")));
        home.write(QStringLiteral("testQ2.etf"),
                   contentFileOf(QStringLiteral("2\t\"\"\"Who?\"\"\"\t\"say \"\"hi\"\"\"\tit\"s\t\"n/a\"\t1\t 7 \t"
                                                "\"")));
        home.write(QStringLiteral("wavindx.etf"),
                   contentFileOf(QStringLiteral("2\t\"q.wav\"\t\"\"a1.wav\ta2.wav\"\t")));
        Harness harness;
        ContentTables tables;

        QVERIFY(!Loadfile(home.filePath(QStringLiteral("testQ1.etf")), PartTitles::Part1, tables.Questions,
                          tables.PartStart1, harness.context));
        QCOMPARE(harness.reports, QStringList{"13 Loadfile"});

        QVERIFY(Loadfile(home.filePath(QStringLiteral("testQ2.etf")), PartTitles::Part2, tables.Questions,
                         tables.PartStart2, harness.context));
        // The failed first bank still grew the table by its row.
        QCOMPARE(int(tables.PartStart2), 1);
        const QuestionRecord& q = tables.Questions[1];
        QCOMPARE(q.Question, QStringLiteral("Who?"));
        // Stripping runs from each end, so the quotes closing the inner pair go too.
        QCOMPARE(q.Answer1, QStringLiteral("say \"\"hi"));
        QCOMPARE(q.Answer2, QStringLiteral("it\"s"));
        QCOMPARE(q.Answer3, QStringLiteral("n/a"));
        QCOMPARE(int(q.PageNo), 7);
        QCOMPARE(q.Explanation, QString());

        QVERIFY(LoadWav(home.filePath(QStringLiteral("wavindx.etf")), tables.AudioIndex, harness.context));
        QCOMPARE(tables.AudioIndex[0].QuestionWav, QStringLiteral("q.wav"));
        QCOMPARE(tables.AudioIndex[0].Answer1Wav, QStringLiteral("a1.wav"));
        QCOMPARE(tables.AudioIndex[0].Answer2Wav, QStringLiteral("a2.wav"));
        QCOMPARE(tables.AudioIndex[0].Answer3Wav, QString());
    }

    void doubledQuotesInsideTheTextStay()
    {
        TempHome home;
        home.write(QStringLiteral("testQ1.etf"),
                   contentFileOf(QStringLiteral("1\t\"The \"\"Lucky\"\" Country\"\tA\tB\tC\t0\t1\tE")));
        Harness harness;
        ContentTables tables;

        QVERIFY(Loadfile(home.filePath(QStringLiteral("testQ1.etf")), PartTitles::Part1, tables.Questions,
                         tables.PartStart1, harness.context));
        QCOMPARE(tables.Questions[0].Question, QStringLiteral("The \"\"Lucky\"\" Country"));
    }

    void missingSecondBankGivesOneErrorAndTheRestLoads()
    {
        TempHome home;
        HomeFiles(3, 7, 10, 4).writeTo(home, QStringLiteral("testQ2.etf"));
        Harness harness;
        ContentTables tables;

        loadContent(tables, home.path(), QStringLiteral("true"), harness.context);

        QCOMPARE(harness.reports, QStringList{"5 Loadfile"});
        QCOMPARE(int(tables.PartStart1), 0);
        QCOMPARE(int(tables.PartStart2), 0);
        QCOMPARE(int(tables.PartStart3), 3);
        QCOMPARE(int(tables.PartStart4), 13);
        QCOMPARE(tables.Questions.size(), 18);
        QCOMPARE(tables.Questions[3].PartTitle, PartTitles::Part3);
        QCOMPARE(tables.BookletIndex.size(), 25);
        QCOMPARE(harness.progress.size(), 7);
    }

    void errorsAndProgressComeInLoadingOrder()
    {
        // Every file fails its own way, after a few good rows where it has rows at all.
        // However the files are read, each step's label comes first, then that file's
        // report, and the tables are filled as if the files were read one by one.
        TempHome home;
        home.write(QStringLiteral("testQ1.etf"), "ABC\r\n");
        home.write(QStringLiteral("testQ3.etf"), "0G\r\n");
        home.write(QStringLiteral("testQ4.etf"),
                   contentFileOf(questionRow(1) + u'\r' + questionRow(2) + QStringLiteral("\r3\tonly two")));
        home.write(QStringLiteral("pdfindx.etf"), contentFileOf(bookletRow(1) + QStringLiteral("\r2\t70000\t1\t1\t1\t1")));
        home.write(QStringLiteral("wavindx.etf"), contentFileOf(audioRow(1) + QStringLiteral("\r2\tx.wav")));
        FakeMessageBoxes boxes;
        QStringList events;
        ContentLoadContext context{
            boxes,
            [&](int number, const QString& label, const QString& file) {
                events << QStringLiteral("%1 %2 %3").arg(number).arg(label, QFileInfo(file).fileName());
            },
            [&](const QString& label) { events << label; }, ContentPassword, {}};
        ContentTables tables;

        loadContent(tables, home.path(), QStringLiteral("true"), context);

        QCOMPARE(events, (QStringList{
                             Loading + "\\testQ1.etf", "9 Loadfile testQ1.etf",
                             Loading + "\\testQ2.etf", "5 Loadfile testQ2.etf",
                             Loading + "\\testQ3.etf", "13 Loadfile testQ3.etf",
                             Loading + "\\testQ4.etf", "9 Loadfile testQ4.etf",
                             Loading + "PDF content Index", "6 LoadPDF pdfindx.etf",
                             Loading + "Audio content Index", "9 LoadWav wavindx.etf",
                             "Loading..........................COMPLETED!",
                         }));
        QCOMPARE(int(tables.PartStart4), 0);
        QCOMPARE(tables.Questions.size(), 4);
        QCOMPARE(tables.Questions[1].QuestNo, std::int16_t(2));
        // The failing row keeps the field it got before the missing ones.
        QCOMPARE(tables.Questions[2].QuestNo, std::int16_t(3));
        QCOMPARE(tables.Questions[2].Question, QStringLiteral("only two"));
        QCOMPARE(tables.Questions[2].Answer1, QString());
        QCOMPARE(tables.BookletIndex.size(), 3);
        QCOMPARE(tables.BookletIndex[1].QuestNo, std::int16_t(2));
        QCOMPARE(tables.BookletIndex[1].Page, std::int16_t(0));
        QCOMPARE(tables.AudioIndex.size(), 3);
        QCOMPARE(tables.AudioIndex[1].QuestionWav, QStringLiteral("x.wav"));

        QStringList files;
        for (const ContentFileOutcome& outcome : context.outcomes)
            files << QStringLiteral("%1 %2/%3").arg(QFileInfo(outcome.path).fileName()).arg(outcome.rowsLoaded).arg(outcome.rowsHeld);
        QCOMPARE(files, (QStringList{"testQ1.etf 0/-1", "testQ2.etf 0/-1", "testQ3.etf 0/-1", "testQ4.etf 2/3",
                                     "pdfindx.etf 1/2", "wavindx.etf 1/2"}));
    }

    void contextWithoutPasswordUsesTheContentPassword()
    {
        TempHome home;
        home.write(QStringLiteral("pdfindx.etf"), contentFileOf(bookletRow(5)));
        Harness harness;
        harness.context.password.clear();
        QVector<BookletIndexRecord> table(1);

        QVERIFY(LoadPDF(home.filePath(QStringLiteral("pdfindx.etf")), table, harness.context));
        QCOMPARE(int(table[0].QuestNo), 5);
    }

    void startIndexBeyondSixteenBitsOverflows()
    {
        TempHome home;
        home.write(QStringLiteral("testQ4.etf"), contentFileOf(questionRow(1)));
        Harness harness;
        QVector<QuestionRecord> table(32769);
        std::int16_t start = 99;

        QVERIFY(!Loadfile(home.filePath(QStringLiteral("testQ4.etf")), PartTitles::Part4, table, start,
                          harness.context));
        QCOMPARE(harness.reports, QStringList{"6 Loadfile"});
        QCOMPARE(int(start), 99);
        QCOMPARE(table.size(), 32769);
    }

    void hostileFilesGiveOnlyTheLoaderErrorNumbers_data()
    {
        QTest::addColumn<QByteArray>("file");

        std::mt19937 random(20261213u);
        QByteArray randomBytes(3 * 1024 * 1024, Qt::Uninitialized);
        for (char& byte : randomBytes)
            byte = char(random());
        QByteArray randomHex(3 * 1024 * 1024, Qt::Uninitialized);
        for (char& digit : randomHex)
            digit = "0123456789ABCDEF"[random() % 16];
        QString randomText(20000, Qt::Uninitialized);
        for (QChar& c : randomText)
            c = QChar(char16_t(random() % 64 == 0 ? u'\r' : random() % 16 == 0 ? u'\t' : random()));

        QTest::newRow("3 MB of Z") << QByteArray(3 * 1024 * 1024, 'Z') + "\r\n";
        QTest::newRow("3 MB of random bytes") << randomBytes;
        QTest::newRow("3 MB of random hex") << randomHex + "\r\n";
        QTest::newRow("3 MB of random hex, odd count") << randomHex.mid(1) + "\r\n";
        QTest::newRow("random text, properly encrypted") << contentFileOf(randomText);
        QTest::newRow("nothing but row separators") << contentFileOf(QString(100000, u'\r'));
        QTest::newRow("nothing but field separators") << contentFileOf(QString(100000, u'\t'));
    }

    void hostileFilesGiveOnlyTheLoaderErrorNumbers()
    {
        QFETCH(QByteArray, file);
        TempHome home;
        home.write(QStringLiteral("testQ1.etf"), file);
        home.write(QStringLiteral("pdfindx.etf"), file);
        home.write(QStringLiteral("wavindx.etf"), file);
        Harness harness;
        ContentTables tables;

        loadContent(tables, home.path(), QStringLiteral("true"), harness.context);

        const QStringList loaderNumbers{"5", "6", "9", "13"};
        for (const QString& report : harness.reports)
            QVERIFY2(loaderNumbers.contains(report.section(u' ', 0, 0)), qPrintable(report));
        // Every table keeps its empty slot at the end.
        QCOMPARE(tables.Questions.last().Question, QString());
        QCOMPARE(tables.BookletIndex.last().QuestNo, std::int16_t(0));
        QCOMPARE(tables.AudioIndex.last().QuestionWav, QString());
    }

    void fileTooLargeToLoadIsOutOfMemory()
    {
        TempHome home;
        const QString path = home.write(QStringLiteral("testQ1.etf"), QByteArray());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Sparse: no disk space is used for it.
        QVERIFY(file.resize(MaxContentFileBytes + 3));
        file.close();
        Harness harness;
        ContentTables tables;
        std::int16_t start = 99;

        QVERIFY(!Loadfile(path, PartTitles::Part1, tables.Questions, start, harness.context));
        QCOMPARE(harness.reports, QStringList{"7 Loadfile"});
        QCOMPARE(int(start), 99);
    }

    void tableThatWouldNotFitInMemoryIsRefusedBeforeGrowing()
    {
        // Millions of empty rows would grow the table to gigabytes before the first row
        // fails; the loader refuses instead.
        TempHome home;
        home.write(QStringLiteral("testQ1.etf"), contentFileOf(QString(4 * 1024 * 1024, u'\r')));
        Harness harness;
        ContentTables tables;

        QVERIFY(!Loadfile(home.filePath(QStringLiteral("testQ1.etf")), PartTitles::Part1, tables.Questions,
                          tables.PartStart1, harness.context));
        QCOMPARE(harness.reports, QStringList{"7 Loadfile"});
        QCOMPARE(tables.Questions.size(), 1);
    }
};

TARVELO_CORE_TEST_MAIN(TestContentLoader)
#include "tst_contentloader.moc"
