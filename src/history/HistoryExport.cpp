#include "history/HistoryExport.h"

#include "history/HistoryStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

const QByteArray HistoryExport::EarlierCsvHeader = "time,question,bank,quest_no,part,mode,chosen,right,rating,seconds,test";
const QByteArray HistoryExport::CsvHeader = EarlierCsvHeader + ",question_text,chosen_text,right_text";

// Quoted only when it must be, as spreadsheets expect; a leading character that would make
// a spreadsheet run the cell as a formula gets an apostrophe in front (against CSV injection).
QByteArray HistoryExport::csvField(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.isEmpty() && QByteArrayView("=+-@\t\r").contains(bytes.front()))
        bytes.prepend('\'');
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

QByteArray HistoryExport::answersCsv(const QList<StoredAnswer>& answers, const QHash<QString, QuestionTexts>& texts)
{
    QByteArray csv = CsvHeader + "\r\n";
    csv.reserve(qsizetype(answers.size()) * 160);
    for (const StoredAnswer& answer : answers) {
        const auto known = texts.constFind(answer.question);
        QString question, chosen, right;
        if (known != texts.cend()) {
            question = known->question;
            if (answer.chosen && *answer.chosen >= 0 && *answer.chosen <= 2)
                chosen = known->answers[*answer.chosen];
            if (known->right >= 0 && known->right <= 2)
                right = known->answers[known->right];
        }
        const QList<QByteArray> fields{
            csvField(HistoryStore::storedTime(answer.time)),
            csvField(answer.question),
            csvField(answer.bank),
            QByteArray::number(answer.questNo),
            QByteArray::number(answer.part),
            csvField(answer.mode),
            answer.chosen ? QByteArray::number(*answer.chosen + 1) : QByteArray(),
            answer.right ? QByteArray("yes") : QByteArray("no"),
            QByteArray::number(answer.rating),
            QByteArray::number(answer.seconds, 'f', 1),
            answer.testId > 0 ? QByteArray::number(answer.testId) : QByteArray(),
            csvField(question),
            csvField(chosen),
            csvField(right),
        };
        csv += fields.join(',') + "\r\n";
    }
    return csv;
}

QByteArray HistoryExport::json(const QList<StoredAnswer>& answers, const HistorySnapshot& history)
{
    QJsonArray answerArray;
    for (const StoredAnswer& answer : answers) {
        answerArray.append(QJsonObject{
            {QStringLiteral("question"), answer.question},
            {QStringLiteral("quest_no"), answer.questNo},
            {QStringLiteral("time"), HistoryStore::storedTime(answer.time)},
            {QStringLiteral("mode"), answer.mode},
            {QStringLiteral("chosen"), answer.chosen ? QJsonValue(*answer.chosen) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("right"), answer.right},
            {QStringLiteral("rating"), answer.rating},
        });
    }

    QList<const CardRow*> cards;
    for (const CardRow& card : history.cards)
        cards.append(&card);
    std::sort(cards.begin(), cards.end(), [](const CardRow* a, const CardRow* b) { return a->question.key < b->question.key; });
    QJsonArray cardArray;
    for (const CardRow* card : cards) {
        cardArray.append(QJsonObject{
            {QStringLiteral("question"), card->question.key},
            {QStringLiteral("state"), card->card.isNew() ? QStringLiteral("new") : QStringLiteral("review")},
            {QStringLiteral("stability"), card->card.stability},
            {QStringLiteral("difficulty"), card->card.difficulty},
            {QStringLiteral("due"), HistoryStore::storedTime(card->card.due)},
            {QStringLiteral("last_review"), HistoryStore::storedTime(card->card.lastReview)},
        });
    }

    QJsonArray testArray;
    for (const TestRow& test : history.tests) {
        testArray.append(QJsonObject{
            {QStringLiteral("time"), HistoryStore::storedTime(test.finished)},
            {QStringLiteral("rules"), test.rules},
            {QStringLiteral("score"), test.score},
            {QStringLiteral("total"), test.total},
            {QStringLiteral("verdict"), test.verdict},
            {QStringLiteral("seconds"), test.seconds},
        });
    }

    const QJsonObject root{
        {QStringLiteral("answers"), answerArray},
        {QStringLiteral("cards"), cardArray},
        {QStringLiteral("tests"), testArray},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
