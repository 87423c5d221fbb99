#include "HistoryFixture.h"

#include "history/FsrsScheduler.h"
#include "history/TestRecord.h"
#include "support/CoreTestMain.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace testsupport;

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList& arguments, const QString& systemDir)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVELO_SYSTEM_DIR"), systemDir);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARVELO_ETF_TOOL), arguments);
    if (!process.waitForStarted())
        return {};
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDateTime Start(QDate(2026, 4, 6), QTime(8, 15, 30), Qt::UTC);

} // namespace

class TestHistoryTool : public QObject {
    Q_OBJECT

private:
    // Two answers and a test of one unanswered question, written the way the program does.
    QString writeHistory(const TempHome& home)
    {
        const QString path = home.filePath(QStringLiteral("data/history.sqlite"));
        HistoryStore store;
        store.open(path);
        store.recordAnswer(answerAt(Start, questionOf(1, 12), true, QStringLiteral("practice"), 1));
        store.recordAnswer(answerAt(Start.addDays(1), questionOf(1, 12), false, QStringLiteral("review"), 0));
        TestRecord test;
        test.finished = Start.addDays(2);
        test.rules = QStringLiteral("Sample test");
        test.score = 0;
        test.total = 1;
        test.verdict = QStringLiteral("FAIL - Did not pass, results are <75%");
        test.seconds = 2700;
        test.answers = {answerAt(Start.addDays(2), questionOf(3, 40), false, QStringLiteral("test"), std::nullopt)};
        store.recordTest(test);
        return path;
    }

private Q_SLOTS:
    void printsTheHistoryAsJson()
    {
        TempHome home;
        const QString path = writeHistory(home);
        const QByteArray before = readAll(path);

        const ToolRun run = runTool({QStringLiteral("history"), path}, home.filePath(QStringLiteral("nosettings")));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);

        const QJsonArray answers = root.value(QStringLiteral("answers")).toArray();
        QCOMPARE(answers.size(), 3);
        const QJsonObject first = answers[0].toObject();
        QCOMPARE(first.value(QStringLiteral("question")).toString(), questionOf(1, 12).key);
        QCOMPARE(first.value(QStringLiteral("quest_no")).toInt(), 12);
        QCOMPARE(first.value(QStringLiteral("time")).toString(), QStringLiteral("2026-04-06T08:15:30.000Z"));
        QCOMPARE(first.value(QStringLiteral("mode")).toString(), QStringLiteral("practice"));
        QCOMPARE(first.value(QStringLiteral("chosen")).toInt(), 1);
        QCOMPARE(first.value(QStringLiteral("right")), QJsonValue(true));
        QCOMPARE(first.value(QStringLiteral("rating")).toInt(), 3);
        QCOMPARE(answers[1].toObject().value(QStringLiteral("rating")).toInt(), 1);
        const QJsonObject unanswered = answers[2].toObject();
        QVERIFY(unanswered.contains(QStringLiteral("chosen")));
        QVERIFY(unanswered.value(QStringLiteral("chosen")).isNull());
        QCOMPARE(unanswered.value(QStringLiteral("right")), QJsonValue(false));
        QCOMPARE(unanswered.value(QStringLiteral("mode")).toString(), QStringLiteral("test"));

        const QJsonArray cards = root.value(QStringLiteral("cards")).toArray();
        QCOMPARE(cards.size(), 2);
        const QJsonObject card = cards[0].toObject();
        QCOMPARE(card.value(QStringLiteral("question")).toString(), questionOf(1, 12).key);
        QCOMPARE(card.value(QStringLiteral("state")).toString(), QStringLiteral("review"));
        QCOMPARE(card.value(QStringLiteral("last_review")).toString(), QStringLiteral("2026-04-07T08:15:30.000Z"));
        // Good on the first day, then Again the next.
        const FsrsScheduler scheduler;
        const FsrsCard expected =
            scheduler.review(scheduler.review(FsrsCard(), Start, FsrsRating::Good), Start.addDays(1), FsrsRating::Again);
        QCOMPARE(card.value(QStringLiteral("stability")).toDouble(), expected.stability);
        QCOMPARE(card.value(QStringLiteral("difficulty")).toDouble(), expected.difficulty);
        QCOMPARE(card.value(QStringLiteral("due")).toString(), QStringLiteral("2026-04-08T08:15:30.000Z"));

        const QJsonArray tests = root.value(QStringLiteral("tests")).toArray();
        QCOMPARE(tests.size(), 1);
        const QJsonObject test = tests[0].toObject();
        QCOMPARE(test.value(QStringLiteral("time")).toString(), QStringLiteral("2026-04-08T08:15:30.000Z"));
        QCOMPARE(test.value(QStringLiteral("rules")).toString(), QStringLiteral("Sample test"));
        QCOMPARE(test.value(QStringLiteral("score")).toInt(), 0);
        QCOMPARE(test.value(QStringLiteral("verdict")).toString(), QStringLiteral("FAIL - Did not pass, results are <75%"));
        QCOMPARE(test.value(QStringLiteral("seconds")).toInt(), 2700);

        // Reading never changes the learner's file.
        QCOMPARE(readAll(path), before);
    }

    void withoutAFileReadsTheOneTheSettingsName()
    {
        TempHome home;
        const QString path = writeHistory(home);
        home.write(QStringLiteral("system/ctinit.ini"),
                   "[CTINIT]\r\nhome_path=" + home.path().toUtf8() + "\r\nhistory_path=" + path.toUtf8() + "\r\n");
        const ToolRun run = runTool({QStringLiteral("history")}, home.filePath(QStringLiteral("system")));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value(QStringLiteral("answers")).toArray().size(), 3);
    }

    void aMissingOrDamagedFileIsAnErrorAndStaysAsItIs()
    {
        TempHome home;
        const QString missing = home.filePath(QStringLiteral("none.sqlite"));
        ToolRun run = runTool({QStringLiteral("history"), missing}, home.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("no history file"), run.err.constData());
        QVERIFY(!QFileInfo::exists(missing));

        const QByteArray garbage = QByteArray("not a database at all ").repeated(200);
        const QString damaged = home.write(QStringLiteral("damaged.sqlite"), garbage);
        run = runTool({QStringLiteral("history"), damaged}, home.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("cannot read"), run.err.constData());
        QCOMPARE(readAll(damaged), garbage);
        QCOMPARE(QDir(home.path()).entryList(QDir::Files).size(), 1);

        run = runTool({QStringLiteral("history"), damaged, damaged}, home.path());
        QCOMPARE(run.exitCode, 2);
    }
};

TARVELO_CORE_TEST_MAIN(TestHistoryTool)
#include "tst_historytool.moc"
