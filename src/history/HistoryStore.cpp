#include "history/HistoryStore.h"

#include "history/AnswerRecord.h"
#include "history/FsrsScheduler.h"
#include "history/HistorySchema.h"
#include "history/TestRecord.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

namespace {

// SQLite's primary result codes that decide what happens to a file that will not open.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteIoError = 10;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteConstraint = 19;
constexpr int SqliteNotADatabase = 26;

// Long enough to ride out a reader that is just finishing, short enough that a file held
// by another program is given up on quickly (this wait is on the writer's own thread).
constexpr int BusyTimeoutMs = 1500;

QString nextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("tarvelo-history-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString dayText(const QDate& day)
{
    return day.toString(Qt::ISODate);
}

// Days are always written as yyyy-MM-dd; read by hand because every card has two.
QDate dayFromText(const QVariant& value)
{
    if (value.isNull())
        return QDate();
    const QString text = value.toString();
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return QDate::fromString(text, Qt::ISODate);
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        const int digit = text.at(i).unicode() - u'0';
        if (digit < 0 || digit > 9)
            return QDate();
        parts[part] = parts[part] * 10 + digit;
    }
    return QDate(parts[0], parts[1], parts[2]);
}

const QString LeftAlone = QStringLiteral(", so the answers of this session will not be kept.");

} // namespace

HistoryStore::HistoryStore() : m_connection(nextConnectionName()) {}

HistoryStore::~HistoryStore()
{
    close();
}

