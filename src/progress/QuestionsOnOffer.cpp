/*
 * Takes every question key of the loaded tables and counts those in Part 5's index range under
 * Part 5.
 */
#include "progress/QuestionsOnOffer.h"

#include "content/ContentTables.h"

QList<QuestionKey> QuestionsOnOffer::of(const ContentTables& tables)
{
    QList<QuestionKey> keys = QuestionKey::allOf(tables);
    if (tables.hasPart5()) {
        for (int i = tables.partFirst(5); i < tables.partEnd(5) && i < keys.size(); ++i)
            keys[i].part = 5;
    }
    return keys;
}
