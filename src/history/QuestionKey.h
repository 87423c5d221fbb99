#pragma once

#include <QList>
#include <QString>

struct ContentTables;

/// A question's lasting name in the history: its bank file, its number in that bank and
/// a short hash of its text, e.g. "testQ2.etf#17#3f9a0c1b2d4e5f60". When an edited bank
/// changes a question's text, the new text gets a new key, so old answers never credit
/// a different question that happens to carry the same number.
struct QuestionKey {
    QString bank;  ///< "testQ1.etf" to "testQ5.etf"
    int questNo = 0;
    int part = 0;  ///< booklet Part 1 to 4, or 5 for the Australian values
    QString key;

    static QuestionKey make(const QString& bank, int questNo, int part, const QString& questionText);
    /// The key of question `index` of the loaded tables (the bank follows from the Part
    /// the index lies in).
    static QuestionKey forIndex(const ContentTables& tables, int index);
    /// The keys of every question of the loaded tables, in table order (entry i is
    /// question i), without the empty slot at the end.
    static QList<QuestionKey> allOf(const ContentTables& tables);
    /// The bank file of a booklet Part.
    static QString bankOfPart(int part);
};