QString HistoryStore::storedTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// The lists read every card's times, so the one form the store writes,
// "yyyy-MM-ddTHH:mm:ss.zzzZ", is read by hand; anything else goes to the general parser.
QDateTime HistoryStore::timeFromStored(const QString& text)
{
    static constexpr int Digits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22};
    const auto digit = [&text](int i) { return text.at(i).unicode() - u'0'; };
    bool plain = text.size() == 24 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u'T' &&
                 text.at(13) == u':' && text.at(16) == u':' && text.at(19) == u'.' && text.at(23) == u'Z';
    for (int i : Digits) {
        if (!plain)
            break;
        plain = digit(i) >= 0 && digit(i) <= 9;
    }
    if (plain) {
        const auto number = [&digit](int from, int count) {
            int value = 0;
            for (int i = from; i < from + count; ++i)
                value = value * 10 + digit(i);
            return value;
        };
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2), ms = number(20, 3);
        if (date.isValid() && hour < 24 && minute < 60 && second < 60) {
            const qint64 days = date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
            return QDateTime::fromMSecsSinceEpoch(((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + ms, Qt::UTC);
        }
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

void HistoryStore::close()
{
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    if (m_status == Status::Open)
        m_status = Status::Closed;
}

bool HistoryStore::failed(const QSqlQuery& query, const QString& what)
{
    const QSqlError error = query.lastError();
    m_lastCode = error.nativeErrorCode().toInt() & 0xff;
    m_lastError = what + QStringLiteral(": ") + error.text();
    return false;
}

bool HistoryStore::prepare(QSqlQuery& query, const QString& statement)
{
    return query.prepare(statement) || failed(query, statement.left(40));
}

bool HistoryStore::exec(QSqlQuery& query, const QString& what)
{
    return query.exec() || failed(query, what);
}

bool HistoryStore::exec(QSqlQuery& query, const QString& statement, const QString& what)
{
    return query.exec(statement) || failed(query, what);
}

bool HistoryStore::exec(const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return exec(query, statement, statement.left(40));
}

HistoryStore::Status HistoryStore::fail(Status status, const QString& problem)
{
    close();
    m_status = status;
    m_problem = problem;
    return status;
}

HistoryStore::Status HistoryStore::classify(int code) const
{
    switch (code) {
    case SqliteBusy:
    case SqliteLocked: return Status::Locked;
    case SqliteReadOnly:
    case SqliteCantOpen:
    case SqliteIoError:
    case SqliteFull: return Status::Unwritable;
    default: return Status::Failed;
    }
}

bool HistoryStore::configure(Access access)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // The version first: a file a newer version wrote is left exactly as it is, so
    // nothing that could change it (the journal mode above all) may run before.
    if (!exec(query, QStringLiteral("PRAGMA user_version"), QStringLiteral("version")) || !query.next())
        return false;
    m_version = query.value(0).toInt();
    query.finish();
    if (m_version > HistorySchema::CurrentVersion)
        return true;
    if (access == Access::ReadWrite) {
        // WAL: the writer's commit is one append to the log, readers are never blocked,
        // and a killed process leaves every committed transaction intact.
        if (!exec(query, QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("journal mode")))
            return false;
        if (!query.next() || query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            m_lastError = QStringLiteral("the file cannot use a write-ahead log");
            m_lastCode = SqliteCantOpen;
            return false;
        }
        query.finish();
        // FULL: each answer's commit is flushed to the disk before the next is taken, so
        // not even a power cut takes back an answer already written. The flush happens on
        // the writer's thread, where nobody waits for it.
        if (!exec(QStringLiteral("PRAGMA synchronous = FULL")))
            return false;
    }
    if (!exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        return false;
    if (access == Access::ReadWrite) {
        if (!exec(query, QStringLiteral("PRAGMA quick_check"), QStringLiteral("check")))
            return false;
        if (!query.next() || query.value(0).toString() != QLatin1String("ok")) {
            m_lastError = QStringLiteral("the file failed its check");
            m_lastCode = SqliteCorrupt;
            return false;
        }
    }
    return true;
}

bool HistoryStore::migrate()
{
    // Taking the write lock once up front tells a file held by another program apart
    // from one that is merely up to date.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    for (int version = m_version; version < HistorySchema::CurrentVersion; ++version) {
        for (const QString& statement : HistorySchema::migration(version)) {
            if (!exec(statement)) {
                exec(QStringLiteral("ROLLBACK"));
                return false;
            }
        }
        if (!exec(QStringLiteral("PRAGMA user_version = %1").arg(version + 1))) {
            exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!exec(QStringLiteral("COMMIT"))) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    m_version = HistorySchema::CurrentVersion;
    return true;
}

bool HistoryStore::moveAside()
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = m_path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_path, target))
        return false;
    // The log and index files belong to the damaged file; keep them beside it.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(m_path + suffix))
            QFile::rename(m_path + suffix, target + suffix);
    }
    m_movedAsideTo = target;
    return true;
}

