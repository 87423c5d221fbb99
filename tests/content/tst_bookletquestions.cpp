#include "BookletQuestions.h"
#include "support/CoreTestMain.h"
#include "support/TempHome.h"

#include <QProcess>

using namespace testsupport;

namespace {

using Question = BookletQuestions::Question;

Question onPage(int bank, int page)
{
    static int number = 0;
    Question question;
    question.bank = bank;
    question.questNo = ++number;
    question.page = page;
    return question;
}

// "3:1 4:2" for pages 3 and 4 in Parts 1 and 2.
QString shown(const QMap<int, int>& parts)
{
    QStringList pages;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        pages << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return pages.join(u' ');
}

struct ToolRun {
    int exitCode = -1;
    QString err;
};

// Runs the booklet maker on tables written into `folder`; a bad table stops it before
// it draws anything.
ToolRun makeBooklet(const TempHome& folder, const QByteArray& booklet, const QByteArray& hints,
                    const QList<std::pair<QString, QByteArray>>& banks)
{
    QStringList arguments{folder.write(QStringLiteral("booklet.tsv"), booklet),
                          folder.write(QStringLiteral("pdfindx.tsv"), hints),
                          folder.filePath(QStringLiteral("out.pdf"))};
    for (const auto& [name, rows] : banks)
        arguments << folder.write(name, rows);
    QProcess process;
    // The maker draws with Qt's painter, which needs a platform even off screen; the
    // core tests run with none.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARVELO_MAKEBOOKLET), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

const QByteArray TwoParagraphs = "3\t0\tThe first people\tAboriginal peoples lived here first.\n"
                                 "4\t0\tFederation\tThe six colonies joined in 1901 to form one nation.\n";

} // namespace

Q_DECLARE_METATYPE(QList<Question>)

class TestBookletQuestions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsBanksNumberedByTheirNames()
    {
        TempHome folder;
        const QString third =
            folder.write(QStringLiteral("testQ3.tsv"), "7\tWho?\tA\t\"The \"\"right\"\" one\"\tC\t1\t5\tBecause.\n\n");
        const QString other =
            folder.write(QStringLiteral("extra.tsv"), "8\tIt is so.\tFalse\tTrue\tN/A\t1\t6\tYes.\r\n");
        const QString fifth = folder.write(QStringLiteral("testQ5.tsv"), "9\tWhich?\tA\tB\tC\t2\t7\tSee.\n");
        QString error;
        const QList<Question> questions = BookletQuestions::read({third, other, fifth}, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(questions.size(), 3);
        QCOMPARE(questions[0].bank, 3);
        QCOMPARE(questions[0].questNo, 7);
        QCOMPARE(questions[0].page, 5);
        QCOMPARE(questions[0].rightAnswer, QStringLiteral("The \"right\" one"));
        QVERIFY(!questions[0].trueFalse);
        // A file with another name is the bank after the one before it.
        QCOMPARE(questions[1].bank, 4);
        QVERIFY(questions[1].trueFalse);
        QCOMPARE(questions[1].rightAnswer, QStringLiteral("True"));
        QCOMPARE(questions[2].bank, 5);
        QCOMPARE(questions[2].rightAnswer, QStringLiteral("C"));
    }

    void refusesRowsThatAreNoQuestions_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::newRow("seven fields") << QByteArray("1\tWho?\tA\tB\tC\t0\t5\n");
        QTest::newRow("right option 3") << QByteArray("1\tWho?\tA\tB\tC\t3\t5\tE\n");
        QTest::newRow("page not a number") << QByteArray("1\tWho?\tA\tB\tC\t0\tfive\tE\n");
        QTest::newRow("number not a number") << QByteArray("one\tWho?\tA\tB\tC\t0\t5\tE\n");
    }

    void refusesRowsThatAreNoQuestions()
    {
        QFETCH(QByteArray, row);
        TempHome folder;
        const QString path =
            folder.write(QStringLiteral("testQ1.tsv"), QByteArray("1\tFine?\tA\tB\tC\t0\t5\tE\n") + row);
        QString error;
        QVERIFY(BookletQuestions::read({path}, error).isEmpty());
        QVERIFY2(error.startsWith(path + QStringLiteral(" line 2: not a question row")), qPrintable(error));

        QVERIFY(BookletQuestions::read({folder.filePath(QStringLiteral("none.tsv"))}, error).isEmpty());
        QVERIFY2(error.startsWith(QStringLiteral("cannot read")), qPrintable(error));
    }

    void partsOfPagesComeFromTheBanks_data()
    {
        QTest::addColumn<QList<Question>>("questions");
        QTest::addColumn<QString>("parts");
        QTest::newRow("one bank a page") << QList<Question>{onPage(1, 3), onPage(2, 4), onPage(5, 5)} << "3:1 4:2 5:5";
        QTest::newRow("most questions decide") << QList<Question>{onPage(2, 3), onPage(3, 3), onPage(3, 3)} << "3:3";
        QTest::newRow("a tie goes to the lower bank") << QList<Question>{onPage(4, 3), onPage(2, 3)} << "3:2";
        QTest::newRow("a page no question names takes the Part before it")
            << QList<Question>{onPage(1, 3), onPage(4, 5), onPage(5, 8)} << "3:1 4:1 5:4 6:4 7:4 8:5";
        QTest::newRow("first pages before any question are Part 1") << QList<Question>{onPage(3, 5)} << "3:1 4:1 5:3";
        QTest::newRow("pages beyond the booklet are left out")
            << QList<Question>{onPage(2, 4), onPage(5, 40)} << "3:1 4:2 5:2";
    }

