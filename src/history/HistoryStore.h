#pragma once

#include "history/HistorySnapshot.h"
#include "history/StoredAnswer.h"

#include <QList>
#include <functional>
#include <QString>

struct AnswerRecord;
struct TestRecord;
class QSqlQuery;

/// One connection to the history file (SQLite). A store is used on the thread that
/// opened it only; the recorder keeps one on its own thread for writing, and windows
/// open a read-only one to work out the lists.
///
/// A file that is not a database, or fails its check, is moved aside and a new one is
/// started. A file that another program holds, that cannot be written, or that a newer
/// version of the program wrote is left exactly as it is. Either way `problem()` holds
/// one plain sentence for the learner.
class HistoryStore {
public:
    enum class Access { ReadWrite, ReadOnly };
    enum class Status { Closed, Open, Locked, Unwritable, TooNew, Failed };

    HistoryStore();
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    /// Opens (and for writing creates or brings up to date) the file at `path`.
    Status open(const QString& path, Access access = Access::ReadWrite);
    void close();
    Status status() const { return m_status; }
    bool isOpen() const { return m_status == Status::Open; }
    /// The sentence to show the learner once, or empty.
    QString problem() const { return m_problem; }
    /// Where a damaged file was moved to, or empty.
    QString movedAsideTo() const { return m_movedAsideTo; }
    /// The schema version of the open file.
    int version() const { return m_version; }
    /// Why the last call failed, for logs.
    QString lastError() const { return m_lastError; }
    /// The last call failed because the record itself broke a rule of the tables (an
    /// option out of range, a score above the total): the file is fine.
    bool lastFailureWasTheRecord() const;

    /// Each writes in one transaction: after a crash the answer is either all there
    /// (with its effect on the schedule) or not there at all.
    bool recordAnswer(const AnswerRecord& answer);
    bool recordTest(const TestRecord& test);
    /// Many answers in one transaction, all or none: for bringing in answers kept elsewhere.
    bool recordAnswers(const QList<AnswerRecord>& answers);
    /// Brings back answers exported earlier, in one transaction, all or none: an answer
    /// already kept (same question, time, mode, choice and result) is not added again, and
    /// every card is then worked out afresh from all the answers, in time order. Returns
    /// how many were added, or -1 when the write failed.
    int importAnswers(const QList<AnswerRecord>& answers);

    /// The study lists need only part of each card (its key, due date, first day and
    /// mistake fields); the progress numbers need the whole cards, the days and the tests.
    /// "Today's Review" alone needs no mistake fields (ReviewOnly leaves them empty).
    enum class Content { Everything, CardsOnly, ReviewOnly };
    HistorySnapshot snapshot(Content content = Content::Everything);
    QList<StoredAnswer> answers();

    /// What one more answer does to a question's card (a row with no answers is new).
    static void addAnswerTo(CardRow& row, const AnswerRecord& answer);

    /// Formats a time as stored: ISO-8601 in UTC with milliseconds.
    static QString storedTime(const QDateTime& time);
    static QDateTime timeFromStored(const QString& text);

private:
    bool failed(const QSqlQuery& query, const QString& what);
    bool prepare(QSqlQuery& query, const QString& statement);
    bool exec(QSqlQuery& query, const QString& what);
    bool exec(QSqlQuery& query, const QString& statement, const QString& what);
    bool exec(const QString& statement);
    bool configure(Access access);
    bool migrate();
    bool insertAnswer(const AnswerRecord& answer, qint64 testId);
    bool updateCard(const AnswerRecord& answer);
    bool writeCard(const CardRow& row);
    bool rebuildCards();
    bool inTransaction(const std::function<bool()>& work);
    Status fail(Status status, const QString& problem);
    Status classify(int sqliteCode) const;
    bool moveAside();

    QString m_connection;
    QString m_path;
    Status m_status = Status::Closed;
    QString m_problem;
    QString m_movedAsideTo;
    QString m_lastError;
    int m_lastCode = 0;
    int m_version = 0;
};
