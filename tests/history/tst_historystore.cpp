#include "HistoryFixture.h"

#include "core/Settings.h"
#include "history/FsrsScheduler.h"
#include "history/HistoryExport.h"
#include "history/HistoryImport.h"
#include "history/HistoryPath.h"
#include "history/HistoryRecorder.h"
#include "history/HistorySchema.h"
#include "history/HistoryStore.h"
#include "history/TestRecord.h"
#include "support/CoreTestMain.h"
#include "support/ScopedFilePermissions.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace testsupport;

namespace {

const QDateTime Monday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TestRecord sampleTest(const QDateTime& finished)
{
    TestRecord test;
    test.finished = finished;
    test.rules = QStringLiteral("Citizenship test 2026");
    test.score = 1;
    test.total = 2;
    test.verdict = QStringLiteral("FAIL - Did not pass, results are <75%");
    test.seconds = 612;
    test.answers = {answerAt(finished.addSecs(-60), questionOf(1, 4), true, QStringLiteral("test"), 2),
                    answerAt(finished, questionOf(3, 9), false, QStringLiteral("test"), std::nullopt)};
    return test;
}

} // namespace

class TestHistoryStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsEachAnswerAndItsSchedule()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("nested/folder/history.sqlite"));
        HistoryStore store;
        QCOMPARE(store.open(path), HistoryStore::Status::Open);
        QVERIFY(store.problem().isEmpty());

        const QuestionKey question = questionOf(2, 17);
        AnswerRecord first = answerAt(Monday, question, false, QStringLiteral("practice"), 1);
        first.seconds = 12.25;
        AnswerRecord second = answerAt(Monday.addDays(1), question, true, QStringLiteral("review"), 0);
        second.rating = FsrsRating::Hard;
        QVERIFY(store.recordAnswer(first));
        QVERIFY(store.recordAnswer(second));

        const QList<StoredAnswer> answers = store.answers();
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[0].question, question.key);
        QCOMPARE(answers[0].bank, QStringLiteral("testQ2.etf"));
        QCOMPARE(answers[0].questNo, 17);
        QCOMPARE(answers[0].part, 2);
        QCOMPARE(answers[0].time, Monday);
        QCOMPARE(answers[0].mode, QStringLiteral("practice"));
        QCOMPARE(answers[0].chosen, std::optional<int>(1));
        QCOMPARE(answers[0].right, false);
        QCOMPARE(answers[0].rating, 1);
        QCOMPARE(answers[0].seconds, 12.25);
        QCOMPARE(answers[1].mode, QStringLiteral("review"));
        QCOMPARE(answers[1].rating, 2);

        // The stored schedule is the scheduler's, answer after answer.
        const FsrsScheduler scheduler;
        const FsrsCard expected = scheduler.review(scheduler.review(FsrsCard(), Monday, FsrsRating::Again),
                                                   Monday.addDays(1), FsrsRating::Hard);
        const CardRow card = store.snapshot().cards.value(question.key);
        QCOMPARE(card.card.stability, expected.stability);
        QCOMPARE(card.card.difficulty, expected.difficulty);
        QCOMPARE(card.card.due, expected.due);
        QCOMPARE(card.card.lastReview, Monday.addDays(1));
        QCOMPARE(card.answers, 2);
        QCOMPARE(card.rightAnswers, 1);

        RawHistory raw(path);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), HistorySchema::CurrentVersion);
    }

    void theSettingNamesTheFileElseTheUsersDataFolder()
    {
        Settings settings;
        QVERIFY(HistoryPath::resolve(settings).endsWith(QStringLiteral("/tarvelo2/history.sqlite")));
        QCOMPARE(QFileInfo(HistoryPath::resolve(settings)).absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tarvelo2"));
        settings.history_path = QStringLiteral("/media/stick/history.sqlite");
        QCOMPARE(HistoryPath::resolve(settings), QStringLiteral("/media/stick/history.sqlite"));
    }

    // A question whose text was edited is a different question: the old answers stay with
    // the old text.
    void anEditedQuestionStartsAfresh()
    {
        const QuestionKey before = QuestionKey::make(QStringLiteral("testQ1.etf"), 5, 1, QStringLiteral("What is the capital?"));
        const QuestionKey after = QuestionKey::make(QStringLiteral("testQ1.etf"), 5, 1, QStringLiteral("What is the capital city?"));
        QVERIFY(before.key != after.key);
        QCOMPARE(before.key, QuestionKey::make(QStringLiteral("testQ1.etf"), 5, 1, QStringLiteral("What is the capital?")).key);
        QVERIFY(before.key.startsWith(QStringLiteral("testQ1.etf#5#")));
    }

    void keepsAFinishedTestWithEveryQuestion()
    {
        TempHome home;
        HistoryStore store;
        QCOMPARE(store.open(home.filePath(QStringLiteral("history.sqlite"))), HistoryStore::Status::Open);
        QVERIFY(store.recordTest(sampleTest(Monday)));

        const HistorySnapshot snapshot = store.snapshot();
        QCOMPARE(snapshot.tests.size(), 1);
        QCOMPARE(snapshot.tests[0].rules, QStringLiteral("Citizenship test 2026"));
        QCOMPARE(snapshot.tests[0].score, 1);
        QCOMPARE(snapshot.tests[0].total, 2);
        QCOMPARE(snapshot.tests[0].verdict, QStringLiteral("FAIL - Did not pass, results are <75%"));
        QCOMPARE(snapshot.tests[0].seconds, 612);
        const QList<StoredAnswer> answers = store.answers();
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[0].testId, snapshot.tests[0].id);
        QCOMPARE(answers[1].chosen, std::nullopt);
        QCOMPARE(answers[1].right, false);
        // An unanswered question counts as not known.
        QVERIFY(snapshot.cards.value(questionOf(3, 9).key).isMistake());
    }

    // A file written by the first version of the program opens in the current one with
    // every answer and card still there, and takes the newer kinds of records.
    void aFirstVersionFileIsBroughtUpToDate()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        {
            RawHistory old(path);
            for (const QString& statement : HistorySchema::migration(0))
                QVERIFY(old.exec(statement));
            QVERIFY(old.exec(QStringLiteral("PRAGMA user_version = 1")));
            QVERIFY(old.exec(QStringLiteral(
                "INSERT INTO answers (question, bank, quest_no, part, answered_at, day, mode, chosen, right, rating, seconds)"
                " VALUES ('testQ1.etf#3#0011223344556677', 'testQ1.etf', 3, 1, '2026-01-10T08:00:00.000Z', '2026-01-10',"
                " 'practice', 2, 1, 3, 7.5)")));
            QVERIFY(old.exec(QStringLiteral(
                "INSERT INTO cards (question, bank, quest_no, part, state, stability, difficulty, due, last_review, reps,"
                " lapses, first_day, wrong_at, right_days, last_right_day, answers, right_answers) VALUES"
                " ('testQ1.etf#3#0011223344556677', 'testQ1.etf', 3, 1, 'review', 2.3065, 2.11810397,"
                " '2026-01-13T08:00:00.000Z', '2026-01-10T08:00:00.000Z', 1, 0, '2026-01-10', NULL, 0, NULL, 1, 1)")));
        }

        HistoryStore store;
        QCOMPARE(store.open(path), HistoryStore::Status::Open);
        QCOMPARE(store.version(), HistorySchema::CurrentVersion);
        const QList<StoredAnswer> answers = store.answers();
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers[0].question, QStringLiteral("testQ1.etf#3#0011223344556677"));
        QCOMPARE(answers[0].chosen, std::optional<int>(2));
        QCOMPARE(answers[0].seconds, 7.5);
        QCOMPARE(answers[0].testId, 0);
        const CardRow card = store.snapshot().cards.value(QStringLiteral("testQ1.etf#3#0011223344556677"));
        QCOMPARE(card.card.stability, 2.3065);
        QCOMPARE(card.card.due, QDateTime(QDate(2026, 1, 13), QTime(8, 0), Qt::UTC));

        QVERIFY(store.recordTest(sampleTest(Monday)));
        QCOMPARE(store.snapshot().tests.size(), 1);
        QCOMPARE(store.answers().size(), 3);
    }

    // A second-version file, whose answers could not be in the values Part, keeps every
    // answer, id and link to its test, and then takes values answers.
    void aSecondVersionFileTakesValuesAnswers()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        {
            RawHistory old(path);
            for (int version : {0, 1})
                for (const QString& statement : HistorySchema::migration(version))
                    QVERIFY(old.exec(statement));
            QVERIFY(old.exec(QStringLiteral("PRAGMA user_version = 2")));
            QVERIFY(old.exec(QStringLiteral("INSERT INTO tests (id, finished_at, rules, score, total, verdict, seconds)"
                                            " VALUES (7, '2026-01-10T09:00:00.000Z', 'Sample Test', 1, 1, 'PASS', 60)")));
            QVERIFY(old.exec(QStringLiteral(
                "INSERT INTO answers (id, question, bank, quest_no, part, answered_at, day, mode, chosen, right, rating,"
                " seconds, test_id) VALUES (41, 'testQ2.etf#8#0011223344556677', 'testQ2.etf', 8, 2,"
                " '2026-01-10T08:59:00.000Z', '2026-01-10', 'test', 1, 1, 3, 12.5, 7)")));
            // The fault this version mends: it refused the values Part.
            QVERIFY(!old.exec(QStringLiteral(
                "INSERT INTO answers (question, bank, quest_no, part, answered_at, day, mode, chosen, right, rating,"
                " seconds) VALUES ('testQ5.etf#1#0011223344556677', 'testQ5.etf', 1, 5, '2026-01-10T08:00:00.000Z',"
                " '2026-01-10', 'practice', 0, 1, 3, 2.0)")));
        }

        HistoryStore store;
        QCOMPARE(store.open(path), HistoryStore::Status::Open);
        QCOMPARE(store.version(), HistorySchema::CurrentVersion);
        QList<StoredAnswer> answers = store.answers();
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers[0].id, qint64(41));
        QCOMPARE(answers[0].testId, qint64(7));
        QCOMPARE(answers[0].seconds, 12.5);
        QCOMPARE(store.snapshot().tests.size(), 1);

        QVERIFY(store.recordAnswer(answerAt(Monday, questionOf(5, 1), true)));
        answers = store.answers();
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[1].part, 5);
        QCOMPARE(answers[1].bank, QStringLiteral("testQ5.etf"));
        store.close();
        RawHistory raw(path, QStringLiteral("check"));
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN"
                                          " ('answers_by_day', 'answers_by_test')")).toInt(), 2);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA foreign_key_check")), QVariant());
    }

    void aDamagedFileIsPutAsideAndANewOneStarted()
    {
        TempHome home;
        const QByteArray garbage = QByteArray("This is not a database, only some words the disk mangled.").repeated(100);
        const QString path = home.write(QStringLiteral("history.sqlite"), garbage);

        HistoryStore store;
        QCOMPARE(store.open(path), HistoryStore::Status::Open);
        QVERIFY(!store.movedAsideTo().isEmpty());
        QCOMPARE(readAll(store.movedAsideTo()), garbage);
        QVERIFY2(store.problem().contains(QStringLiteral("damaged")), qPrintable(store.problem()));
        QVERIFY(store.problem().contains(store.movedAsideTo()));
        QVERIFY(store.recordAnswer(answerAt(Monday, questionOf(1, 1), true)));
        QCOMPARE(store.answers().size(), 1);
    }

    // Files the program cannot use are left exactly as they are, and the learner is told.
    void filesThatCannotBeUsedAreLeftAlone()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        {
            HistoryStore first;
            QCOMPARE(first.open(path), HistoryStore::Status::Open);
            QVERIFY(first.recordAnswer(answerAt(Monday, questionOf(1, 1), true)));
        }

        {
            // Another program holds the write lock.
            RawHistory other(path, QStringLiteral("other"));
            QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            HistoryStore store;
            QCOMPARE(store.open(path), HistoryStore::Status::Locked);
            QVERIFY2(store.problem().contains(QStringLiteral("in use")), qPrintable(store.problem()));
            QVERIFY(!store.recordAnswer(answerAt(Monday, questionOf(1, 2), true)));
            QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        }

        {
            // Written by a newer program.
            RawHistory newer(path, QStringLiteral("newer"));
            QVERIFY(newer.exec(QStringLiteral("PRAGMA user_version = 99")));
        }
        const QByteArray newerBytes = readAll(path);
        {
            HistoryStore store;
            QCOMPARE(store.open(path), HistoryStore::Status::TooNew);
            QVERIFY(store.problem().contains(QStringLiteral("newer version")));
            QVERIFY(store.movedAsideTo().isEmpty());
        }
        QCOMPARE(readAll(path), newerBytes);
        QCOMPARE(QDir(home.path()).entryList(QDir::Files).filter(QStringLiteral("damaged")), QStringList());
    }

    void aFolderThatCannotBeWrittenIsLeftAlone()
    {
        TempHome home;
        QDir(home.path()).mkdir(QStringLiteral("locked"));
        const QString path = home.filePath(QStringLiteral("locked/history.sqlite"));
        QFile::setPermissions(home.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ScopedFilePermissionsApply permissions;
        if (!permissions.applies())
            QSKIP("file permissions cannot be made to count here");
        HistoryStore store;
        QCOMPARE(store.open(path), HistoryStore::Status::Unwritable);
        QVERIFY2(store.problem().contains(QStringLiteral("cannot be saved")), qPrintable(store.problem()));
        QVERIFY(!QFileInfo::exists(path));
    }

    void aReadOnlyReaderSeesAFirstVersionFileWithoutChangingIt()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        {
            RawHistory old(path);
            for (const QString& statement : HistorySchema::migration(0))
                QVERIFY(old.exec(statement));
            QVERIFY(old.exec(QStringLiteral("PRAGMA user_version = 1")));
        }
        const QByteArray before = readAll(path);
        HistoryStore reader;
        QCOMPARE(reader.open(path, HistoryStore::Access::ReadOnly), HistoryStore::Status::Open);
        QCOMPARE(reader.version(), 1);
        QVERIFY(reader.snapshot().tests.isEmpty());
        QVERIFY(reader.answers().isEmpty());
        reader.close();
        QCOMPARE(readAll(path), before);

        HistoryStore missing;
        QVERIFY(missing.open(home.filePath(QStringLiteral("none.sqlite")), HistoryStore::Access::ReadOnly) !=
                HistoryStore::Status::Open);
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("none.sqlite"))));
        QVERIFY(missing.snapshot().cards.isEmpty());
    }

    void aNewerFileInRollbackJournalModeIsNotTouched()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        {
            RawHistory newer(path);
            QVERIFY(newer.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
            QVERIFY(newer.exec(QStringLiteral("CREATE TABLE answers (id INTEGER PRIMARY KEY, future TEXT)")));
            QVERIFY(newer.exec(QStringLiteral("PRAGMA user_version = 99")));
        }
        const QByteArray before = readAll(path);
        for (HistoryStore::Access access : {HistoryStore::Access::ReadWrite, HistoryStore::Access::ReadOnly}) {
            HistoryStore store;
            QCOMPARE(store.open(path, access), HistoryStore::Status::TooNew);
            store.close();
            // Neither turned into a write-ahead log nor counted as changed.
            QCOMPARE(readAll(path), before);
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        }
    }

    void aHistoryInAFolderThatCannotBeWrittenIsStillRead()
    {
        TempHome home;
        QDir(home.path()).mkdir(QStringLiteral("locked"));
        const QString folder = home.filePath(QStringLiteral("locked"));
        const QString path = folder + QStringLiteral("/history.sqlite");
        {
            HistoryStore writer;
            QCOMPARE(writer.open(path), HistoryStore::Status::Open);
            for (int i = 0; i < 34; ++i)
                QVERIFY(writer.recordAnswer(answerAt(Monday.addSecs(i * 60), questionOf(1, i + 1), i >= 20)));
        }
        // The last connection has folded the log back: no -wal or -shm beside the file.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-shm")));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ScopedFilePermissionsApply permissions;
        if (!permissions.applies())
            QSKIP("file permissions cannot be made to count here");
        const QByteArray before = readAll(path);

        HistoryStore writer;
        QCOMPARE(writer.open(path), HistoryStore::Status::Unwritable);
        HistoryStore reader;
        QCOMPARE(reader.open(path, HistoryStore::Access::ReadOnly), HistoryStore::Status::Open);
        QCOMPARE(reader.answers().size(), 34);
        const HistorySnapshot snapshot = reader.snapshot();
        QCOMPARE(snapshot.cards.size(), 34);
        int wrong = 0;
        for (const CardRow& card : snapshot.cards)
            wrong += card.isMistake() ? 1 : 0;
        QCOMPARE(wrong, 20);
        reader.close();
        QCOMPARE(readAll(path), before);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-shm")));
    }

    void aThirdVersionFileLearnsWhichAnswersShowedKnowledge()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        {
            RawHistory old(path);
            for (int version = 0; version < 3; ++version) {
                for (const QString& statement : HistorySchema::migration(version))
                    QVERIFY(old.exec(statement));
            }
            QVERIFY(old.exec(QStringLiteral("PRAGMA user_version = 3")));
            const QString answer = QStringLiteral(
                "INSERT INTO answers (question, bank, quest_no, part, answered_at, day, mode, chosen, right, rating,"
                " seconds) VALUES ('%1', 'testQ1.etf', 1, 1, '%2', '2026-03-02', 'practice', 0, %3, %4, 1)");
            const QString card = QStringLiteral(
                "INSERT INTO cards (question, bank, quest_no, part, state, stability, difficulty, due, last_review,"
                " reps, lapses, first_day, answers, right_answers) VALUES ('%1', 'testQ1.etf', 1, 1, 'review', 1, 5,"
                " '2026-03-05T09:00:00.000Z', '2026-03-02T09:00:00.000Z', 2, 0, '2026-03-02', 2, 2)");
            // a: right, then guessed (kept as Hard then); b: guessed, then right.
            QVERIFY(old.exec(answer.arg(QStringLiteral("a"), QStringLiteral("2026-03-01T09:00:00.000Z")).arg(1).arg(3)));
            QVERIFY(old.exec(answer.arg(QStringLiteral("a"), QStringLiteral("2026-03-02T09:00:00.000Z")).arg(1).arg(2)));
            QVERIFY(old.exec(answer.arg(QStringLiteral("b"), QStringLiteral("2026-03-01T09:00:00.000Z")).arg(1).arg(2)));
            QVERIFY(old.exec(answer.arg(QStringLiteral("b"), QStringLiteral("2026-03-02T09:00:00.000Z")).arg(1).arg(3)));
            QVERIFY(old.exec(card.arg(QStringLiteral("a"))));
            QVERIFY(old.exec(card.arg(QStringLiteral("b"))));
        }
        HistoryStore store;
        QCOMPARE(store.open(path), HistoryStore::Status::Open);
        QCOMPARE(store.version(), HistorySchema::CurrentVersion);
        const HistorySnapshot snapshot = store.snapshot();
        QVERIFY(snapshot.cards.value(QStringLiteral("a")).firstKnown);
        QVERIFY(!snapshot.cards.value(QStringLiteral("a")).lastKnown);
        QVERIFY(!snapshot.cards.value(QStringLiteral("b")).firstKnown);
        QVERIFY(snapshot.cards.value(QStringLiteral("b")).lastKnown);
    }

    void anExportImportedIntoAnEmptyStoreGivesTheSameCards()
    {
        TempHome home;
        HistoryStore source;
        QCOMPARE(source.open(home.filePath(QStringLiteral("a.sqlite"))), HistoryStore::Status::Open);
        QVERIFY(source.recordAnswer(answerAt(Monday, questionOf(1, 1), true)));
        QVERIFY(source.recordAnswer(answerAt(Monday.addDays(1), questionOf(1, 1), false)));
        QVERIFY(source.recordAnswer(answerAt(Monday.addDays(2), questionOf(1, 1), true)));
        AnswerRecord guess = answerAt(Monday.addDays(1), questionOf(2, 5), true);
        guess.rating = AnswerRecord::ratingFor(true, true);
        QVERIFY(source.recordAnswer(guess));
        QVERIFY(source.recordTest(sampleTest(Monday.addDays(3))));
        // A question text a spreadsheet would run: written as text, read back as it was.
        QHash<QString, HistoryExport::QuestionTexts> texts;
        texts.insert(questionOf(1, 1).key, {QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"),
                                            {QStringLiteral("+61"), QStringLiteral("-1"), QStringLiteral("@me")}, 1});
        const QByteArray csv = HistoryExport::answersCsv(source.answers(), texts);
        QVERIFY(csv.startsWith(HistoryExport::CsvHeader + "\r\n"));
        QVERIFY2(csv.contains("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",'+61,'-1\r\n"), csv.constData());
        QVERIFY(!csv.contains(",=") && !csv.contains(",+") && !csv.contains(",@"));
        QCOMPARE(HistoryImport::unneutralised(QStringLiteral("'=1")), QStringLiteral("=1"));

        const HistoryImport::Parsed parsed = HistoryImport::parse(csv);
        QVERIFY2(parsed.problem.isEmpty(), qPrintable(parsed.problem));
        QCOMPARE(parsed.answers.size(), 6);
        HistoryStore copy;
        QCOMPARE(copy.open(home.filePath(QStringLiteral("b.sqlite"))), HistoryStore::Status::Open);
        QCOMPARE(copy.importAnswers(parsed.answers), 6);
        // Brought back twice: nothing is added the second time.
        QCOMPARE(copy.importAnswers(parsed.answers), 0);
        QCOMPARE(copy.answers().size(), 6);
        const HistorySnapshot before = source.snapshot();
        const HistorySnapshot after = copy.snapshot();
        QCOMPARE(after.cards.keys().size(), before.cards.size());
        for (const CardRow& card : before.cards) {
            const CardRow other = after.cards.value(card.question.key);
            QCOMPARE(other.card.stability, card.card.stability);
            QCOMPARE(other.card.difficulty, card.card.difficulty);
            QCOMPARE(other.card.due, card.card.due);
            QCOMPARE(other.card.lastReview, card.card.lastReview);
            QCOMPARE(other.card.reps, card.card.reps);
            QCOMPARE(other.card.lapses, card.card.lapses);
            QCOMPARE(other.wrongAt, card.wrongAt);
            QCOMPARE(other.rightDays, card.rightDays);
            QCOMPARE(other.answers, card.answers);
            QCOMPARE(other.rightAnswers, card.rightAnswers);
            QCOMPARE(other.firstKnown, card.firstKnown);
            QCOMPARE(other.lastKnown, card.lastKnown);
        }
        // An export of an earlier version, without the texts, comes back too.
        QByteArray earlier = HistoryExport::EarlierCsvHeader + "\r\n";
        earlier += "2026-03-02T09:00:00.000Z," + questionOf(3, 2).key.toUtf8() + ",testQ3.etf,2,3,practice,2,yes,3,4.5,\r\n";
        const HistoryImport::Parsed old = HistoryImport::parse(earlier);
        QVERIFY2(old.problem.isEmpty(), qPrintable(old.problem));
        QCOMPARE(copy.importAnswers(old.answers), 1);
    }

    void aFileThatIsNotAnExportIsRefusedAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("csv");
        const QByteArray header = HistoryExport::EarlierCsvHeader + "\r\n";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another table") << QByteArray("name,score\r\nAda,3\r\n");
        QTest::newRow("a field missing") << header + "2026-03-02T09:00:00.000Z,testQ1.etf#1#ab,testQ1.etf,1,1,practice,1,yes,3\r\n";
        QTest::newRow("an option out of range")
            << header + "2026-03-02T09:00:00.000Z,testQ1.etf#1#ab,testQ1.etf,1,1,practice,4,yes,3,1.0,\r\n";
        QTest::newRow("no time") << header + "soon,testQ1.etf#1#ab,testQ1.etf,1,1,practice,1,yes,3,1.0,\r\n";
        QTest::newRow("a good row, then a bad one")
            << header + "2026-03-02T09:00:00.000Z,testQ1.etf#1#ab,testQ1.etf,1,1,practice,1,yes,3,1.0,\r\n"
                        "2026-03-02T09:00:00.000Z,testQ1.etf#1#ab,testQ1.etf,1,1,exam,1,yes,3,1.0,\r\n";
        QTest::newRow("a quote left open") << header + "\"2026-03-02";
    }

    void aFileThatIsNotAnExportIsRefusedAndChangesNothing()
    {
        QFETCH(QByteArray, csv);
        const HistoryImport::Parsed parsed = HistoryImport::parse(csv);
        QVERIFY(parsed.problem.startsWith(QStringLiteral("This file is not an export of Tarvelo2 answers")));
        QVERIFY(parsed.answers.isEmpty());
    }

    void theRecorderWritesBehindTheCaller()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        {
            HistoryRecorder recorder(path);
            for (int i = 0; i < 40; ++i)
                recorder.record(answerAt(Monday.addSecs(i * 30), questionOf(1 + i % 3, i), i % 4 != 0));
            recorder.record(sampleTest(Monday.addSecs(3600)));
            recorder.waitUntilWritten();
            QCOMPARE(recorder.writtenCount(), 41);
            QVERIFY(recorder.isRecording());
            QVERIFY(recorder.takeProblem().isEmpty());

            HistoryStore reader;
            QCOMPARE(reader.open(path, HistoryStore::Access::ReadOnly), HistoryStore::Status::Open);
            QCOMPARE(reader.answers().size(), 42);
            // Queued on and written after the reader looked.
            recorder.record(answerAt(Monday.addDays(1), questionOf(2, 2), true));
        }
        HistoryStore store;
        QCOMPARE(store.open(path), HistoryStore::Status::Open);
        QCOMPARE(store.answers().size(), 43);
    }

    // A record that breaks the rules of the tables is dropped on its own; the history goes on.
    void aMalformedRecordIsDroppedAlone()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        HistoryRecorder recorder(path);
        QSignalSpy problems(&recorder, &HistoryRecorder::problemArose);
        recorder.record(answerAt(Monday, questionOf(1, 1), true, QStringLiteral("practice"), 7));
        TestRecord impossible = sampleTest(Monday);
        impossible.score = 30;
        recorder.record(impossible);
        recorder.record(answerAt(Monday.addSecs(60), questionOf(1, 2), true));
        recorder.waitUntilWritten();
        QVERIFY(recorder.isRecording());
        QCOMPARE(recorder.writtenCount(), 1);
        QVERIFY(recorder.takeProblem().isEmpty());
        QCOMPARE(problems.size(), 0);

        HistoryStore reader;
        reader.open(path, HistoryStore::Access::ReadOnly);
        QCOMPARE(reader.answers().size(), 1);
        // The failed test left nothing behind, not even its questions.
        QVERIFY(reader.snapshot().tests.isEmpty());
        QCOMPARE(reader.snapshot().cards.size(), 1);
    }

    void theRecorderGivesUpOnceAndSaysSoOnce()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        { HistoryStore create; QCOMPARE(create.open(path), HistoryStore::Status::Open); }
        RawHistory other(path, QStringLiteral("holder"));
        QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        HistoryRecorder recorder(path);
        QSignalSpy problems(&recorder, &HistoryRecorder::problemArose);
        recorder.record(answerAt(Monday, questionOf(1, 1), true));
        recorder.waitUntilWritten();
        QVERIFY(!recorder.isRecording());
        recorder.record(answerAt(Monday, questionOf(1, 2), true));
        recorder.waitUntilWritten();
        QCOMPARE(recorder.writtenCount(), 0);
        QTRY_COMPARE(problems.size(), 1);
        QVERIFY(problems[0][0].toString().contains(QStringLiteral("in use")));
        QCOMPARE(recorder.takeProblem(), problems[0][0].toString());
        QVERIFY(recorder.takeProblem().isEmpty());
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
    }

    // A writer killed at any moment leaves a sound file holding every answer it had
    // confirmed, and at most the one it was in the middle of besides.
    void aKilledWriterLosesAtMostTheAnswerBeingWritten()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("history.sqlite"));
        for (int round = 0; round < 3; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(TARVELO_HISTORY_WRITER), {path, QString::number(round)});
            QVERIFY(writer.waitForStarted());
            int confirmed = 0;
            const int killAfter = 20 + round * 37;
            QByteArray pending;
            while (confirmed < killAfter && writer.waitForReadyRead(60000)) {
                pending += writer.readAllStandardOutput();
                confirmed = int(pending.count('\n'));
            }
            writer.kill();
            QVERIFY(writer.waitForFinished());
            pending += writer.readAllStandardOutput();
            confirmed = int(pending.count('\n'));
            QVERIFY(confirmed >= killAfter);

            RawHistory raw(path, QStringLiteral("after-kill-%1").arg(round));
            QCOMPARE(raw.value(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
            const int kept = raw.value(QStringLiteral("SELECT COUNT(*) FROM answers WHERE mode = 'review' AND seconds = %1").arg(round)).toInt();
            QVERIFY2(kept >= confirmed && kept <= confirmed + 1,
                     qPrintable(QStringLiteral("confirmed %1, kept %2").arg(confirmed).arg(kept)));
            // Each answer and its card change were one transaction.
            QCOMPARE(raw.value(QStringLiteral("SELECT SUM(answers) FROM cards")).toInt(),
                     raw.value(QStringLiteral("SELECT COUNT(*) FROM answers")).toInt());
        }
    }
};

TARVELO_CORE_TEST_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