HistoryStore::Status HistoryStore::open(const QString& path, Access access)
{
    close();
    m_path = path;
    m_problem.clear();
    m_movedAsideTo.clear();
    m_version = 0;

    if (access == Access::ReadOnly && !QFileInfo(path).isFile())
        return fail(Status::Failed, QString());
    if (access == Access::ReadWrite && !QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(Status::Unwritable,
                    QStringLiteral("Your study history cannot be saved in \"%1\"").arg(QDir::toNativeSeparators(path)) +
                        LeftAlone);

    for (int attempt = 0; attempt < 2; ++attempt) {
        bool tooNew = false;
        // A write-ahead-log file in a folder that cannot be written cannot get the index
        // file a reader needs; read the second time as a file nobody changes meanwhile.
        const bool immutable = access == Access::ReadOnly && attempt > 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
            if (access == Access::ReadOnly)
                options += QStringLiteral(";QSQLITE_OPEN_READONLY");
            if (immutable) {
                QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
                uri.setQuery(QStringLiteral("immutable=1"));
                db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
                options += QStringLiteral(";QSQLITE_OPEN_URI");
            } else {
                db.setDatabaseName(path);
            }
            db.setConnectOptions(options);
            if (!db.open()) {
                m_lastError = db.lastError().text();
                m_lastCode = db.lastError().nativeErrorCode().toInt() & 0xff;
            } else if (configure(access)) {
                if (m_version > HistorySchema::CurrentVersion) {
                    tooNew = true;
                } else if (access == Access::ReadOnly || migrate()) {
                    m_status = Status::Open;
                    m_lastError.clear();
                    return m_status;
                }
            }
        }
        if (tooNew)
            return fail(Status::TooNew, QStringLiteral("Your study history was saved by a newer version of Tarvelo2") + LeftAlone);
        const bool damaged = m_lastCode == SqliteNotADatabase || m_lastCode == SqliteCorrupt;
        if (access == Access::ReadOnly) {
            if (damaged || attempt > 0 || classify(m_lastCode) != Status::Unwritable)
                break;
            close();
            continue;
        }
        if (!damaged || attempt > 0)
            break;
        close();
        if (!moveAside())
            return fail(Status::Unwritable,
                        QStringLiteral("Your study history is damaged and cannot be put aside") + LeftAlone);
        m_problem = QStringLiteral("Your study history was damaged. It has been kept as \"%1\" and a new history has been started.")
                        .arg(QDir::toNativeSeparators(m_movedAsideTo));
    }

    const Status status = classify(m_lastCode);
    const QString where = QDir::toNativeSeparators(path);
    switch (status) {
    case Status::Locked:
        return fail(status, QStringLiteral("Your study history is in use by another program") + LeftAlone);
    case Status::Unwritable:
        return fail(status, QStringLiteral("Your study history cannot be saved in \"%1\"").arg(where) + LeftAlone);
    default:
        return fail(Status::Failed, QStringLiteral("Your study history in \"%1\" cannot be opened").arg(where) + LeftAlone);
    }
}

bool HistoryStore::inTransaction(const std::function<bool()>& work)
{
    if (!isOpen()) {
        m_lastError = QStringLiteral("the history is not open");
        return false;
    }
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (work() && exec(QStringLiteral("COMMIT")))
        return true;
    const QString error = m_lastError;
    const int code = m_lastCode;
    exec(QStringLiteral("ROLLBACK"));
    m_lastError = error;
    m_lastCode = code;
    return false;
}

bool HistoryStore::insertAnswer(const AnswerRecord& answer, qint64 testId)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!prepare(query, QStringLiteral("INSERT INTO answers (question, bank, quest_no, part, answered_at, day, mode, chosen,"
                                 " right, rating, seconds, test_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    query.addBindValue(answer.question.key);
    query.addBindValue(answer.question.bank);
    query.addBindValue(answer.question.questNo);
    query.addBindValue(answer.question.part);
    query.addBindValue(storedTime(answer.time));
    query.addBindValue(dayText(answer.time.date()));
    query.addBindValue(answer.mode);
    query.addBindValue(answer.chosen ? QVariant(*answer.chosen) : QVariant());
    query.addBindValue(answer.right ? 1 : 0);
    query.addBindValue(int(answer.rating));
    query.addBindValue(std::max(0.0, answer.seconds));
    query.addBindValue(testId > 0 ? QVariant(testId) : QVariant());
    return exec(query, QStringLiteral("insert answer"));
}

bool HistoryStore::updateCard(const AnswerRecord& answer)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery read(db);
    if (!prepare(read, QStringLiteral("SELECT state, stability, difficulty, due, last_review, reps, lapses, first_day, wrong_at,"
                                " right_days, last_right_day, answers, right_answers, first_known FROM cards WHERE question = ?")))
        return false;
    read.addBindValue(answer.question.key);
    if (!exec(read, QStringLiteral("read card")))
        return false;

    CardRow row;
    row.question = answer.question;
    if (read.next()) {
        row.card.state = read.value(0).toString() == QLatin1String("review") ? FsrsCard::State::Review : FsrsCard::State::New;
        row.card.stability = read.value(1).toDouble();
        row.card.difficulty = read.value(2).toDouble();
        row.card.due = timeFromStored(read.value(3).toString());
        row.card.lastReview = timeFromStored(read.value(4).toString());
        row.card.reps = read.value(5).toInt();
        row.card.lapses = read.value(6).toInt();
        row.firstDay = dayFromText(read.value(7));
        row.wrongAt = read.value(8).isNull() ? QDateTime() : timeFromStored(read.value(8).toString());
        row.rightDays = read.value(9).toInt();
        row.lastRightDay = dayFromText(read.value(10));
        row.answers = read.value(11).toInt();
        row.rightAnswers = read.value(12).toInt();
        row.firstKnown = read.value(13).toInt() != 0;
    }
    read.finish();
    addAnswerTo(row, answer);
    return writeCard(row);
}

