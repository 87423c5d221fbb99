#include "etf/ContentAims.h"
#include "etf/ContentFigures.h"
#include "etf/EtfTool.h"
#include "etf/TextCounts.h"
#include "support/CoreTestMain.h"
#include "support/QuestionBank.h"
#include "support/TempHome.h"

#include <QBuffer>

using namespace testsupport;

namespace {

// A small bank written row by row: Part, question, the three options ("N/A" for a
// two-option question), the right option (0 to 2) and the explanation.
struct Row {
    int part;
    QString question;
    QString answer1;
    QString answer2;
    QString answer3;
    int right;
    QString explanation = QStringLiteral("See the booklet.");
    bool hasHint = true;
    bool hasWaves = true;
};
using Bank = QList<Row>;

QVector<FigureQuestion> questionsOf(const Bank& bank)
{
    QVector<FigureQuestion> questions;
    int number = 1;
    for (const Row& row : bank) {
        FigureQuestion question;
        question.part = row.part;
        question.record.QuestNo = std::int16_t(number);
        question.record.Question = row.question;
        question.record.Answer1 = row.answer1;
        question.record.Answer2 = row.answer2;
        question.record.Answer3 = row.answer3;
        question.record.CorrectAnswer = std::int16_t(row.right);
        question.record.PageNo = 3;
        question.record.Explanation = row.explanation;
        question.hasHint = row.hasHint;
        question.hasWaves = row.hasWaves;
        question.where = QStringLiteral("question %1").arg(number++);
        questions.append(question);
    }
    return questions;
}

// A three-option question whose options have the given lengths in letters.
Row sized(int part, int right, int length1, int length2, int length3, const QString& question = QString())
{
    static int count = 0;
    return {part,
            question.isEmpty() ? QStringLiteral("Which one %1?").arg(++count) : question,
            QString(length1, u'a'),
            QString(length2, u'b'),
            QString(length3, u'c'),
            right};
}

Row trueFalse(int part, bool trueIsRight, bool trueFirst = true)
{
    static int count = 0;
    const QString question = QStringLiteral("Statement number %1 holds.").arg(++count);
    if (trueFirst)
        return {part,
                question,
                QStringLiteral("True"),
                QStringLiteral("False"),
                QStringLiteral("N/A"),
                trueIsRight ? 0 : 1};
    return {
        part, question, QStringLiteral("False"), QStringLiteral("True"), QStringLiteral("n/a"), trueIsRight ? 1 : 0};
}

const ContentFigures& row(const QVector<ContentFigures>& figures, const QString& name)
{
    for (const ContentFigures& figure : figures) {
        if (figure.name == name)
            return figure;
    }
    qFatal("no figures row %s", qPrintable(name));
}

const ContentFigures& home(const QVector<ContentFigures>& figures)
{
    return row(figures, QStringLiteral("Home"));
}

struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun runCheck(const TempHome& folder, bool aims)
{
    QBuffer input;
    QBuffer output;
    QBuffer errors;
    input.open(QIODevice::ReadOnly);
    output.open(QIODevice::WriteOnly);
    errors.open(QIODevice::WriteOnly);
    QStringList arguments{QStringLiteral("check"), folder.path()};
    if (aims)
        arguments << QStringLiteral("--aims");
    const int exitCode = runEtfTool(arguments, input, output, errors);
    return {exitCode, QString::fromUtf8(output.data() + errors.data())};
}

// A home the tool checks clean: 3, 7, 10, 2 questions, right answers turning round over
// the options, every hint and wave there, and the feedback sounds and pictures.
QuestionBank cleanBank()
{
    return QuestionBank().parts({3, 7, 10, 2}).withBookletRows().withAudioRows(3);
}

void writeHome(const TempHome& folder, const QuestionBank& bank)
{
    bank.writeTo(folder);
    for (const char* name : {"Audio/chimes.wav", "Audio/chord.wav", "greentick1.gif", "redcross1.gif"})
        folder.write(QString::fromLatin1(name), QByteArray("data"));
}

} // namespace

Q_DECLARE_METATYPE(Bank)

