#pragma once

#include "content/ContentTables.h"
#include "session/SessionState.h"

#include <QString>
#include <QVector>

#include <cstdint>

/// The booklet Part a question belongs to, from its Part title: 1 to 3 for the three
/// testable Parts and 5 for the Australian values (exact titles), 4 for any other title.
std::int16_t GetPartNo(const QString& partTitle);

/// The same for the question at `index` in the question table; 4 outside the table.
std::int16_t GetPartNo(const ContentTables& tables, int index);

/// The practice modes: the testable Parts, the non-testable Part, and the Australian
/// values bank when the home has one.
constexpr int TestablePracticeMode = 0;
constexpr int NonTestablePracticeMode = 1;
constexpr int ValuesPracticeMode = 2;

/// The first index of a practice range: the first question in the testable mode, the
/// first non-testable question in the non-testable mode, the first values question in
/// the values mode.
int practiceFirstIndex(const ContentTables& tables, int mode);

/// The last index of a practice range: the last testable question in the testable mode
/// (mode 0), the last non-testable question in the non-testable mode (an Australian
/// values bank behind it is not part of that range), the last values question in the
/// values mode.
int practiceLastIndex(const ContentTables& tables, int mode);

/// How many practice answer entries cover the question table: every question, the spare
/// entry and one more, whatever the size of the banks.
int practiceAnswerTableSize(const ContentTables& tables);

/// Grows the practice answer table to cover the question table, keeping every entry.
void growPracticeAnswers(QVector<PracticeAnswer>& answers, const ContentTables& tables);

/// A fresh practice answer table covering the question table, every entry zero.
void clearPracticeAnswers(QVector<PracticeAnswer>& answers, const ContentTables& tables);

/// Records that option `option` (0 to 2; any other number counts as no valid option) is
/// selected for the question at `index`: the choice, whether it is right and its Part.
/// An index outside the table changes nothing.
void recordPracticeChoice(QVector<PracticeAnswer>& answers, const ContentTables& tables, int index, int option);

/// Brings the entry at `index` up to date with its stored choice: whether it is right
/// and its Part, as when the question is shown.
void refreshPracticeEntry(QVector<PracticeAnswer>& answers, const ContentTables& tables, int index);