void HistoryStore::addAnswerTo(CardRow& row, const AnswerRecord& answer)
{
    static const FsrsScheduler scheduler;
    const bool known = CardRow::isKnown(answer.right, int(answer.rating));
    if (row.answers == 0) {
        row.firstDay = answer.time.date();
        row.firstKnown = known;
    }
    row.lastKnown = known;
    row.card = scheduler.review(row.card, answer.time, answer.rating);
    ++row.answers;
    const QDate day = answer.time.date();
    if (answer.right) {
        ++row.rightAnswers;
        if (row.wrongAt.isValid() && row.lastRightDay != day) {
            ++row.rightDays;
            row.lastRightDay = day;
        }
    } else {
        row.wrongAt = answer.time;
        row.rightDays = 0;
        row.lastRightDay = QDate();
    }
}

bool HistoryStore::writeCard(const CardRow& row)
{
    QSqlQuery write(QSqlDatabase::database(m_connection, false));
    if (!prepare(write, QStringLiteral("INSERT OR REPLACE INTO cards (question, bank, quest_no, part, state, stability, difficulty,"
                                 " due, last_review, reps, lapses, first_day, wrong_at, right_days, last_right_day, answers,"
                                 " right_answers, first_known, last_known)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    write.addBindValue(row.question.key);
    write.addBindValue(row.question.bank);
    write.addBindValue(row.question.questNo);
    write.addBindValue(row.question.part);
    write.addBindValue(QStringLiteral("review"));
    write.addBindValue(row.card.stability);
    write.addBindValue(row.card.difficulty);
    write.addBindValue(storedTime(row.card.due));
    write.addBindValue(storedTime(row.card.lastReview));
    write.addBindValue(row.card.reps);
    write.addBindValue(row.card.lapses);
    write.addBindValue(dayText(row.firstDay));
    write.addBindValue(row.wrongAt.isValid() ? QVariant(storedTime(row.wrongAt)) : QVariant());
    write.addBindValue(row.rightDays);
    write.addBindValue(row.lastRightDay.isValid() ? QVariant(dayText(row.lastRightDay)) : QVariant());
    write.addBindValue(row.answers);
    write.addBindValue(row.rightAnswers);
    write.addBindValue(row.firstKnown ? 1 : 0);
    write.addBindValue(row.lastKnown ? 1 : 0);
    return exec(write, QStringLiteral("write card"));
}

bool HistoryStore::recordAnswer(const AnswerRecord& answer)
{
    return inTransaction([&] { return insertAnswer(answer, 0) && updateCard(answer); });
}

bool HistoryStore::recordAnswers(const QList<AnswerRecord>& answers)
{
    return inTransaction([&] {
        for (const AnswerRecord& answer : answers) {
            if (!insertAnswer(answer, 0) || !updateCard(answer))
                return false;
        }
        return true;
    });
}

int HistoryStore::importAnswers(const QList<AnswerRecord>& answers)
{
    int added = 0;
    const bool done = inTransaction([&] {
        QSqlQuery present(QSqlDatabase::database(m_connection, false));
        if (!prepare(present, QStringLiteral("SELECT 1 FROM answers WHERE question = ? AND answered_at = ? AND mode = ?"
                                            " AND chosen IS ? AND right = ? LIMIT 1")))
            return false;
        for (const AnswerRecord& answer : answers) {
            present.addBindValue(answer.question.key);
            present.addBindValue(storedTime(answer.time));
            present.addBindValue(answer.mode);
            present.addBindValue(answer.chosen ? QVariant(*answer.chosen) : QVariant());
            present.addBindValue(answer.right ? 1 : 0);
            if (!exec(present, QStringLiteral("look for answer")))
                return false;
            const bool already = present.next();
            present.finish();
            if (already)
                continue;
            if (!insertAnswer(answer, 0))
                return false;
            ++added;
        }
        return rebuildCards();
    });
    return done ? added : -1;
}

bool HistoryStore::rebuildCards()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!exec(query, QStringLiteral("SELECT question, bank, quest_no, part, answered_at, mode, chosen, right, rating"
                                    " FROM answers ORDER BY answered_at, id"),
              QStringLiteral("read answers")))
        return false;
    QHash<QString, CardRow> cards;
    QStringList order;
    while (query.next()) {
        AnswerRecord answer;
        answer.question.key = query.value(0).toString();
        answer.question.bank = query.value(1).toString();
        answer.question.questNo = query.value(2).toInt();
        answer.question.part = query.value(3).toInt();
        // The learner's days are local days, as each answer was given.
        answer.time = timeFromStored(query.value(4).toString()).toLocalTime();
        answer.mode = query.value(5).toString();
        if (!query.value(6).isNull())
            answer.chosen = query.value(6).toInt();
        answer.right = query.value(7).toInt() != 0;
        answer.rating = FsrsRating(query.value(8).toInt());
        auto card = cards.find(answer.question.key);
        if (card == cards.end()) {
            order.append(answer.question.key);
            card = cards.insert(answer.question.key, CardRow{});
            card->question = answer.question;
        }
        addAnswerTo(*card, answer);
    }
    query.finish();
    if (!exec(QStringLiteral("DELETE FROM cards")))
        return false;
    for (const QString& key : order) {
        if (!writeCard(cards.value(key)))
            return false;
    }
    return true;
}

bool HistoryStore::recordTest(const TestRecord& test)
{
    return inTransaction([&] {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!prepare(query, QStringLiteral(
                "INSERT INTO tests (finished_at, rules, score, total, verdict, seconds) VALUES (?, ?, ?, ?, ?, ?)")))
            return false;
        query.addBindValue(storedTime(test.finished));
        query.addBindValue(test.rules);
        query.addBindValue(test.score);
        query.addBindValue(test.total);
        query.addBindValue(test.verdict);
        query.addBindValue(std::max(0, test.seconds));
        if (!exec(query, QStringLiteral("insert test")))
            return false;
        const qint64 testId = query.lastInsertId().toLongLong();
        for (const AnswerRecord& answer : test.answers) {
            if (!insertAnswer(answer, testId) || !updateCard(answer))
                return false;
        }
        return true;
    });
}

