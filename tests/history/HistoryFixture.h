#pragma once

#include "history/AnswerRecord.h"
#include "history/HistoryStore.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

namespace testsupport {

/// Answers at fixed moments, for tests of the history that step through days.
inline AnswerRecord answerAt(const QDateTime& time, const QuestionKey& question, bool right,
                             const QString& mode = QStringLiteral("practice"), std::optional<int> chosen = 0)
{
    AnswerRecord answer;
    answer.question = question;
    answer.time = time;
    answer.mode = mode;
    answer.chosen = chosen;
    answer.right = right;
    answer.rating = AnswerRecord::ratingFor(right);
    answer.seconds = 4.5;
    return answer;
}

inline QuestionKey questionOf(int part, int questNo)
{
    return QuestionKey::make(QuestionKey::bankOfPart(part), questNo, part,
                             QStringLiteral("Question %1 of Part %2?").arg(questNo).arg(part));
}

/// A connection of the test's own to a history file, to look at it or prepare it the way
/// an older program or another program would have left it.
class RawHistory {
public:
    explicit RawHistory(const QString& path, const QString& name = QStringLiteral("raw"))
        : m_name(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawHistory()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString& statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(statement);
    }
    QVariant value(const QString& statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(statement) || !query.next())
            return {};
        return query.value(0);
    }

private:
    QString m_name;
};

} // namespace testsupport
