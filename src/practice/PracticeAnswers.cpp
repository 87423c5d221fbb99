#include "practice/PracticeAnswers.h"

#include <algorithm>

std::int16_t GetPartNo(const QString& partTitle)
{
    if (partTitle == PartTitles::Part1)
        return 1;
    if (partTitle == PartTitles::Part2)
        return 2;
    if (partTitle == PartTitles::Part3)
        return 3;
    if (partTitle == PartTitles::Part5)
        return 5;
    return 4;
}

std::int16_t GetPartNo(const ContentTables& tables, int index)
{
    if (index < 0 || index >= tables.Questions.size())
        return 4;
    return GetPartNo(tables.Questions.at(index).PartTitle);
}

int practiceFirstIndex(const ContentTables& tables, int mode)
{
    switch (mode) {
    case TestablePracticeMode: return 0;
    case ValuesPracticeMode: return tables.partFirst(5);
    default: return tables.PartStart4;
    }
}

int practiceLastIndex(const ContentTables& tables, int mode)
{
    switch (mode) {
    case TestablePracticeMode: return tables.lastTestableIndex();
    case ValuesPracticeMode: return tables.partEnd(5) - 1;
    default: return tables.partEnd(4) - 1;
    }
}

int practiceAnswerTableSize(const ContentTables& tables)
{
    return int(tables.Questions.size()) + 1;
}

void growPracticeAnswers(QVector<PracticeAnswer>& answers, const ContentTables& tables)
{
    const int wanted = practiceAnswerTableSize(tables);
    if (answers.size() < wanted)
        answers.resize(wanted);
}

void clearPracticeAnswers(QVector<PracticeAnswer>& answers, const ContentTables& tables)
{
    answers = QVector<PracticeAnswer>(practiceAnswerTableSize(tables));
}

namespace {

bool holds(const QVector<PracticeAnswer>& answers, const ContentTables& tables, int index)
{
    return index >= 0 && index < answers.size() && index < tables.Questions.size();
}

std::int16_t correctFlag(const ContentTables& tables, int index, std::int16_t chosen)
{
    return chosen == tables.Questions.at(index).CorrectAnswer ? 1 : 0;
}

} // namespace

void recordPracticeChoice(QVector<PracticeAnswer>& answers, const ContentTables& tables, int index, int option)
{
    if (!holds(answers, tables, index))
        return;
    PracticeAnswer& entry = answers[index];
    entry.Chosen = (option >= 0 && option <= 2) ? std::int16_t(option) : std::int16_t(-1);
    entry.Correct = correctFlag(tables, index, entry.Chosen);
    entry.Part = GetPartNo(tables, index);
}

void refreshPracticeEntry(QVector<PracticeAnswer>& answers, const ContentTables& tables, int index)
{
    if (!holds(answers, tables, index))
        return;
    PracticeAnswer& entry = answers[index];
    entry.Correct = correctFlag(tables, index, entry.Chosen);
    entry.Part = GetPartNo(tables, index);
}
