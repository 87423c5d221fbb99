// Writes answers to a history file as fast as it can and prints one line after each
// commit, until it is killed. The store test kills it part-way and looks at the file.
#include "history/AnswerRecord.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    HistoryStore store;
    if (store.open(QString::fromLocal8Bit(argv[1])) != HistoryStore::Status::Open)
        return 1;
    const int round = std::atoi(argv[2]);
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    for (int i = 0;; ++i) {
        AnswerRecord answer;
        answer.question = QuestionKey::make(QStringLiteral("testQ1.etf"), i % 50, 1, QStringLiteral("Q%1").arg(i % 50));
        answer.time = start.addSecs(i * 20);
        answer.mode = QStringLiteral("review");
        answer.chosen = i % 3;
        answer.right = i % 5 != 0;
        answer.rating = AnswerRecord::ratingFor(answer.right);
        answer.seconds = round;
        if (!store.recordAnswer(answer))
            return 1;
        std::printf("%d\n", i + 1);
        std::fflush(stdout);
    }
}
