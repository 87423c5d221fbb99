#include "history/QuestionKey.h"

#include "content/ContentTables.h"

#include <QCryptographicHash>

QuestionKey QuestionKey::make(const QString& bank, int questNo, int part, const QString& questionText)
{
    const QByteArray hash = QCryptographicHash::hash(questionText.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return {bank, questNo, part, QStringLiteral("%1#%2#%3").arg(bank).arg(questNo).arg(QString::fromLatin1(hash))};
}

QString QuestionKey::bankOfPart(int part)
{
    return QStringLiteral("testQ%1.etf").arg(part);
}

QuestionKey QuestionKey::forIndex(const ContentTables& tables, int index)
{
    int part = 4;
    if (tables.hasPart5() && index >= tables.PartStart5)
        part = 5;
    else if (index < tables.PartStart2)
        part = 1;
    else if (index < tables.PartStart3)
        part = 2;
    else if (index < tables.PartStart4)
        part = 3;
    const QuestionRecord& question = tables.Questions.at(index);
    return make(bankOfPart(part), question.QuestNo, part, question.Question);
}

QList<QuestionKey> QuestionKey::allOf(const ContentTables& tables)
{
    QList<QuestionKey> keys;
    const int count = int(tables.Questions.size()) - 1;
    keys.reserve(std::max(0, count));
    for (int i = 0; i < count; ++i)
        keys.append(forIndex(tables, i));
    return keys;
}
