#pragma once

#include "content/Glossary.h"

#include <QString>
#include <QVector>

#include <array>

#include <cstdint>

/// One question of a question bank.
struct QuestionRecord {
    std::int16_t QuestNo = 0;
    QString Question;
    QString Answer1;
    QString Answer2;
    QString Answer3; ///< "N/A" or "n/a": the question has only two options
    std::int16_t CorrectAnswer = 0; ///< 0 = Answer1, 1 = Answer2, 2 = Answer3
    std::int16_t PageNo = 0;
    QString PartTitle;
    QString Explanation;

    /// A third option of "N/A" or "n/a" (exactly these spellings) means there is none;
    /// any other text, "N/a" too, is a third option to show.
    bool hasThirdOption() const { return Answer3 != QLatin1String("N/A") && Answer3 != QLatin1String("n/a"); }
};

/// Where the booklet answers a question: a page and a rectangle on it.
struct BookletIndexRecord {
    std::int16_t QuestNo = 0;
    std::int16_t Page = 0;
    std::int16_t HintPos1 = 0; ///< left
    std::int16_t HintPos2 = 0; ///< top
    std::int16_t HintPos3 = 0; ///< width
    std::int16_t HintPos4 = 0; ///< height
};

/// The wave files that read a question and its options aloud.
struct AudioIndexRecord {
    std::int16_t QuestNo = 0;
    QString QuestionWav;
    QString Answer1Wav;
    QString Answer2Wav;
    QString Answer3Wav;
};

/// The content loaded once at start-up and only read afterwards. Every table keeps one
/// empty slot behind its rows; row i of BookletIndex and AudioIndex belongs to question i.
struct ContentTables {
    QVector<QuestionRecord> Questions{1};
    std::int16_t PartStart1 = 0;
    std::int16_t PartStart2 = 0;
    std::int16_t PartStart3 = 0;
    std::int16_t PartStart4 = 0;
    /// First question of the optional fifth bank; -1 while the home has none, so every
    /// table of a home without it stays as it always was.
    std::int16_t PartStart5 = -1;
    /// Whether the banks of Parts 1 to 4 took their place in the table (their start was
    /// set). A bank that failed before that keeps its start at an old value that says
    /// nothing; its Part is then empty. Tables made in code have all four.
    std::array<bool, 4> PartPlaced{true, true, true, true};
    QVector<BookletIndexRecord> BookletIndex{1};
    QVector<AudioIndexRecord> AudioIndex{1};
    /// The home's word list; empty when the home has none (or it could not be read),
    /// and then no window offers word help.
    Glossary glossary;

    /// The index of the last question: the table ends with one spare entry.
    int lastQuestionIndex() const { return int(Questions.size()) - 2; }
    /// The index of the last testable question, just before the non-testable Part.
    int lastTestableIndex() const { return PartStart4 - 1; }
    /// Whether the audio index has a row for the question at `index`; it keeps one empty
    /// row behind its rows, and is empty when it was not loaded.
    bool hasAudioRow(int index) const { return index >= 0 && index < int(AudioIndex.size()) - 1; }

    /// Back to one empty slot each, as before loading.
    void reset() { *this = ContentTables{}; }

    /// True when the fifth bank was loaded (it may still hold no rows).
    bool hasPart5() const { return PartStart5 >= 0; }
    /// Whether Part `part`'s bank took its place in the table, even with no rows.
    bool isPlaced(int part) const
    {
        if (part >= 1 && part <= 4)
            return PartPlaced[std::size_t(part - 1)];
        return part == 5 && hasPart5();
    }
    /// Index of Part `part`'s first question (1 to 5). A Part whose bank is not there
    /// starts where it ends: it holds no questions.
    int partFirst(int part) const
    {
        if (!isPlaced(part))
            return partEnd(part);
        switch (part) {
        case 1: return PartStart1;
        case 2: return PartStart2;
        case 3: return PartStart3;
        case 4: return PartStart4;
        default: return PartStart5;
        }
    }
    /// One past Part `part`'s last question: where the next Part that is there starts,
    /// or the empty slot behind the last row. This is the one place that says which
    /// Part an index belongs to: a missing bank never lends its range to the next.
    int partEnd(int part) const
    {
        for (int next = part + 1; next <= 5; ++next) {
            if (isPlaced(next))
                return partFirst(next);
        }
        return questionEnd();
    }
    /// The number of questions in Part `part`, never below 0.
    int partSize(int part) const { return partEnd(part) > partFirst(part) ? partEnd(part) - partFirst(part) : 0; }
    /// The Part (1 to 5) that question `index` belongs to; 0 for an index outside every Part.
    int partOf(int index) const
    {
        for (int part = 5; part >= 1; --part) {
            if (index >= partFirst(part) && index < partEnd(part))
                return part;
        }
        return 0;
    }
    /// The index of the empty slot behind the last question.
    int questionEnd() const { return int(Questions.size()) - 1; }

    /// Whether the question at `index` can be asked: a row that could not be read stays
    /// an empty record and is never shown as a question to answer.
    bool isAskable(int index) const
    {
        if (index < 0 || index >= questionEnd())
            return false;
        const QuestionRecord& question = Questions.at(index);
        return !question.Question.isEmpty() && !question.Answer1.isEmpty() && !question.Answer2.isEmpty();
    }
    /// The questions of Part `part` that can be asked, in table order.
    QVector<int> askableOf(int part) const
    {
        QVector<int> indexes;
        for (int k = partFirst(part); k < partEnd(part); ++k) {
            if (isAskable(k))
                indexes.append(k);
        }
        return indexes;
    }
};

/// The Part titles given to the rows of the question banks.
namespace PartTitles {
inline const QString Part1 = QStringLiteral("Part 1 - Australia and its people");
inline const QString Part2 = QStringLiteral("Part 2 - Australia's democratic beliefs, rights and liberties");
inline const QString Part3 = QStringLiteral("Part 3 - Government and the law in Australia");
inline const QString Part4 = QStringLiteral("Part 4 - Non Testable Section");
/// The optional fifth bank, testQ5.etf.
inline const QString Part5 = QStringLiteral("Part 5 - Australian values");
} // namespace PartTitles
