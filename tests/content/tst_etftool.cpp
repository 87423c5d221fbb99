/*
 * Runs the content tool as a separate process through each of its commands and checks exit codes,
 * output bytes and messages. Several tests hold the tool to the program's own code: they decrypt
 * its output with DecryptContent and ContentPassword, or load a home with loadContent and compare
 * the results. runTool writes any given bytes to the tool's stdin and then closes it, so commands
 * that read stdin reach its end. readFile hands back a written file's bytes for exact comparison.
 * Tests that need the built sample home skip until it exists, and the ready test writes a history
 * database through HistoryStore between tool runs.
 */
#include "content/ContentFile.h"
#include "content/ContentLoader.h"
#include "core/Services.h"
#include "history/AnswerRecord.h"
#include "history/HistoryStore.h"
#include "history/QuestionKey.h"
#include "support/ContentFixture.h"
#include "support/TempHome.h"
#include "support/CoreTestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QProcess>
#include <QRegularExpression>

using namespace testsupport;

namespace {

// Output is kept as raw bytes, not text, so tests can compare exact bytes: line ends, hex case and
// invalid UTF-8. exitCode stays -1 when the run fails.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The input is written only after the process has started, and closing the write channel gives the
// tool end of file. Without that, encrypt and decrypt would wait on stdin until the 120-second
// timeout. An empty input sends just end of file. A start failure, a timeout or a crash gives a
// default ToolRun.
ToolRun runTool(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(QStringLiteral(TARVELO_ETF_TOOL), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Returns an empty array when the file cannot be opened, so a comparison with the expected bytes
// fails instead of the test crashing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestEtfTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The input holds every byte value from 0 to 255 three times, so any byte lost or changed on
    // the way through shows up.
    void encryptThenDecryptGivesTheBytesBack()
    {
        QByteArray bytes;
        for (int i = 0; i < 3 * 256; ++i)
            bytes.append(char(i));

        const ToolRun encrypted = runTool({QStringLiteral("encrypt")}, bytes);
        QCOMPARE(encrypted.exitCode, 0);
        // 768 bytes and the 4-byte length field fill 25 blocks of 32 bytes.
        QCOMPARE(encrypted.out.size(), 25 * 64 + 2);
        QVERIFY(encrypted.out.endsWith("\r\n"));
        // Only uppercase hex digits may come before the line end. chopped(2) removes the CR LF
        // checked just above.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]+$"))
                    .match(QString::fromLatin1(encrypted.out.chopped(2)))
                    .hasMatch());
        // What the tool writes is what the program reads.
        QCOMPARE(DecryptContent(QByteArrayView(encrypted.out.chopped(2)), ContentPassword),
                 contentTextFromBytes(bytes));

        // decrypt is given the file exactly as encrypt wrote it, line end included, and must give
        // back all 768 bytes.
        const ToolRun decrypted = runTool({QStringLiteral("decrypt")}, encrypted.out);
        QCOMPARE(decrypted.exitCode, 0);
        QCOMPARE(decrypted.out, bytes);
    }

    // A file encrypted with --password decrypts only with that same password. Decrypting with the
    // built-in one fails with exit 1, and the message cannot tell a wrong password from a damaged
    // file.
    void ownPasswordIsUsedBothWays()
    {
        const QStringList password{QStringLiteral("--password"), QStringLiteral("another one")};
        const ToolRun encrypted = runTool(QStringList{QStringLiteral("encrypt")} + password, "hello");
        QCOMPARE(encrypted.exitCode, 0);
        QCOMPARE(runTool(QStringList{QStringLiteral("decrypt")} + password, encrypted.out).out, QByteArray("hello"));

        const ToolRun withDefault = runTool({QStringLiteral("decrypt")}, encrypted.out);
        QCOMPARE(withDefault.exitCode, 1);
        QVERIFY2(withDefault.err.contains("wrong password or damaged file"), withDefault.err.constData());
    }

    // Each row breaks a different check of decrypt. good is one row packed as a content file. The
    // derived rows show that the tool takes the last two bytes as the line end: good.mid(1) leaves
    // 63 digits, and good.chopped(2) leaves 62, which is 31 bytes, one short of a 32-byte block.
    void decryptRefusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("message");

        const QByteArray good = contentFileOf(QStringLiteral("1\tx"));
        QTest::newRow("not hex") << QByteArray("0Z\r\n") << QByteArray("byte 1 (code 90) is not a hex digit");
        QTest::newRow("odd number of digits") << good.mid(1) << QByteArray("odd number of hex digits (63)");
        QTest::newRow("saved without its line end")
            << good.chopped(2) << QByteArray("31 encrypted bytes is not a multiple of 32");
        QTest::newRow("nothing") << QByteArray() << QByteArray("shorter than 2 bytes");
        QTest::newRow("only a line end") << QByteArray("\r\n") << QByteArray("no hex digits");
    }

