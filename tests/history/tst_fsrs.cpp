#include "history/FsrsScheduler.h"
#include "support/CoreTestMain.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTimeZone>

// The scheduler replays the answer sequences of tools/fsrs/crosscheck.mjs and must land
// on the reference implementation's stability, difficulty and due date at every step.
// The table is committed, so this test needs no JavaScript to run.

namespace {

struct ReferenceRow {
    int line = 0;
    QString sequence;
    QDateTime time;
    int rating = 0;
    int elapsedDays = 0;
    double retrievability = 0.0;
    double stability = 0.0;
    double difficulty = 0.0;
    QDateTime due;
    int reps = 0;
    int lapses = 0;
};

QList<ReferenceRow> readReference()
{
    QFile file(QStringLiteral(TARVELO_FSRS_REFERENCE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ReferenceRow> rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(',');
        if (f.size() != 12)
            continue;
        ReferenceRow row;
        row.line = i + 1;
        row.sequence = QString::fromLatin1(f[0]);
        row.time = QDateTime::fromString(QString::fromLatin1(f[2]), Qt::ISODateWithMs);
        row.rating = f[3].toInt();
        row.elapsedDays = f[4].toInt();
        row.retrievability = f[5].toDouble();
        row.stability = f[7].toDouble();
        row.difficulty = f[8].toDouble();
        row.due = QDateTime::fromString(QString::fromLatin1(f[9]), Qt::ISODateWithMs);
        row.reps = f[10].toInt();
        row.lapses = f[11].toInt();
        rows.append(row);
    }
    return rows;
}

bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-6 * std::max(1.0, std::abs(expected));
}

} // namespace

class TestFsrs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchesTheReferenceOnEveryReview()
    {
        const QList<ReferenceRow> rows = readReference();
        QVERIFY2(rows.size() > 200, "the reference table is missing or short");

        const FsrsScheduler scheduler;
        QMap<QString, FsrsCard> cards;
        QSet<QString> ratingsSeen;
        for (const ReferenceRow& row : rows) {
            FsrsCard& card = cards[row.sequence];
            const QByteArray where = QStringLiteral("line %1 (%2)").arg(row.line).arg(row.sequence).toUtf8();
            if (!card.isNew()) {
                QVERIFY2(FsrsScheduler::elapsedDays(card.lastReview, row.time) == row.elapsedDays, where);
                QVERIFY2(near(scheduler.retrievability(card, row.time), row.retrievability), where);
            }
            card = scheduler.review(card, row.time.toUTC(), FsrsRating(row.rating));
            QVERIFY2(near(card.stability, row.stability),
                     where + " stability " + QByteArray::number(card.stability, 'g', 12));
            QVERIFY2(near(card.difficulty, row.difficulty),
                     where + " difficulty " + QByteArray::number(card.difficulty, 'g', 12));
            QVERIFY2(card.due == row.due, where + " due " + card.due.toString(Qt::ISODateWithMs).toUtf8());
            QVERIFY2(card.reps == row.reps && card.lapses == row.lapses, where);
            ratingsSeen.insert(QString::number(row.rating));
        }
        QCOMPARE(ratingsSeen.size(), 4);
    }

    // A new question comes back after the interval of its first stability, in whole days
    // at the same time of day; the four ratings' intervals are kept strictly apart.
    void firstAnswersGiveWholeDayIntervals_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("days");
        QTest::newRow("again") << 1 << 1;
        QTest::newRow("hard") << 2 << 2;
        QTest::newRow("good") << 3 << 3;
        QTest::newRow("easy") << 4 << 8;
    }
    void firstAnswersGiveWholeDayIntervals()
    {
        QFETCH(int, rating);
        QFETCH(int, days);
        const QDateTime now(QDate(2026, 3, 1), QTime(18, 30), Qt::UTC);
        const FsrsCard card = FsrsScheduler().review(FsrsCard(), now, FsrsRating(rating));
        QCOMPARE(card.due, now.addDays(days));
        QCOMPARE(card.state, FsrsCard::State::Review);
    }

    // Days are the learner's calendar days: 23:30 and 00:30 next morning are a day apart,
    // 00:30 and 23:30 of the same date are not.
    void elapsedDaysCountCalendarDaysOfTheLearner()
    {
        const QTimeZone sydney("Australia/Sydney");
        const QDateTime evening(QDate(2026, 6, 1), QTime(23, 30), sydney);
        QCOMPARE(FsrsScheduler::elapsedDays(evening, evening.addSecs(3600)), 1);
        QCOMPARE(FsrsScheduler::elapsedDays(evening.addSecs(-23 * 3600), evening), 0);
        // The same instants seen from UTC fall on one date.
        QCOMPARE(FsrsScheduler::elapsedDays(evening.toUTC(), evening.addSecs(3600).toUTC()), 0);
        QCOMPARE(FsrsScheduler::elapsedDays(evening, evening.addDays(-3)), 0);
    }
};

TARVELO_CORE_TEST_MAIN(TestFsrs)
#include "tst_fsrs.moc"
