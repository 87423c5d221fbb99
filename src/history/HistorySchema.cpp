#include "history/HistorySchema.h"

QStringList HistorySchema::migration(int fromVersion)
{
    switch (fromVersion) {
    case 0:
        return {
            // Every deliberate answer, never changed afterwards. Times are UTC; `day` is the
            // learner's own calendar date, which the study lists count in.
            QStringLiteral("CREATE TABLE answers ("
                           " id INTEGER PRIMARY KEY,"
                           " question TEXT NOT NULL,"
                           " bank TEXT NOT NULL,"
                           " quest_no INTEGER NOT NULL,"
                           " part INTEGER NOT NULL CHECK (part BETWEEN 1 AND 4),"
                           " answered_at TEXT NOT NULL,"
                           " day TEXT NOT NULL,"
                           " mode TEXT NOT NULL CHECK (mode IN ('practice', 'test', 'review')),"
                           " chosen INTEGER CHECK (chosen BETWEEN 0 AND 2),"
                           " right INTEGER NOT NULL CHECK (right IN (0, 1)),"
                           " rating INTEGER NOT NULL CHECK (rating BETWEEN 1 AND 4),"
                           " seconds REAL NOT NULL CHECK (seconds >= 0))"),
            // What the answers add up to per question, kept up to date in the same
            // transaction as each answer so the study lists need not replay them.
            QStringLiteral("CREATE TABLE cards ("
                           " question TEXT PRIMARY KEY,"
                           " bank TEXT NOT NULL,"
                           " quest_no INTEGER NOT NULL,"
                           " part INTEGER NOT NULL,"
                           " state TEXT NOT NULL CHECK (state IN ('new', 'review')),"
                           " stability REAL NOT NULL,"
                           " difficulty REAL NOT NULL,"
                           " due TEXT NOT NULL,"
                           " last_review TEXT NOT NULL,"
                           " reps INTEGER NOT NULL,"
                           " lapses INTEGER NOT NULL,"
                           " first_day TEXT NOT NULL,"
                           " wrong_at TEXT,"
                           " right_days INTEGER NOT NULL DEFAULT 0,"
                           " last_right_day TEXT,"
                           " answers INTEGER NOT NULL,"
                           " right_answers INTEGER NOT NULL)"),
        };
    case 1:
        return {
            // Finished sample tests, and the link from each test question's answer to its test.
            QStringLiteral("CREATE TABLE tests ("
                           " id INTEGER PRIMARY KEY,"
                           " finished_at TEXT NOT NULL,"
                           " rules TEXT NOT NULL,"
                           " score INTEGER NOT NULL CHECK (score >= 0),"
                           " total INTEGER NOT NULL CHECK (total >= score),"
                           " verdict TEXT NOT NULL,"
                           " seconds INTEGER NOT NULL CHECK (seconds >= 0))"),
            QStringLiteral("ALTER TABLE answers ADD COLUMN test_id INTEGER REFERENCES tests(id) ON DELETE CASCADE"),
            // Covers the weekly accuracy, which then never reads the answers themselves.
            QStringLiteral("CREATE INDEX answers_by_day ON answers(day, right)"),
            QStringLiteral("CREATE INDEX answers_by_test ON answers(test_id)"),
        };
    case 2:
        return {
            // The Australian values bank is Part 5: SQLite cannot change a column's check,
            // so the answers move to a table that allows it, every row and id kept.
            QStringLiteral("CREATE TABLE answers_v3 ("
                           " id INTEGER PRIMARY KEY,"
                           " question TEXT NOT NULL,"
                           " bank TEXT NOT NULL,"
                           " quest_no INTEGER NOT NULL,"
                           " part INTEGER NOT NULL CHECK (part BETWEEN 1 AND 5),"
                           " answered_at TEXT NOT NULL,"
                           " day TEXT NOT NULL,"
                           " mode TEXT NOT NULL CHECK (mode IN ('practice', 'test', 'review')),"
                           " chosen INTEGER CHECK (chosen BETWEEN 0 AND 2),"
                           " right INTEGER NOT NULL CHECK (right IN (0, 1)),"
                           " rating INTEGER NOT NULL CHECK (rating BETWEEN 1 AND 4),"
                           " seconds REAL NOT NULL CHECK (seconds >= 0),"
                           " test_id INTEGER REFERENCES tests(id) ON DELETE CASCADE)"),
            QStringLiteral("INSERT INTO answers_v3 (id, question, bank, quest_no, part, answered_at, day, mode, chosen,"
                           " right, rating, seconds, test_id)"
                           " SELECT id, question, bank, quest_no, part, answered_at, day, mode, chosen, right, rating,"
                           " seconds, test_id FROM answers"),
            QStringLiteral("DROP TABLE answers"),
            QStringLiteral("ALTER TABLE answers_v3 RENAME TO answers"),
            QStringLiteral("CREATE INDEX answers_by_day ON answers(day, right)"),
            QStringLiteral("CREATE INDEX answers_by_test ON answers(test_id)"),
        };
    case 3:
        return {
            // Whether the first and the last answer of each question showed the learner
            // knew it: right, and not a guess. A guess was kept as Hard before, as Again
            // since; both count as not known. The index finds a question's answers fast,
            // for this step and for bringing an export back.
            QStringLiteral("CREATE INDEX answers_by_question ON answers(question, id)"),
            QStringLiteral("ALTER TABLE cards ADD COLUMN first_known INTEGER NOT NULL DEFAULT 1"),
            QStringLiteral("ALTER TABLE cards ADD COLUMN last_known INTEGER NOT NULL DEFAULT 1"),
            QStringLiteral("UPDATE cards SET"
                           " first_known = COALESCE((SELECT a.right = 1 AND a.rating >= 3 FROM answers a"
                           "  WHERE a.question = cards.question ORDER BY a.id LIMIT 1), 1),"
                           " last_known = COALESCE((SELECT a.right = 1 AND a.rating >= 3 FROM answers a"
                           "  WHERE a.question = cards.question ORDER BY a.id DESC LIMIT 1), 1)"),
        };
    default:
        return {};
    }
}