    void partsOfPagesComeFromTheBanks()
    {
        QFETCH(QList<Question>, questions);
        QFETCH(QString, parts);
        const int last = parts.split(u' ').last().section(u':', 0, 0).toInt();
        QCOMPARE(shown(BookletQuestions::partsOfPages(questions, 3, last)), parts);
    }

    void partTitles()
    {
        QCOMPARE(BookletQuestions::partTitle(1), QStringLiteral("Part 1 \u2014 Australia and its people"));
        QCOMPARE(BookletQuestions::partTitle(4), QStringLiteral("Part 4 \u2014 Australia today and its stories"));
        QCOMPARE(BookletQuestions::partTitle(5), QStringLiteral("Part 5 \u2014 Australian values"));
    }

    void answerWordsInTheParagraph_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("few");
        const QString federation = QStringLiteral("On 1 January 1901 the six colonies joined together to form one "
                                                  "nation. Edmund Barton became the first Prime Minister.");
        QTest::newRow("all words there") << "Edmund Barton" << federation << 2 << false;
        QTest::newRow("plural and past endings") << "The colony joins" << federation << 2 << false;
        QTest::newRow("a number counts") << "In 1901" << federation << 1 << false;
        QTest::newRow("half is enough") << "Barton Menzies" << federation << 1 << false;
        QTest::newRow("one of three is few") << "Robert Menzies Barton" << federation << 1 << true;
        QTest::newRow("none") << "The Senate" << federation << 0 << true;
        QTest::newRow("only common words: nothing to look for") << "Yes, they are" << federation << 0 << false;
    }

    void answerWordsInTheParagraph()
    {
        QFETCH(QString, answer);
        QFETCH(QString, paragraph);
        QFETCH(int, found);
        QFETCH(bool, few);
        QCOMPARE(BookletQuestions::wordsFoundIn(answer, paragraph), found);
        QCOMPARE(BookletQuestions::fewAnswerWordsIn(answer, paragraph), few);
    }

    void theMakerRefusesHintsTheBanksDisagreeWith_data()
    {
        QTest::addColumn<QByteArray>("hints");
        QTest::addColumn<QByteArray>("bank");
        QTest::addColumn<QString>("message");
        const QByteArray bank = "1\tWho lived here first?\tAboriginal peoples\tB\tC\t0\t3\tE\n"
                                "2\tWhen?\tIn 1901\tB\tC\t0\t4\tE\n";
        QTest::newRow("page differs") << QByteArray("1\t3\t50\t110\t495\t160\n2\t3\t50\t110\t495\t160\n") << bank
                                      << "question 2 names page 4, but its hint is on page 3";
        QTest::newRow("no hint") << QByteArray("1\t3\t50\t110\t495\t160\n") << bank
                                 << "question 2 has no hint in the page index";
        QTest::newRow("hint of no question")
            << QByteArray("1\t3\t50\t110\t495\t160\n2\t4\t50\t110\t495\t160\n5\t4\t50\t110\t495\t160\n") << bank
            << "question 5 has a hint but is in no question bank";
        QTest::newRow("hint beside the paragraphs") << QByteArray("1\t3\t50\t110\t495\t160\n2\t4\t50\t285\t495\t160\n")
                                                    << bank << "question 2 points at page 4 where no paragraph is";
        QTest::newRow("no question rows")
            << QByteArray("1\t3\t50\t110\t495\t160\n") << QByteArray("1\tWho?\n") << "line 1: not a question row";
    }

    void theMakerRefusesHintsTheBanksDisagreeWith()
    {
        QFETCH(QByteArray, hints);
        QFETCH(QByteArray, bank);
        QFETCH(QString, message);
        TempHome folder;
        const ToolRun run = makeBooklet(folder, TwoParagraphs, hints, {{QStringLiteral("testQ1.tsv"), bank}});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("out.pdf"))));
    }

    void theMakerRefusesAQuestionInTwoBanks()
    {
        TempHome folder;
        const QByteArray row = "1\tWho lived here first?\tAboriginal peoples\tB\tC\t0\t3\tE\n";
        const ToolRun run = makeBooklet(folder, TwoParagraphs, "1\t3\t50\t110\t495\t160\n",
                                        {{QStringLiteral("testQ1.tsv"), row}, {QStringLiteral("testQ2.tsv"), row}});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("question 1 is in two question banks")), qPrintable(run.err));
    }
};

TARVELO_CORE_TEST_MAIN(TestBookletQuestions)
#include "tst_bookletquestions.moc"
