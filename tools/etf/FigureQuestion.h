#pragma once

#include "content/ContentTables.h"

/// One question as the content figures see it: its Part (1 to 5, the number of its
/// bank), its row, and whether the booklet and the read-aloud audio cover it.
struct FigureQuestion {
    int part = 0;
    QuestionRecord record;
    bool hasHint = false;  ///< a booklet index row with a page and a rectangle
    bool hasWaves = false; ///< a wave file for the question and each of its options
    QString where;         ///< names the question in messages: "testQ2.etf row 4 (QuestNo 40)"
};