class TestContentFigures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizePerPart()
    {
        const Bank bank{sized(1, 0, 1, 2, 3), sized(1, 1, 1, 2, 3), sized(2, 2, 1, 2, 3), sized(4, 0, 1, 2, 3),
                        sized(5, 1, 1, 2, 3)};
        const QVector<ContentFigures> figures = ContentFigures::of(questionsOf(bank));
        QStringList names;
        for (const ContentFigures& figure : figures)
            names << QStringLiteral("%1=%2").arg(figure.name).arg(figure.questions);
        // Part 3 has no questions and no row; the testable Parts leave out Parts 4 and 5.
        QCOMPARE(names, QStringList({"Part 1=2", "Part 2=1", "Part 4 (not tested)=1", "Part 5 (values)=1",
                                     "Parts 1-3 (tested)=3", "Home=5"}));
    }

    void longestOptionShare_data()
    {
        QTest::addColumn<Bank>("bank");
        QTest::addColumn<int>("longestRight");
        QTest::addColumn<int>("threeOption");
        QTest::newRow("right is the longest") << Bank{sized(1, 2, 3, 4, 9)} << 1 << 1;
        QTest::newRow("right is the shortest") << Bank{sized(1, 0, 3, 4, 9)} << 0 << 1;
        QTest::newRow("a tie for the longest counts") << Bank{sized(1, 1, 3, 9, 9)} << 1 << 1;
        QTest::newRow("spaces around an option do not count")
            << Bank{{1, "Which?", "  short  ", "longer", "tiny", 0}} << 0 << 1;
        QTest::newRow("two-option questions are left out") << Bank{trueFalse(1, true), sized(2, 0, 9, 1, 1)} << 1 << 1;
        QTest::newRow("one in four") << Bank{sized(1, 0, 9, 1, 1), sized(2, 0, 1, 9, 1), sized(3, 1, 1, 1, 9),
                                             sized(4, 2, 9, 1, 1)}
                                     << 1 << 4;
    }

    void longestOptionShare()
    {
        QFETCH(Bank, bank);
        QFETCH(int, longestRight);
        QFETCH(int, threeOption);
        const ContentFigures figures = home(ContentFigures::of(questionsOf(bank)));
        QCOMPARE(figures.longestRight, longestRight);
        QCOMPARE(figures.threeOption, threeOption);
        QCOMPARE(*figures.longestShare(), 100.0 * longestRight / threeOption);
    }

    void noShareWithoutQuestionsToShare()
    {
        const ContentFigures figures = home(ContentFigures::of(questionsOf({{1, "Which?", "Yes", "No", "N/A", 0}})));
        QVERIFY(!figures.longestShare());
        QVERIFY(!figures.positionShare(0));
        QVERIFY(!figures.trueShare());
        // Nothing to share out misses no aim.
        QVERIFY(ContentAims::shortfalls(figures).isEmpty());
    }

    void rightAnswerPositions_data()
    {
        QTest::addColumn<Bank>("bank");
        QTest::addColumn<QList<int>>("rightAt");
        QTest::newRow("one at each") << Bank{sized(1, 0, 1, 1, 1), sized(1, 1, 1, 1, 1), sized(1, 2, 1, 1, 1)}
                                     << QList<int>{1, 1, 1};
        QTest::newRow("all at the second") << Bank{sized(1, 1, 1, 1, 1), sized(2, 1, 1, 1, 1)} << QList<int>{0, 2, 0};
        QTest::newRow("true/false questions are left out")
            << Bank{trueFalse(1, true), trueFalse(1, false), sized(3, 2, 1, 1, 1)} << QList<int>{0, 0, 1};
    }

    void rightAnswerPositions()
    {
        QFETCH(Bank, bank);
        QFETCH(QList<int>, rightAt);
        const ContentFigures figures = home(ContentFigures::of(questionsOf(bank)));
        QCOMPARE(QList<int>(figures.rightAt.begin(), figures.rightAt.end()), rightAt);
    }

    void trueShare_data()
    {
        QTest::addColumn<Bank>("bank");
        QTest::addColumn<int>("trueRight");
        QTest::addColumn<int>("trueFalse");
        QTest::newRow("True right") << Bank{trueFalse(1, true)} << 1 << 1;
        QTest::newRow("False right") << Bank{trueFalse(1, false)} << 0 << 1;
        QTest::newRow("False written first, True right") << Bank{trueFalse(2, true, false)} << 1 << 1;
        QTest::newRow("False written first, False right") << Bank{trueFalse(2, false, false)} << 0 << 1;
        QTest::newRow("any case") << Bank{{1, "It holds.", "TRUE", "false", "N/A", 0}} << 1 << 1;
        QTest::newRow("yes and no are not true/false") << Bank{{1, "Does it?", "Yes", "No", "N/A", 0}} << 0 << 0;
        QTest::newRow("three options are not true/false")
            << Bank{{1, "Which?", "True", "False", "Neither", 0}} << 0 << 0;
        QTest::newRow("two of four") << Bank{trueFalse(1, true), trueFalse(2, false), trueFalse(3, true, false),
                                             trueFalse(5, false)}
                                     << 2 << 4;
    }

    void trueShare()
    {
        QFETCH(Bank, bank);
        QFETCH(int, trueRight);
        QFETCH(int, trueFalse);
        const ContentFigures figures = home(ContentFigures::of(questionsOf(bank)));
        QCOMPARE(figures.trueRight, trueRight);
        QCOMPARE(figures.trueFalse, trueFalse);
    }

    void repeats_data()
    {
        QTest::addColumn<Bank>("bank");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("different texts") << Bank{sized(1, 0, 1, 1, 1, "Who is it?"),
                                                 sized(1, 0, 1, 1, 1, "Who was it?")}
                                         << 0 << QStringList{};
        QTest::newRow("case and punctuation aside") << Bank{sized(1, 0, 1, 1, 1, "Who is Australia's head of state?"),
                                                            sized(3, 0, 1, 1, 1, "who is  australias head of state")}
                                                    << 1 << QStringList{"question 2: the same question as question 1"};
        QTest::newRow("three times is two repeats")
            << Bank{sized(1, 0, 1, 1, 1, "What is it?"), sized(2, 0, 1, 1, 1, "What is it?"),
                    sized(4, 0, 1, 1, 1, "WHAT is it!")}
            << 2
            << QStringList{"question 2: the same question as question 1",
                           "question 3: the same question as question 1"};
    }

    void repeats()
    {
        QFETCH(Bank, bank);
        QFETCH(int, repeats);
        QFETCH(QStringList, lines);
        const QVector<FigureQuestion> questions = questionsOf(bank);
        const QVector<ContentFigures> figures = ContentFigures::of(questions);
        QCOMPARE(home(figures).repeats, repeats);
        QCOMPARE(ContentFigures::repeatLines(questions), lines);
        // A repeat counts in the Part of the later question.
        if (repeats == 1) {
            QCOMPARE(row(figures, QStringLiteral("Part 1")).repeats, 0);
            QCOMPARE(row(figures, QStringLiteral("Part 3")).repeats, 1);
        }
    }

    void textCounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sentences");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("syllables");
        QTest::newRow("one short sentence") << "The cat sat." << 1 << 3 << 3;
        QTest::newRow("no end mark is still a sentence") << "The cat sat" << 1 << 3 << 3;
        QTest::newRow("question and answer") << "Is it true? Yes!" << 2 << 4 << 4;
        QTest::newRow("a number is one word, a syllable a digit") << "In 1901 60,000 people voted." << 1 << 5 << 14;
        QTest::newRow("a point inside a number ends nothing") << "It grew by 1.5 times." << 1 << 5 << 6;
        QTest::newRow("hyphenated words are one") << "A well-known fact." << 1 << 3 << 4;
        QTest::newRow("closing quote after the point") << "He said \"go.\" Then left." << 2 << 5 << 5;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
    }

    void textCounts()
    {
        QFETCH(QString, text);
        QFETCH(int, sentences);
        QFETCH(int, words);
        QFETCH(int, syllables);
        const TextCounts counts = TextCounts::of(text);
        QCOMPARE(counts.sentences, sentences);
        QCOMPARE(counts.words, words);
        QCOMPARE(counts.syllables, syllables);
    }

    void syllables_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("syllables");
        for (const auto& [word, count] : std::initializer_list<std::pair<const char*, int>>{{"the", 1},
                                                                                            {"made", 1},
                                                                                            {"people", 2},
                                                                                            {"voted", 2},
                                                                                            {"joined", 1},
                                                                                            {"places", 2},
                                                                                            {"free", 1},
                                                                                            {"year", 1},
                                                                                            {"government", 3},
                                                                                            {"citizen", 3},
                                                                                            {"able", 2},
                                                                                            {"whole", 1},
                                                                                            {"Australia's", 3},
                                                                                            {"1788", 4}})
            QTest::newRow(word) << QString::fromLatin1(word) << count;
    }

    void syllables()
    {
        QFETCH(QString, word);
        QFETCH(int, syllables);
        QCOMPARE(TextCounts::syllablesOf(word), syllables);
    }

    void readingEaseCoversQuestionsAndExplanationsOnly()
    {
        // "Who made the law?" 4 words, 4 syllables; "Parliament made it." 3 words, 5
        // syllables. The long words of the options do not count.
        const Bank bank{{1, "Who made the law?", "Parliamentary representatives", "Constitutional authorities",
                         "Administrative tribunals", 0, "Parliament made it."}};
        const ContentFigures figures = home(ContentFigures::of(questionsOf(bank)));
        QCOMPARE(figures.text.sentences, 2);
        QCOMPARE(figures.text.words, 7);
        QCOMPARE(figures.text.syllables, 9);
        QCOMPARE(figures.text.wordsPerSentence(), 3.5);
        QCOMPARE(figures.text.readingEase(), 206.835 - 1.015 * 7 / 2 - 84.6 * 9 / 7);
    }

    void questionsWithoutHintOrWave()
    {
        Bank bank{sized(1, 0, 1, 1, 1), sized(2, 0, 1, 1, 1), sized(3, 0, 1, 1, 1), sized(3, 0, 1, 1, 1)};
        bank[1].hasHint = false;
        bank[2].hasWaves = false;
        bank[3].hasHint = false;
        bank[3].hasWaves = false;
        const QVector<ContentFigures> figures = ContentFigures::of(questionsOf(bank));
        QCOMPARE(home(figures).withoutHint, 2);
        QCOMPARE(home(figures).withoutWaves, 2);
        QCOMPARE(row(figures, QStringLiteral("Part 1")).withoutHint, 0);
        QCOMPARE(row(figures, QStringLiteral("Part 3")).withoutWaves, 2);
        QCOMPARE(ContentAims::faults(home(figures)),
                 QStringList({"Home: 2 question(s) without a hint in the booklet index",
                              "Home: 2 question(s) without all their wave files"}));
    }

    void aimsNameTheFigureMissed_data()
    {
        QTest::addColumn<Bank>("bank");
        QTest::addColumn<QStringList>("missed");
        // Balanced: 2 of 6 longest right (33%), two at each position, True right 1 of 2.
        const Bank balanced{sized(1, 0, 9, 1, 1), sized(1, 1, 9, 1, 1), sized(1, 2, 9, 1, 1), sized(2, 0, 1, 1, 9),
                            sized(2, 1, 1, 9, 1), sized(2, 2, 1, 9, 1), trueFalse(3, true),   trueFalse(3, false)};
        QTest::newRow("balanced and plain") << balanced << QStringList{};

        Bank longest = balanced;
        longest[1] = sized(1, 1, 1, 9, 1); // 3 of 6 = 50%
        QTest::newRow("longest right too often") << longest << QStringList{"longest option right in 50% (3 of 6)"};

        // Longest right 2 of 5 and positions 1 and 2 at 2 of 5 are exactly 40%, within
        // their aims; position 3 at 1 of 5 is not.
        const Bank atTheLimit{sized(1, 0, 9, 1, 1), sized(1, 1, 1, 9, 1), sized(1, 2, 9, 1, 1), sized(2, 0, 1, 9, 1),
                              sized(2, 1, 9, 1, 1), trueFalse(3, true),   trueFalse(3, false)};
        QTest::newRow("40% is within the aim") << atTheLimit << QStringList{"position 3 in 20% (1 of 5)"};

        Bank positions = balanced;
        positions[0] = sized(1, 1, 1, 1, 9); // position 2 three times of six: 50%, position 1 once: 17%
        QTest::newRow("positions off balance")
            << positions << QStringList{"position 1 in 17% (1 of 6)", "position 2 in 50% (3 of 6)"};

        Bank trueTooOften = balanced;
        trueTooOften[7] = trueFalse(3, true);
        QTest::newRow("True right too often") << trueTooOften << QStringList{"True right in 100% (2 of 2)"};

        Bank longSentences = balanced;
        // One sentence of 300 short words lifts the average of 16 sentences above 15.
        longSentences[6].explanation = QStringLiteral("and so on ").repeated(100) + QStringLiteral("end.");
        QTest::newRow("long sentences") << longSentences << QStringList{"sentence length"};

        Bank hardWords = balanced;
        hardWords[3].question = QStringLiteral("Parliamentary representatives constitutionally legislate?");
        hardWords[3].explanation = QStringLiteral("Constitutional responsibilities necessitate deliberation.");
        QTest::newRow("hard words") << hardWords << QStringList{"reading ease"};
    }

    void aimsNameTheFigureMissed()
    {
        QFETCH(Bank, bank);
        QFETCH(QStringList, missed);
        const QStringList shortfalls = ContentAims::shortfalls(home(ContentFigures::of(questionsOf(bank))));
        QCOMPARE(shortfalls.size(), missed.size());
        for (qsizetype i = 0; i < missed.size(); ++i) {
            QVERIFY2(shortfalls[i].startsWith(QLatin1String("Home: ")), qPrintable(shortfalls[i]));
            QVERIFY2(shortfalls[i].contains(missed[i]), qPrintable(shortfalls.join(u'\n')));
        }
    }

    void checkPrintsTheFiguresAndEnforcesAimsOnlyWhenAsked()
    {
        TempHome folder;
        // Every right answer is option 1, the longest: the aims are missed, nothing else.
        writeHome(folder, cleanBank().shape([](QuestionRecord& question, int, int) {
            question.CorrectAnswer = 0;
            question.Answer1 = QStringLiteral("The longest option of all");
        }));

        const ToolRun plain = runCheck(folder, false);
        QVERIFY2(plain.exitCode == 0, qPrintable(plain.out));
        QVERIFY2(
            plain.out.contains(QLatin1String("warning: aim not met: Home: longest option right in 100% (22 of 22)")),
            qPrintable(plain.out));
        QVERIFY2(!plain.out.contains(QLatin1String("\naim not met")) && !plain.out.startsWith(QLatin1String("aim not")),
                 qPrintable(plain.out));
        const QStringList lines = plain.out.split(u'\n');
        const auto homeRow = std::find_if(lines.begin(), lines.end(),
                                          [](const QString& line) { return line.startsWith(QLatin1String("Home ")); });
        QVERIFY2(homeRow != lines.end(), qPrintable(plain.out));
        QCOMPARE(homeRow->simplified().section(u' ', 0, 5), QStringLiteral("Home 22 100% 100%/0%/0% - 0"));

        const ToolRun aims = runCheck(folder, true);
        QCOMPARE(aims.exitCode, 1);
        const QStringList aimLines = aims.out.split(u'\n');
        QVERIFY2(aimLines.contains(QLatin1String("aim not met: Home: longest option right in 100% (22 of 22) of the "
                                                 "three-option questions; the aim is at most 40%")),
                 qPrintable(aims.out));
        QVERIFY2(aims.out.contains(QLatin1String("aim not met: Home: right answer at position 2 in 0%")),
                 qPrintable(aims.out));
    }

    void checkFailsOnRepeatsAndMissingWavesWithoutAims()
    {
        TempHome folder;
        writeHome(folder, cleanBank().shape([](QuestionRecord& question, int, int) {
            if (question.QuestNo == 12)
                question.Question = QStringLiteral("question 2");
        }));
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Audio/q005a2.wav"))));

        const ToolRun run = runCheck(folder, false);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(
                     QLatin1String("testQ3.etf row 2 (QuestNo 12): the same question as testQ1.etf row 2 (QuestNo 2)")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QLatin1String("Home: 1 question(s) repeat the text of an earlier question")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QLatin1String("Home: 1 question(s) without all their wave files")),
                 qPrintable(run.out));
    }

    void aimsBelongToCheckOnly()
    {
        QBuffer input, output, errors;
        input.open(QIODevice::ReadOnly);
        output.open(QIODevice::WriteOnly);
        errors.open(QIODevice::WriteOnly);
        QCOMPARE(
            runEtfTool({QStringLiteral("dump"), QStringLiteral("."), QStringLiteral("--aims")}, input, output, errors),
            2);
    }
};

TARVELO_CORE_TEST_MAIN(TestContentFigures)
#include "tst_contentfigures.moc"
