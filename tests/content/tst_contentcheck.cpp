#include "etf/ContentCheck.h"
#include "content/ContentFile.h"
#include "support/TempHome.h"
#include "support/CoreTestMain.h"

#include <QHash>
#include <QSet>

#include <array>
#include <functional>

using namespace testsupport;

namespace {

// A complete home folder described row by row: Parts of 3, 7, 10 and 2 questions
// numbered 1 to 22, matching index files, every wave file and picture. Questions 4 and 5
// have two options, so their third wave file is left out on purpose.
struct HomeFixture {
    using Table = QList<QStringList>;
    std::array<Table, 4> banks;
    Table booklet;
    Table audio;
    QSet<QString> leaveOut; ///< files not written; "Audio/" leaves out the whole folder
    QHash<QString, std::function<QByteArray(const QByteArray&)>> damage;

    HomeFixture()
    {
        const std::array<int, 4> counts{3, 7, 10, 2};
        int questNo = 1;
        for (std::size_t p = 0; p < counts.size(); ++p) {
            for (int i = 0; i < counts[p]; ++i, ++questNo) {
                const QString n = QString::number(questNo);
                const QString third = questNo == 4 ? "N/A" : questNo == 5 ? "n/a" : "Third " + n;
                const QString page = QString::number(10 + questNo);
                banks[p] << QStringList{n, "Question " + n + "?", "First", "Second", third, "1", page, "Because."};
                booklet << QStringList{n, page, "10", "20", "300", "40"};
                audio << QStringList{n, "q" + n + ".wav", "q" + n + "a1.wav", "q" + n + "a2.wav", "q" + n + "a3.wav"};
            }
        }
    }

    QStringList& question(int questNo)
    {
        for (Table& bank : banks) {
            for (QStringList& row : bank) {
                if (row[0] == QString::number(questNo))
                    return row;
            }
        }
        qFatal("no question %d in the fixture", questNo);
    }

    void removeQuestion(int questNo)
    {
        for (Table& bank : banks)
            bank.removeIf([&](const QStringList& row) { return row[0] == QString::number(questNo); });
        booklet.removeIf([&](const QStringList& row) { return row[0] == QString::number(questNo); });
        audio.removeIf([&](const QStringList& row) { return row[0] == QString::number(questNo); });
    }

    static QByteArray contentFile(const Table& table, const QString& password = ContentPassword)
    {
        QStringList rows;
        for (const QStringList& row : table)
            rows << row.join(u'\t');
        return encryptContent(contentTextToBytes(rows.join(u'\r')), password);
    }

    void writeTo(const TempHome& home) const
    {
        QHash<QString, QByteArray> files;
        for (std::size_t p = 0; p < banks.size(); ++p)
            files.insert(QStringLiteral("testQ%1.etf").arg(p + 1), contentFile(banks[p]));
        files.insert(QStringLiteral("pdfindx.etf"), contentFile(booklet));
        files.insert(QStringLiteral("wavindx.etf"), contentFile(audio));
        for (const QStringList& row : audio) {
            for (qsizetype w = 1; w < row.size(); ++w) {
                if (!row[w].isEmpty())
                    files.insert("Audio/" + row[w], QByteArray("RIFF"));
            }
        }
        for (const Table& bank : banks) {
            for (const QStringList& row : bank) {
                if (row[4] == "N/A" || row[4] == "n/a")
                    files.remove("Audio/q" + row[0] + "a3.wav");
            }
        }
        for (const char* name : {"Audio/chimes.wav", "Audio/chord.wav", "greentick1.gif", "redcross1.gif"})
            files.insert(QString::fromLatin1(name), QByteArray("data"));

        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (leaveOut.contains(it.key()) || (leaveOut.contains("Audio/") && it.key().startsWith("Audio/")))
                continue;
            const auto damaged = damage.constFind(it.key());
            home.write(it.key(), damaged == damage.cend() ? it.value() : (*damaged)(it.value()));
        }
    }
};

using Mutation = std::function<void(HomeFixture&)>;

} // namespace

Q_DECLARE_METATYPE(Mutation)

class TestContentCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanHomeHasNoProblems()
    {
        TempHome home;
        HomeFixture().writeTo(home);
        const QStringList problems = checkContentHome(home.path());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void brokenHomesNameTheProblem_data()
    {
        QTest::addColumn<Mutation>("mutation");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");

        QTest::newRow("missing bank") << Mutation([](HomeFixture& f) { f.leaveOut << "testQ3.etf"; }) << 1
                                      << "testQ3.etf: error 5 in Loadfile (invalid procedure call or argument): the "
                                         "file is missing";
        QTest::newRow("number field not a number")
            << Mutation([](HomeFixture& f) { f.question(5)[5] = "x"; }) << 1
            << "testQ2.etf: error 13 in Loadfile (type mismatch): row 2, column 6 (CorrectAnswer) is not a number: "
               "\"x\"";
        QTest::newRow("number field too large")
            << Mutation([](HomeFixture& f) { f.booklet[1][3] = "40000"; }) << 1
            << "pdfindx.etf: error 6 in LoadPDF (overflow): row 2, column 4 (HintPos2) is outside -32768..32767: "
               "\"40000\"";
        QTest::newRow("row one field short")
            << Mutation([](HomeFixture& f) { f.audio[2].removeLast(); }) << 1
            << "wavindx.etf: error 9 in LoadWav (subscript out of range): row 3 has 4 field(s), 5 are needed";
        QTest::newRow("bad hex digit") << Mutation([](HomeFixture& f) {
            f.damage.insert("testQ4.etf", [](QByteArray bytes) { return bytes.replace(100, 1, "x"); });
        }) << 1 << "testQ4.etf: error 13 in Loadfile (type mismatch): byte 100 (code 120) is not a hex digit";
        // Without its line end the file loses its last two hex digits: one byte short.
        const qsizetype bookletBytes = (HomeFixture::contentFile(HomeFixture().booklet).size() - 2) / 2;
        QTest::newRow("saved without its line end")
            << Mutation([](HomeFixture& f) {
                   f.damage.insert("pdfindx.etf", [](const QByteArray& bytes) { return bytes.chopped(2); });
               })
            << 1
            << QStringLiteral("pdfindx.etf: decrypts to nothing: %1 encrypted bytes is not a multiple of 32 (truncated "
                              "file?); the file must end with two line-end bytes (CR LF), which are never read; the "
                              "program loads no rows from it and shows no message")
                   .arg(bookletBytes - 1);
        QTest::newRow("index file short of a row") << Mutation([](HomeFixture& f) { f.booklet.removeLast(); }) << 1
                                                   << "pdfindx.etf: 21 rows, but the question banks hold 22 questions; "
                                                      "row i of the index belongs to question i";
        QTest::newRow("index row for another question")
            << Mutation([](HomeFixture& f) { f.audio[5][0] = "60"; }) << 1
            << "wavindx.etf row 6: QuestNo 60 does not match the question at the same position, testQ2.etf row 3 "
               "(QuestNo 6)";
        QTest::newRow("question number used twice") << Mutation([](HomeFixture& f) {
            f.question(12)[0] = "2";
            f.booklet[11][0] = "2";
            f.audio[11][0] = "2";
        }) << 1 << "testQ3.etf row 2 (QuestNo 2): QuestNo 2 is already used by testQ1.etf row 2 (QuestNo 2); the "
                  "sample test finds questions by number and would always take the first";
        QTest::newRow("question of quotes only") << Mutation([](HomeFixture& f) { f.question(2)[1] = "\"\""; }) << 1
                                                 << "testQ1.etf row 2 (QuestNo 2): Question is empty";
        QTest::newRow("blank explanation") << Mutation([](HomeFixture& f) { f.question(15)[7] = "  "; }) << 1
                                           << "testQ3.etf row 5 (QuestNo 15): Explanation is empty";
        QTest::newRow("empty third answer") << Mutation([](HomeFixture& f) { f.question(21)[4] = ""; }) << 1
                                            << "testQ4.etf row 1 (QuestNo 21): Answer3 is empty";
        QTest::newRow("third answer on a two-option question")
            << Mutation([](HomeFixture& f) { f.question(4)[5] = "2"; }) << 1
            << "testQ2.etf row 1 (QuestNo 4): CorrectAnswer 2 is outside 0..1 (2 options)";
        QTest::newRow("fourth answer") << Mutation([](HomeFixture& f) { f.question(1)[5] = "3"; }) << 1
                                       << "testQ1.etf row 1 (QuestNo 1): CorrectAnswer 3 is outside 0..2 (3 options)";
        QTest::newRow("negative answer") << Mutation([](HomeFixture& f) { f.question(9)[5] = "-1"; }) << 1
                                         << "testQ2.etf row 6 (QuestNo 9): CorrectAnswer -1 is outside 0..2 (3 options)";
        QTest::newRow("mixed-case n/a") << Mutation([](HomeFixture& f) { f.question(5)[4] = "N/a"; }) << 1
                                        << "testQ2.etf row 2 (QuestNo 5): Answer3 \"N/a\" is shown as a third option in "
                                           "practice and tests but hidden in the answer review; write \"N/A\" or "
                                           "\"n/a\"";
        QTest::newRow("page differs from the booklet index")
            << Mutation([](HomeFixture& f) { f.question(7)[6] = "99"; }) << 1
            << "testQ2.etf row 4 (QuestNo 7): PageNo 99 differs from Page 17 in pdfindx.etf row 7";
        QTest::newRow("page zero") << Mutation([](HomeFixture& f) {
            f.question(8)[6] = "0";
            f.booklet[7][1] = "0";
        }) << 1 << "testQ2.etf row 5 (QuestNo 8): PageNo 0 is not a booklet page";
        QTest::newRow("flat hint rectangle") << Mutation([](HomeFixture& f) { f.booklet[8][5] = "0"; }) << 1
                                             << "pdfindx.etf row 9 (QuestNo 9): hint rectangle 300 x 0 needs a positive "
                                                "width and height";
        QTest::newRow("Part 1 too small for a sample test") << Mutation([](HomeFixture& f) { f.removeQuestion(3); })
                                                            << 1
                                                            << "testQ1.etf: Part 1 has 2 question(s); a sample test "
                                                               "draws 3 from it";
        QTest::newRow("Part 3 too small for a sample test") << Mutation([](HomeFixture& f) { f.removeQuestion(20); })
                                                            << 1
                                                            << "testQ3.etf: Part 3 has 9 question(s); a sample test "
                                                               "draws 10 from it";
        QTest::newRow("wave file missing") << Mutation([](HomeFixture& f) { f.leaveOut << "Audio/q5a2.wav"; }) << 1
                                           << "wavindx.etf row 5 (QuestNo 5): Answer2Wav Audio/q5a2.wav is missing";
        QTest::newRow("wave file not named") << Mutation([](HomeFixture& f) { f.audio[5][1] = ""; }) << 1
                                             << "wavindx.etf row 6 (QuestNo 6): QuestionWav is empty";
        QTest::newRow("chime missing") << Mutation([](HomeFixture& f) { f.leaveOut << "Audio/chimes.wav"; }) << 1
                                       << "Audio/chimes.wav: missing (the answer feedback window needs it)";
        QTest::newRow("chord missing") << Mutation([](HomeFixture& f) { f.leaveOut << "Audio/chord.wav"; }) << 1
                                       << "Audio/chord.wav: missing (the answer feedback window needs it)";
        QTest::newRow("tick missing") << Mutation([](HomeFixture& f) { f.leaveOut << "greentick1.gif"; }) << 1
                                      << "greentick1.gif: missing (the answer feedback window needs it)";
        QTest::newRow("cross missing") << Mutation([](HomeFixture& f) { f.leaveOut << "redcross1.gif"; }) << 1
                                       << "redcross1.gif: missing (the answer feedback window needs it)";
        QTest::newRow("no Audio folder") << Mutation([](HomeFixture& f) { f.leaveOut << "Audio/"; }) << 3
                                         << "Audio: the folder of wave files is missing";
    }

    void brokenHomesNameTheProblem()
    {
        QFETCH(Mutation, mutation);
        QFETCH(int, count);
        QFETCH(QString, expected);

        HomeFixture fixture;
        mutation(fixture);
        TempHome home;
        fixture.writeTo(home);

        const QStringList problems = checkContentHome(home.path());
        QVERIFY2(problems.contains(expected), qPrintable(problems.join(u'\n')));
        QVERIFY2(problems.size() == count, qPrintable(problems.join(u'\n')));
    }

    void wrongPasswordIsReportedEvenThoughTheProgramIsSilent()
    {
        HomeFixture fixture;
        TempHome home;
        fixture.writeTo(home);

        const QStringList problems = checkContentHome(home.path(), QStringLiteral("not the content password"));
        // Each of the six files fails, either loudly (length field of zero or less) or silently.
        QCOMPARE(problems.size(), 6);
        for (const QString& problem : problems)
            QVERIFY2(problem.contains("wrong password or damaged file"), qPrintable(problem));
    }
};

TARVELO_CORE_TEST_MAIN(TestContentCheck)
#include "tst_contentcheck.moc"
