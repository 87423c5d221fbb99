#pragma once

#include "content/ContentTables.h"
#include "session/SessionState.h"

#include <QString>
#include <QVector>

struct Services;

namespace TestDraw {

/// How many questions each booklet Part gives to a test.
inline constexpr int Part1Quota = 3;
inline constexpr int Part2Quota = 7;
inline constexpr int Part3Quota = 10;

/// The index just behind the last question of Part 3, the last testable Part. It does
/// not depend on the non-testable bank having loaded.
int part3End(const ContentTables& tables);

/// Empty when every Part holds enough questions for a test; otherwise the message that
/// names the first Part that falls short and how many questions it needs.
QString shortageText(const ContentTables& tables);

/// Draws the question indexes of one test: 3 from Part 1, 7 from Part 2 and 10 from
/// Part 3 (its last question included), none twice and none from Part 4, mixed
/// together. Empty when the generator refused a draw (it has then said why).
QVector<int> drawQuestionIndexes(const ContentTables& tables, const Services& services);

/// Copies the drawn questions into the test, in test order, with the index each one
/// was drawn from. Only the fields a test needs are copied; the page, Part title and
/// explanation stay behind.
void fillTestQuestions(SessionState& state, const ContentTables& tables, const QVector<int>& indexes);

/// Every answer of the test back to "no answer".
void clearTestAnswers(SessionState& state);

/// Stores the user's choice for one test question and whether it is right.
void chooseAnswer(SessionState& state, int testIndex, int option);

} // namespace TestDraw