    // Every bad input gives exit 1 and nothing on stdout, so no partial output can be mistaken for
    // a decryption.
    void decryptRefusesBadFiles()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, message);

        const ToolRun run = runTool({QStringLiteral("decrypt")}, input);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), run.err.constData());
    }

    // contentText is the text the program reads after decryption. Rows are joined by a lone CR and
    // there is no final line end. unpack writes every row back with LF, so a final LF appears even
    // where the source had none.
    void packThenUnpackGivesTheTableBack_data()
    {
        QTest::addColumn<QByteArray>("tsv");
        QTest::addColumn<QString>("contentText");
        QTest::addColumn<QByteArray>("unpacked");

        QTest::newRow("final line end ignored") << QByteArray("1\tWho?\n2\tWhat?\n") << "1\tWho?\r2\tWhat?"
                                                << QByteArray("1\tWho?\n2\tWhat?\n");
        QTest::newRow("no final line end") << QByteArray("1\tWho?") << "1\tWho?" << QByteArray("1\tWho?\n");
        QTest::newRow("CR LF line ends") << QByteArray("1\ta\r\n2\tb\r\n") << "1\ta\r2\tb"
                                         << QByteArray("1\ta\n2\tb\n");
        QTest::newRow("empty fields kept") << QByteArray("1\t\t\n") << "1\t\t" << QByteArray("1\t\t\n");
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF" "1\tx\n") << "1\tx"
                                                 << QByteArray("1\tx\n");
        // Plain and doubled quotes and a character outside the Basic Multilingual Plane all
        // survive pack and unpack unchanged.
        QTest::newRow("quotes and other scripts kept")
            << QByteArray("1\t\"Caf\xC3\xA9 \"\"\xF0\x9F\x98\x80\"\"\"\n")
            << QStringLiteral("1\t\"Caf\u00E9 \"\"\U0001F600\"\"\"")
            << QByteArray("1\t\"Caf\xC3\xA9 \"\"\xF0\x9F\x98\x80\"\"\"\n");
    }

    // Three checks in one: pack writes a file ending in CR LF, its hex decrypts with the program's
    // password to contentText, and unpack gives back the expected TSV.
    void packThenUnpackGivesTheTableBack()
    {
        QFETCH(QByteArray, tsv);
        QFETCH(QString, contentText);
        QFETCH(QByteArray, unpacked);

        TempHome home;
        const QString source = home.write(QStringLiteral("table.tsv"), tsv);
        // Not a content file's name: the rows need only agree with each other.
        const QString target = home.filePath(QStringLiteral("table.etf"));

        const ToolRun packed = runTool({QStringLiteral("pack"), source, target});
        QCOMPARE(packed.exitCode, 0);
        const QByteArray file = readFile(target);
        QVERIFY(file.endsWith("\r\n"));
        QCOMPARE(DecryptContent(QByteArrayView(file.chopped(2)), ContentPassword), contentText);

        const ToolRun run = runTool({QStringLiteral("unpack"), target});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, unpacked);
    }

    // The content text here joins its rows with CR LF rather than a lone CR. unpack drops the LF
    // left after the CR, so the second row starts with "3" and not with a line feed.
    void unpackDropsTheLineFeedOfCrLfRows()
    {
        TempHome home;
        const QString path = home.write(QStringLiteral("pdfindx.etf"), contentFileOf(QStringLiteral("1\t2\r\n3\t4")));
        const ToolRun run = runTool({QStringLiteral("unpack"), path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("1\t2\n3\t4\n"));
    }

    void packRefusesWhatCannotBecomeAContentFile_data()
    {
        QTest::addColumn<QByteArray>("tsv");
        QTest::addColumn<QByteArray>("message");

        QTest::newRow("not UTF-8") << QByteArray("1\t\xFF\n") << QByteArray("is not valid UTF-8");
        QTest::newRow("empty") << QByteArray() << QByteArray("holds no rows");
        QTest::newRow("only a line end") << QByteArray("\r\n") << QByteArray("holds no rows");
        QTest::newRow("carriage return inside a row")
            << QByteArray("1\ta\rb\n") << QByteArray("line 1 holds a carriage return");
        // The program would load these as error 9 or as empty records.
        QTest::newRow("blank line in the middle")
            << QByteArray("1\ta\tb\tc\td\t0\t1\te\n\n2\ta\tb\tc\td\t0\t1\te\n") << QByteArray("line 2 is blank");
        QTest::newRow("blank line at the end")
            << QByteArray("1\ta\tb\tc\td\t0\t1\te\n\n") << QByteArray("line 2 is blank");
        QTest::newRow("too few columns")
            << QByteArray("1\ta\tb\tc\td\t0\t1\te\n2\ta\tb\tc\td\t0\t1\n")
            << QByteArray("line 2 has 7 field(s); a question bank row needs 8");
        QTest::newRow("too many columns") << QByteArray("1\ta\tb\tc\td\t0\t1\te\tf\n")
                                          << QByteArray("line 1 has 9 field(s); a question bank row needs 8");
    }

    // After a refusal the target must not exist, so a failed pack leaves no partial file that the
    // program could load.
    void packRefusesWhatCannotBecomeAContentFile()
    {
        QFETCH(QByteArray, tsv);
        QFETCH(QByteArray, message);

        TempHome home;
        const QString source = home.write(QStringLiteral("table.tsv"), tsv);
        const QString target = home.filePath(QStringLiteral("testQ1.etf"));

        const ToolRun run = runTool({QStringLiteral("pack"), source, target});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), run.err.constData());
        QVERIFY(!QFile::exists(target));
    }

    // The column count the target needs follows its file name, matched regardless of case.
    // pdfindx.etf needs 6 fields and wavindx.etf needs 5. For any other name, rows of 2 and 3
    // fields still fail because they disagree with each other.
    void packChecksColumnsByTheContentFilesName_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("tsv");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("booklet index, 6 fields") << "pdfindx.etf" << QByteArray("1\t2\t3\t4\t5\t6\n") << 0;
        QTest::newRow("booklet index, 5 fields") << "pdfindx.etf" << QByteArray("1\t2\t3\t4\t5\n") << 1;
        QTest::newRow("audio index, 5 fields") << "WAVINDX.ETF" << QByteArray("1\ta\tb\tc\td\n") << 0;
        QTest::newRow("audio index, 6 fields") << "wavindx.etf" << QByteArray("1\ta\tb\tc\td\te\n") << 1;
        QTest::newRow("other name, rows differ") << "mine.etf" << QByteArray("1\t2\n1\t2\t3\n") << 1;
    }

    // QVERIFY2 is used instead of QCOMPARE so the tool's stderr shows when the exit code is wrong.
    // The target must exist exactly when the exit code is 0.
    void packChecksColumnsByTheContentFilesName()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, tsv);
        QFETCH(int, exitCode);
        TempHome home;
        const QString source = home.write(QStringLiteral("table.tsv"), tsv);
        const ToolRun run = runTool({QStringLiteral("pack"), source, home.filePath(target)});
        QVERIFY2(run.exitCode == exitCode, run.err.constData());
        QCOMPARE(QFile::exists(home.filePath(target)), exitCode == 0);
    }

    // When pack is asked to write onto its own source, it must refuse and leave the source's bytes
    // untouched, because writing there would destroy the input it reads.
    void packRefusesToWriteOverItsSource()
    {
        TempHome home;
        const QByteArray tsv("1\t2\t3\t4\t5\t6\n");
        const QString source = home.write(QStringLiteral("pdfindx.etf"), tsv);
        const ToolRun run = runTool({QStringLiteral("pack"), source, source});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("is the source itself"), run.err.constData());
        QCOMPARE(readFile(source), tsv);
        // Also when the names differ but lead to the same file.
        QVERIFY(QFile::link(source, home.filePath(QStringLiteral("link.etf"))));
        // The link is the source here and the real file is the target. They are one file, so this
        // must be refused too.
        QCOMPARE(runTool({QStringLiteral("pack"), home.filePath(QStringLiteral("link.etf")), source}).exitCode, 1);
        QCOMPARE(readFile(source), tsv);
    }

    // The 70 MiB row becomes 140 MiB of UTF-16 and 280 MiB of hex, past the 256 MiB limit. The
    // tool must find this before writing, since the target must not exist afterwards.
    void packRefusesAContentFileLargerThanTheProgramLoads()
    {
        TempHome home;
        // 40 MiB of UTF-8 text becomes 80 MiB of UTF-16 and 160 MiB of hex: fine. Four
        // times that is past the limit.
        QByteArray row("1\t");
        row += QByteArray(70 * 1024 * 1024, 'x');
        row += "\n";
        const QString source = home.write(QStringLiteral("big.tsv"), row);
        const QString target = home.filePath(QStringLiteral("big.etf"));
        const ToolRun run = runTool({QStringLiteral("pack"), source, target});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("larger than 256 MiB, the most the program loads"), run.err.constData());
        QVERIFY(!QFile::exists(target));
    }

    // Only a quote at the start or end of a field draws a warning, and pack still exits 0. check
    // on the same home repeats the warning, saying "row" instead of "line" and adding a "warning:"
    // prefix.
    void packAndCheckWarnAboutQuotesTheProgramRemoves()
    {
        TempHome home;
        const QString source = home.write(QStringLiteral("testQ1.tsv"),
                                          "1\t\"Who\" is it?\tA\tsays \"hi\"\tn/a\t0\t5\tE \"x\" y\n");
        const ToolRun run = runTool({QStringLiteral("pack"), source, home.filePath(QStringLiteral("testQ1.etf"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains("line 1, column 2 (Question) begins with a double quote"), run.err.constData());
        QVERIFY2(run.err.contains("line 1, column 4 (Answer2) ends with a double quote"), run.err.constData());
        // Quotes inside a text are kept by the program, so they are no cause for a warning.
        QVERIFY2(!run.err.contains("Explanation"), run.err.constData());

        const ToolRun check = runTool({QStringLiteral("check"), home.path()});
        QVERIFY2(check.out.contains("warning: testQ1.etf row 1, column 2 (Question) begins with a double quote"),
                 check.out.constData());
    }

    // Two CRs in a row make an empty row 2. check reports it as the program's load error 9 in
    // LoadPDF and names the row. The file itself decrypts, so no hex error may appear.
    void checkSaysWhatABlankRowIs()
    {
        TempHome home;
        home.write(QStringLiteral("pdfindx.etf"), contentFileOf(QStringLiteral("1\t2\t3\t4\t5\t6\r\r7\t2\t3\t4\t5\t6")));
        const ToolRun run = runTool({QStringLiteral("check"), home.path()});
        QVERIFY2(run.out.contains("pdfindx.etf: error 9 in LoadPDF (subscript out of range): row 2 is blank"),
                 run.out.constData());
        QVERIFY2(!run.out.contains("odd number of hex digits"), run.out.constData());
    }

    // Three sources that could make a read endless or huge. /dev/zero given as a path is refused
    // as not a regular file. The sparse file is refused for its size. /dev/zero as stdin must make
    // decrypt stop at 256 MiB, where otherwise it would run into the 120-second wait.
    void readingIsBoundedAndOnlyFromRegularFiles()
    {
        TempHome home;
        const ToolRun device = runTool({QStringLiteral("unpack"), QStringLiteral("/dev/zero")});
        QCOMPARE(device.exitCode, 1);
        QVERIFY2(device.err.contains("/dev/zero: not a regular file"), device.err.constData());

        // A sparse file: huge to read, nothing on disk.
        const QString huge = home.filePath(QStringLiteral("huge.etf"));
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // qint64(300) << 20 is 300 MiB, above the 256 MiB limit. resize only sets the length,
            // so no data is written.
            QVERIFY(file.resize(qint64(300) << 20));
        }
        const ToolRun big = runTool({QStringLiteral("unpack"), huge});
        QCOMPARE(big.exitCode, 1);
        QVERIFY2(big.err.contains("larger than 256 MiB"), big.err.constData());

        // stdin that never ends.
        QProcess process;
        process.setStandardInputFile(QStringLiteral("/dev/zero"));
        process.start(QStringLiteral(TARVELO_ETF_TOOL), {QStringLiteral("decrypt")});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().contains("more than 256 MiB on stdin"));
    }

    // One row per command that writes to stdout, each given input it accepts, so the write to
    // stdout is the only thing that can fail.
    void writeErrorsFailTheRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        const QString sampleHome = QStringLiteral(TARVELO_SAMPLE_HOME);
        QTest::newRow("encrypt") << QStringList{QStringLiteral("encrypt")} << QByteArray("hello");
        QTest::newRow("decrypt") << QStringList{QStringLiteral("decrypt")} << contentFileOf(QStringLiteral("1\t2"));
        QTest::newRow("unpack") << QStringList{QStringLiteral("unpack"), sampleHome + QStringLiteral("/testQ1.etf")}
                                << QByteArray();
        QTest::newRow("dump") << QStringList{QStringLiteral("dump"), sampleHome} << QByteArray();
        QTest::newRow("check") << QStringList{QStringLiteral("check"), sampleHome} << QByteArray();
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << QByteArray();
    }

    // With stdout on /dev/full, every write fails for lack of space. The tool must notice, print a
    // message and exit 1 normally instead of reporting success. The test skips where there is no
    // /dev/full or no built sample home.
    void writeErrorsFailTheRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        if (!QFile::exists(QStringLiteral(TARVELO_SAMPLE_HOME) + QStringLiteral("/testQ1.etf")))
            QSKIP("The sample home has not been built yet");
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(TARVELO_ETF_TOOL), arguments);
        QVERIFY(process.waitForStarted());
        process.write(input);
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().contains("cannot write the output"));
    }

    void dumpPrintsTheLoadedTablesAsJson()
    {
        TempHome home;
        home.write(QStringLiteral("testQ1.etf"),
                   contentFileOf(QStringLiteral("1\t\"Who?\"\tA\tB\tn/a\t1\t5\tSee \"p\" \\ here")));
        // testQ2.etf is missing.
        home.write(QStringLiteral("testQ3.etf"),
                   contentFileOf(QStringLiteral("7\tCaf\u00E9\u0001\tA\tB\tC\t2\t6\tLine\nbreak")));
        home.write(QStringLiteral("testQ4.etf"),
                   contentFileOf(QStringLiteral("9\tQ9\tA") + QChar(0xD800) + QStringLiteral("\tB\U0001F600\tC\t0\t7\tE")));
        // Hint positions of -1 and 0 pass through dump unchanged.
        home.write(QStringLiteral("pdfindx.etf"),
                   contentFileOf(QStringLiteral("1\t5\t1\t2\t3\t4\r7\t6\t5\t6\t7\t8\r9\t7\t-1\t0\t10\t20")));
        // Empty trailing fields stay as empty strings, and the third row's question sound loses
        // the quotes around it.
        home.write(QStringLiteral("wavindx.etf"),
                   contentFileOf(QStringLiteral("1\tq1.wav\ta1.wav\ta2.wav\t\r7\tq7.wav\tx\ty\tz\r9\t\"q9.wav\"\t\t\t")));

        const ToolRun run = runTool({QStringLiteral("dump"), home.path()});
        QCOMPARE(run.exitCode, 0);

        // Written out in full: key order, escapes and the trailing empty slots all matter.
        const QByteArray expected =
            "{\"PartStart\":[0,0,1,2],\"Questions\":["
            "{\"QuestNo\":1,\"Question\":\"Who?\",\"Answer1\":\"A\",\"Answer2\":\"B\",\"Answer3\":\"n/a\",\"CorrectAnswer\":1,\"PageNo\":5,"
            "\"PartTitle\":\"Part 1 - Australia and its people\",\"Explanation\":\"See \\\"p\\\" \\\\ here\"},"
            "{\"QuestNo\":7,\"Question\":\"Café\\u0001\",\"Answer1\":\"A\",\"Answer2\":\"B\",\"Answer3\":\"C\",\"CorrectAnswer\":2,\"PageNo\":6,"
            "\"PartTitle\":\"Part 3 - Government and the law in Australia\",\"Explanation\":\"Line\\u000abreak\"},"
            "{\"QuestNo\":9,\"Question\":\"Q9\",\"Answer1\":\"A\\ud800\",\"Answer2\":\"B😀\",\"Answer3\":\"C\",\"CorrectAnswer\":0,\"PageNo\":7,"
            "\"PartTitle\":\"Part 4 - Non Testable Section\",\"Explanation\":\"E\"},"
            "{\"QuestNo\":0,\"Question\":\"\",\"Answer1\":\"\",\"Answer2\":\"\",\"Answer3\":\"\",\"CorrectAnswer\":0,\"PageNo\":0,"
            "\"PartTitle\":\"\",\"Explanation\":\"\"}],"
            "\"BookletIndex\":[{\"QuestNo\":1,\"Page\":5,\"HintPos1\":1,\"HintPos2\":2,\"HintPos3\":3,\"HintPos4\":4},"
            "{\"QuestNo\":7,\"Page\":6,\"HintPos1\":5,\"HintPos2\":6,\"HintPos3\":7,\"HintPos4\":8},"
            "{\"QuestNo\":9,\"Page\":7,\"HintPos1\":-1,\"HintPos2\":0,\"HintPos3\":10,\"HintPos4\":20},"
            "{\"QuestNo\":0,\"Page\":0,\"HintPos1\":0,\"HintPos2\":0,\"HintPos3\":0,\"HintPos4\":0}],"
            "\"AudioIndex\":[{\"QuestNo\":1,\"QuestionWav\":\"q1.wav\",\"Answer1Wav\":\"a1.wav\",\"Answer2Wav\":\"a2.wav\",\"Answer3Wav\":\"\"},"
            "{\"QuestNo\":7,\"QuestionWav\":\"q7.wav\",\"Answer1Wav\":\"x\",\"Answer2Wav\":\"y\",\"Answer3Wav\":\"z\"},"
            "{\"QuestNo\":9,\"QuestionWav\":\"q9.wav\",\"Answer1Wav\":\"\",\"Answer2Wav\":\"\",\"Answer3Wav\":\"\"},"
            "{\"QuestNo\":0,\"QuestionWav\":\"\",\"Answer1Wav\":\"\",\"Answer2Wav\":\"\",\"Answer3Wav\":\"\"}],"
            "\"Errors\":[{\"Label\":\"Loadfile\",\"Number\":5}]}"
            "\n";
        QCOMPARE(run.out, expected);
    }

    // On the built sample home, check exits 0 and ends with the no-problems summary. The tool's
    // stdout is shown if the exit code is wrong.
    void checkPassesOnTheSampleHome()
    {
        const QString sampleHome = QStringLiteral(TARVELO_SAMPLE_HOME);
        if (!QFile::exists(sampleHome + QStringLiteral("/testQ1.etf")))
            QSKIP("The sample home has not been built yet");

        const ToolRun run = runTool({QStringLiteral("check"), sampleHome});
        QVERIFY2(run.exitCode == 0, run.out.constData());
        QVERIFY(run.out.endsWith(": no problems found\n"));
    }

    // "Am I ready?" on the command line: one entry for the built-in test and one per rule
    // set of the home, every chance between 0 and 1, the advice first.
    void readyPrintsEveryTestOfTheHome()
    {
        const QString sampleHome = QStringLiteral(TARVELO_SAMPLE_HOME);
        if (!QFile::exists(sampleHome + QStringLiteral("/testQ1.etf")))
            QSKIP("The sample home has not been built yet");
        // A separate temporary place is used, so the history file does not exist at the first run.
        TempHome place;
        const QString history = place.filePath(QStringLiteral("history.sqlite"));

        // Every question of the sample home answered right at 10:00 on 1 March 2026.
        ContentTables tables;
        {
            // Answers Ok to any message box raised during loading, so the load never waits for a
            // user.
            struct SilentBoxes : MessageBoxService {
                MsgAnswer ask(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
            } boxes;
            ContentLoadContext context{boxes, [](int, const QString&, const QString&) {}, {}, ContentPassword, {}};
            loadContent(tables, sampleHome, QStringLiteral("true"), context);
        }
        // The recording loop below uses the same index for keys and tables.Questions, and takes
        // each record's chosen answer from Questions.
        const QList<QuestionKey> keys = QuestionKey::allOf(tables);
        QVERIFY(keys.size() > 100);

        // Each call runs ready on the sample home with the shared history and a given date. The
        // check sits in an immediately invoked lambda because QVERIFY2 returns nothing on failure,
        // which the outer lambda, returning a QJsonObject, could not do.
        const auto ready = [&](const QString& date) {
            const ToolRun run = runTool({QStringLiteral("ready"), sampleHome, QStringLiteral("--history"), history,
                                         QStringLiteral("--date"), date});
            const QJsonDocument json = QJsonDocument::fromJson(run.out);
            [&] { QVERIFY2(run.exitCode == 0 && json.isObject(), run.err.constData()); }();
            return json.object();
        };
        // The -1 default turns a missing key into a value that fails the 0 to 1 range check.
        const auto chances = [](const QJsonObject& test) {
            return QList<double>{test.value(QStringLiteral("pass_chance")).toDouble(-1),
                                 test.value(QStringLiteral("pass_chance_without_all_right_rule")).toDouble(-1),
                                 test.value(QStringLiteral("all_right_chance")).toDouble(-1)};
        };
        // Every result must hold two tests, the built-in one first and then the sample home's
        // current rules. Every chance must lie from 0 to 1, and each test must carry an advice
        // array. The 1e-12 allows for rounding when pass_chance equals the figure without the
        // all-right rule.
        const auto checkShape = [&](const QJsonObject& root, const QString& date) {
            QCOMPARE(root.value(QStringLiteral("date")).toString(), date);
            const QJsonArray tests = root.value(QStringLiteral("tests")).toArray();
            QCOMPARE(tests.size(), 2);
            QCOMPARE(tests[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Sample Test"));
            QCOMPARE(tests[1].toObject().value(QStringLiteral("name")).toString(),
                     QStringLiteral("Sample Test (Current Rules)"));
            for (const QJsonValue& test : tests) {
                const QList<double> figures = chances(test.toObject());
                for (double chance : figures)
                    QVERIFY2(chance >= 0.0 && chance <= 1.0, qPrintable(QString::number(chance)));
                // The rule that values questions must all be right can only take a pass away.
                QVERIFY(figures[0] <= figures[1] + 1e-12);
                QVERIFY(test.toObject().value(QStringLiteral("advice")).isArray());
            }
        };

        // No history yet reads as an empty one: nothing practised, and almost no chance.
        const QJsonObject empty = ready(QStringLiteral("2026-03-01"));
        checkShape(empty, QStringLiteral("2026-03-01"));
        // Index 1 is the current-rules test. With nothing practised, its first advice names Part 1
        // and that part's question count from tables.partSize(1).
        const QJsonObject current = empty.value(QStringLiteral("tests")).toArray()[1].toObject();
        QVERIFY(current.value(QStringLiteral("pass_chance")).toDouble() < 0.01);
        QCOMPARE(current.value(QStringLiteral("advice")).toArray().first().toString(),
                 QStringLiteral("You have not practised Part 1 yet: %1 questions.").arg(tables.partSize(1)));

        {
            // The store lives in its own block, so it is destroyed before the tool opens the same
            // history file.
            HistoryStore store;
            QCOMPARE(store.open(history), HistoryStore::Status::Open);
            const QDateTime when(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
            for (int i = 0; i < keys.size(); ++i) {
                AnswerRecord answer;
                answer.question = keys[i];
                // The answers are one second apart, so no two records share a time.
                answer.time = when.addSecs(i);
                answer.mode = QStringLiteral("practice");
                // The chosen answer is the bank's correct one, which matches right being true.
                answer.chosen = int(tables.Questions.at(i).CorrectAnswer);
                answer.right = true;
                answer.rating = AnswerRecord::ratingFor(true);
                answer.seconds = 5;
                QVERIFY(store.recordAnswer(answer));
            }
        }
        // Everything answered right the day before: likely to pass, and no Part left unpractised.
        const QJsonObject studied = ready(QStringLiteral("2026-03-02"));
        checkShape(studied, QStringLiteral("2026-03-02"));
        const QJsonArray tests = studied.value(QStringLiteral("tests")).toArray();
        for (const QJsonValue& test : tests) {
            const double chance = test.toObject().value(QStringLiteral("pass_chance")).toDouble();
            QVERIFY2(chance > 0.8, qPrintable(QString::number(chance)));
            for (const QJsonValue& advice : test.toObject().value(QStringLiteral("advice")).toArray())
                QVERIFY2(!advice.toString().startsWith(QStringLiteral("You have not practised")),
                         qPrintable(advice.toString()));
        }
        // Half a year on, much has been forgotten.
        const QJsonObject later = ready(QStringLiteral("2026-09-02"));
        checkShape(later, QStringLiteral("2026-09-02"));
        // The built-in test's chance half a year on must be at least 0.05 below its chance the day
        // after study.
        QVERIFY(later.value(QStringLiteral("tests")).toArray()[0].toObject().value(QStringLiteral("pass_chance")).toDouble() <
                tests[0].toObject().value(QStringLiteral("pass_chance")).toDouble() - 0.05);

        // A date not in YYYY-MM-DD form is a command-line mistake, so the exit code is 2, not 1.
        const ToolRun badDate = runTool({QStringLiteral("ready"), sampleHome, QStringLiteral("--history"), history,
                                         QStringLiteral("--date"), QStringLiteral("2 March")});
        QCOMPARE(badDate.exitCode, 2);
        QVERIFY(badDate.err.contains("--date needs YYYY-MM-DD"));
    }

    // A home holding only one picture. Its 9 problems and the summary line make the 10 lines
    // checked, and the summary line comes last.
    void checkListsProblemsAndFails()
    {
        TempHome home;
        home.write(QStringLiteral("greentick1.gif"), "gif");
        const ToolRun run = runTool({QStringLiteral("check"), home.path()});
        QCOMPARE(run.exitCode, 1);
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        // Six missing content files, two missing sounds, one missing picture.
        QCOMPARE(lines.size(), 10);
        QVERIFY(lines.contains(
            "testQ1.etf: error 5 in Loadfile (invalid procedure call or argument): the file is missing"));
        QVERIFY(lines.contains("redcross1.gif: missing (the answer feedback window needs it)"));
        QCOMPARE(lines.last(), home.path().toUtf8() + ": 9 problem(s) found");

        // A home that does not exist fails both check and dump with exit 1, and dump writes
        // nothing to stdout.
        QCOMPARE(runTool({QStringLiteral("check"), home.filePath(QStringLiteral("nowhere"))}).exitCode, 1);
        const ToolRun dump = runTool({QStringLiteral("dump"), home.filePath(QStringLiteral("nowhere"))});
        QCOMPARE(dump.exitCode, 1);
        QVERIFY(dump.out.isEmpty());
    }

    // --help exits 0 and names every command and --password. Exit 2 marks usage mistakes: no
    // command, an unknown one, pack with one path, and --password with no value or an empty one.
    void commandLineMistakesGiveUsage()
    {
        const ToolRun help = runTool({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        for (const char* command : {"encrypt", "decrypt", "pack", "unpack", "dump", "check", "--password"})
            QVERIFY2(help.out.contains(command), command);

        QCOMPARE(runTool({}).exitCode, 2);
        QCOMPARE(runTool({QStringLiteral("scramble")}).exitCode, 2);
        QCOMPARE(runTool({QStringLiteral("pack"), QStringLiteral("only-one.tsv")}).exitCode, 2);
        QCOMPARE(runTool({QStringLiteral("decrypt"), QStringLiteral("--password")}).exitCode, 2);
        QCOMPARE(runTool({QStringLiteral("decrypt"), QStringLiteral("--password=")}).exitCode, 2);
    }
};

TARVELO_CORE_TEST_MAIN(TestEtfTool)
#include "tst_etftool.moc"
