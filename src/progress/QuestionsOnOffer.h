#pragma once

#include "history/QuestionKey.h"

#include <QList>

struct ContentTables;

/// The questions of the loaded banks as "My Progress" counts them: entry i is question
/// index i. The history names a question of the values bank as one of Part 4's (its
/// stored Part column knows only 1 to 4), so the key stays as the history wrote it and
/// only the Part it is counted under becomes 5.
class QuestionsOnOffer {
public:
    static QList<QuestionKey> of(const ContentTables& tables);
};
