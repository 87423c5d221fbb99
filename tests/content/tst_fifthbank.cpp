// The optional fifth question bank (Australian values): a home without it loads exactly
// as it always did; a home with it gets its questions after Part 4, with index rows that
// follow the questions, and the content checks count it like any other bank.

#include "etf/ContentCheck.h"
#include "etf/ContentJson.h"
#include "content/ContentLoader.h"
#include "support/ContentFixture.h"
#include "support/CoreTestMain.h"
#include "support/FakeServices.h"
#include "support/QuestionBank.h"
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QFile>

using namespace testsupport;

namespace {

// The dump of the sample home's four banks and indexes as the program loaded them before
// there was a fifth bank.
constexpr char SampleDumpWithoutFifthBank[] = "b6807e4614fd6ce8a54aa4f2298faf8d344f55eaffb6abe488c4eab8f6be8477";

QStringList tableRows(const QString& name)
{
    QFile file(QStringLiteral(TARVELO_SAMPLE_SOURCES "/content/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

struct Loaded {
    ContentTables tables;
    QStringList progress;
    QStringList reports;
};

Loaded load(const TempHome& home)
{
    Loaded loaded;
    FakeMessageBoxes boxes;
    ContentLoadContext context{
        boxes,
        [&](int number, const QString& label, const QString&) { loaded.reports << QStringLiteral("%1 %2").arg(number).arg(label); },
        [&](const QString& label) { loaded.progress << label; },
        ContentPassword};
    loadContent(loaded.tables, home.path(), QStringLiteral("true"), context);
    return loaded;
}

QStringList valuesRows(int first, int count)
{
    QStringList rows;
    for (int n = first; n < first + count; ++n)
        rows << QStringLiteral("%1\tValues question %1?\tYes\tNo\tN/A\t0\t24\tBecause %1.").arg(n);
    return rows;
}

// A small home (two questions a Part, numbered 1 to 8) with a fifth bank of `count`
// questions numbered from 9, and index rows for all of them. The values questions have
// two options, so no third wave file.
void writeHomeWithFifthBank(const TempHome& home, int count)
{
    QuestionBank()
        .parts({2, 2, 2, 2, count})
        .shape([](QuestionRecord& question, int part, int) {
            if (part != 5)
                return;
            question.Question = QStringLiteral("Values question %1?").arg(question.QuestNo);
            question.Answer1 = QStringLiteral("Yes");
            question.Answer2 = QStringLiteral("No");
            question.Answer3 = QStringLiteral("N/A");
            question.CorrectAnswer = 0;
            question.PageNo = 24;
        })
        .withBookletRows()
        .withAudioRows([](const QuestionRecord& question, int part) {
            AudioIndexRecord row = QuestionBank::audioRowOf(question, 3);
            if (part == 5)
                row.Answer3Wav = QStringLiteral("N/A");
            return row;
        })
        .writeTo(home);
}

} // namespace

class TestFifthBank : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sampleHomeWithoutItLoadsAsBefore()
    {
        // The sample sources as they stand, less the fifth bank and its index rows.
        TempHome home;
        int questions = 0;
        for (int part = 1; part <= 4; ++part) {
            const QStringList rows = tableRows(QStringLiteral("testQ%1.tsv").arg(part));
            QVERIFY(!rows.isEmpty());
            questions += rows.size();
            writeContentFile(home, QStringLiteral("testQ%1.etf").arg(part), rows);
        }
        writeContentFile(home, QStringLiteral("pdfindx.etf"), tableRows(QStringLiteral("pdfindx.tsv")).mid(0, questions));
        writeContentFile(home, QStringLiteral("wavindx.etf"), tableRows(QStringLiteral("wavindx.tsv")).mid(0, questions));

        const Loaded loaded = load(home);
        QVERIFY(loaded.reports.isEmpty());
        QVERIFY(!loaded.tables.hasPart5());
        // As `tarvelo-etf dump` prints it, with its line end.
        const QByteArray dump = contentTablesJson(loaded.tables, {}) + '\n';
        QCOMPARE(QCryptographicHash::hash(dump, QCryptographicHash::Sha256).toHex(),
                 QByteArray(SampleDumpWithoutFifthBank));
        QCOMPARE(loaded.progress,
                 (QStringList{"Loading............\\testQ1.etf", "Loading............\\testQ2.etf",
                              "Loading............\\testQ3.etf", "Loading............\\testQ4.etf",
                              "Loading............PDF content Index", "Loading............Audio content Index",
                              "Loading..........................COMPLETED!"}));
        // Part 4 runs to the end of the table, as it always did.
        QCOMPARE(loaded.tables.partEnd(4), loaded.tables.questionEnd());
        QCOMPARE(loaded.tables.partSize(5), 0);
    }

    void fifthBankFollowsPartFour()
    {
        TempHome home;
        writeHomeWithFifthBank(home, 3);
        const Loaded loaded = load(home);
        QCOMPARE(loaded.reports, QStringList());
        const ContentTables& tables = loaded.tables;
        QVERIFY(tables.hasPart5());
        QCOMPARE(int(tables.PartStart4), 6);
        QCOMPARE(int(tables.PartStart5), 8);
        QCOMPARE(tables.Questions.size(), 12); // 11 questions and the empty slot
        QCOMPARE(tables.partEnd(4), 8);
        QCOMPARE(tables.partSize(5), 3);
        QCOMPARE(tables.Questions[7].PartTitle, PartTitles::Part4);
        QCOMPARE(tables.Questions[8].PartTitle, QStringLiteral("Part 5 - Australian values"));
        QCOMPARE(tables.Questions[10].QuestNo, std::int16_t(11));
        QVERIFY(tables.Questions[11].Question.isEmpty());
        QCOMPARE(tables.partOf(7), 4);
        QCOMPARE(tables.partOf(8), 5);
        QCOMPARE(tables.partOf(11), 0);
        // Index rows follow the questions.
        QCOMPARE(tables.BookletIndex[9].QuestNo, std::int16_t(10));
        QCOMPARE(tables.AudioIndex[10].QuestionWav, QStringLiteral("q011.wav"));
        QVERIFY(loaded.progress.contains(QStringLiteral("Loading............\\testQ5.etf")));
        QCOMPARE(loaded.progress.indexOf(QStringLiteral("Loading............\\testQ5.etf")),
                 loaded.progress.indexOf(QStringLiteral("Loading............\\testQ4.etf")) + 1);

        const QByteArray json = contentTablesJson(tables, {});
        QVERIFY2(json.startsWith("{\"PartStart\":[0,2,4,6,8],"), json.left(40).constData());

        // The small home has too few questions for a test and no feedback files; nothing
        // else may be wrong, the fifth bank and its index rows least of all.
        const QStringList problems = checkContentHome(home.path());
        for (const QString& problem : problems)
            QVERIFY2(problem.contains(QLatin1String("a sample test draws")) || problem.contains(QLatin1String("missing (the answer")),
                     qPrintable(problem));
    }

    void damagedFifthBankIsReportedLikeAnyBank()
    {
        TempHome home;
        writeSmallHome(home, 2);
        home.write(QStringLiteral("testQ5.etf"), "XYZ\r\n");
        const Loaded loaded = load(home);
        QCOMPARE(loaded.reports, QStringList{QStringLiteral("13 Loadfile")});
        QVERIFY(!loaded.tables.hasPart5());
        QCOMPARE(loaded.tables.partEnd(4), 8);

        const QStringList problems = checkContentHome(home.path());
        QVERIFY2(!problems.filter(QStringLiteral("testQ5.etf: error 13")).isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void checkCountsTheFifthBankInTheIndexes()
    {
        TempHome home;
        writeSmallHome(home, 2); // index rows for the first four banks only
        writeContentFile(home, QStringLiteral("testQ5.etf"), valuesRows(9, 2));
        const QStringList problems = checkContentHome(home.path());
        QVERIFY2(problems.contains(QStringLiteral("pdfindx.etf: 8 rows, but the question banks hold 10 questions; row i "
                                                  "of the index belongs to question i")),
                 qPrintable(problems.join(u'\n')));
        QVERIFY(contentKindOf(QStringLiteral("testQ5.etf")) == ContentKind::QuestionBank);
        QVERIFY(!contentKindOf(QStringLiteral("testQ6.etf")));
    }
};

TARVELO_CORE_TEST_MAIN(TestFifthBank)
#include "tst_fifthbank.moc"