bool HistoryStore::lastFailureWasTheRecord() const
{
    return m_lastCode == SqliteConstraint;
}

HistorySnapshot HistoryStore::snapshot(Content content)
{
    HistorySnapshot snapshot;
    if (!isOpen())
        return snapshot;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (exec(query, QStringLiteral("SELECT COUNT(*) FROM cards"), QStringLiteral("count cards")) && query.next())
        snapshot.cards.reserve(query.value(0).toInt());
    // The lists need only when each question is due and how its mistakes stand; reading
    // fewer columns is most of their cost.
    const bool reviewOnly = content == Content::ReviewOnly;
    const bool listsOnly = content == Content::CardsOnly || reviewOnly;
    const QString columns = reviewOnly ? QStringLiteral("question, due, first_day")
        : listsOnly
        ? QStringLiteral("question, due, first_day, wrong_at, right_days")
        : QStringLiteral("question, due, first_day, wrong_at, right_days, part, last_review, bank, quest_no, stability,"
                         " difficulty, reps, lapses, last_right_day, answers, right_answers, %1")
              // Before version 4 only a wrong last answer can be told from the card.
              .arg(m_version >= 4 ? QStringLiteral("first_known, last_known")
                                  : QStringLiteral("1, wrong_at IS NULL OR wrong_at <> last_review"));
    if (prepare(query, QStringLiteral("SELECT %1 FROM cards").arg(columns)) && exec(query, QStringLiteral("read cards"))) {
        while (query.next()) {
            CardRow row;
            row.question.key = query.value(0).toString();
            row.card.state = FsrsCard::State::Review;
            row.card.due = timeFromStored(query.value(1).toString());
            row.firstDay = dayFromText(query.value(2));
            if (!reviewOnly) {
                row.wrongAt = query.value(3).isNull() ? QDateTime() : timeFromStored(query.value(3).toString());
                row.rightDays = query.value(4).toInt();
            }
            if (!listsOnly) {
                row.question.part = query.value(5).toInt();
                row.card.lastReview = timeFromStored(query.value(6).toString());
                row.question.bank = query.value(7).toString();
                row.question.questNo = query.value(8).toInt();
                row.card.stability = query.value(9).toDouble();
                row.card.difficulty = query.value(10).toDouble();
                row.card.reps = query.value(11).toInt();
                row.card.lapses = query.value(12).toInt();
                row.lastRightDay = dayFromText(query.value(13));
                row.answers = query.value(14).toInt();
                row.rightAnswers = query.value(15).toInt();
                row.firstKnown = query.value(16).toInt() != 0;
                row.lastKnown = query.value(17).toInt() != 0;
            }
            QString key = row.question.key;
            snapshot.cards.emplace(std::move(key), std::move(row));
        }
    }
    if (listsOnly)
        return snapshot;
    if (prepare(query, QStringLiteral("SELECT day, COUNT(*), SUM(right) FROM answers GROUP BY day ORDER BY day"))
        && exec(query, QStringLiteral("read days"))) {
        while (query.next())
            snapshot.days.append({dayFromText(query.value(0)), query.value(1).toInt(), query.value(2).toInt()});
    }
    if (m_version >= 2) {
        if (prepare(query, QStringLiteral(
                "SELECT id, finished_at, rules, score, total, verdict, seconds FROM tests ORDER BY finished_at, id"))
            && exec(query, QStringLiteral("read tests"))) {
            while (query.next())
                snapshot.tests.append({query.value(0).toLongLong(), timeFromStored(query.value(1).toString()),
                                       query.value(2).toString(), query.value(3).toInt(), query.value(4).toInt(),
                                       query.value(5).toString(), query.value(6).toInt()});
        }
    }
    return snapshot;
}

QList<StoredAnswer> HistoryStore::answers()
{
    QList<StoredAnswer> answers;
    if (!isOpen())
        return answers;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!prepare(query, QStringLiteral("SELECT id, question, bank, quest_no, part, answered_at, mode, chosen, right, rating, seconds, %1"
                                 " FROM answers ORDER BY id")
                      .arg(m_version >= 2 ? QStringLiteral("test_id") : QStringLiteral("NULL")))
        || !exec(query, QStringLiteral("read answers")))
        return answers;
    while (query.next()) {
        StoredAnswer answer;
        answer.id = query.value(0).toLongLong();
        answer.question = query.value(1).toString();
        answer.bank = query.value(2).toString();
        answer.questNo = query.value(3).toInt();
        answer.part = query.value(4).toInt();
        answer.time = timeFromStored(query.value(5).toString());
        answer.mode = query.value(6).toString();
        if (!query.value(7).isNull())
            answer.chosen = query.value(7).toInt();
        answer.right = query.value(8).toInt() != 0;
        answer.rating = query.value(9).toInt();
        answer.seconds = query.value(10).toDouble();
        answer.testId = query.value(11).isNull() ? 0 : query.value(11).toLongLong();
        answers.append(answer);
    }
    return answers;
}
