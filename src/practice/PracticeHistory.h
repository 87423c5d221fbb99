#pragma once

#include "content/ContentTables.h"
#include "history/AnswerRecord.h"

#include <QDateTime>
#include <QString>

/// What an answer checked in the practice window leaves in the study history.
namespace PracticeHistory {

inline const QString PracticeMode = QStringLiteral("practice");
/// Answers given in "My Mistakes" and "Today's Review".
inline const QString ReviewMode = QStringLiteral("review");

/// The answer to keep for the question at `index`, checked with option `chosen` (0 to 2):
/// right Good, wrong Again, right but guessed Hard, and the seconds from `shownAt` to
/// `answeredAt` (none when the clock went back).
AnswerRecord answer(const ContentTables& tables, int index, int chosen, bool right, bool guessed,
                    const QDateTime& shownAt, const QDateTime& answeredAt, const QString& mode);

/// Whether an answer to the question at `index` with option `chosen` can be kept: a
/// question of the table and one of its three options.
bool canKeep(const ContentTables& tables, int index, int chosen);

} // namespace PracticeHistory
