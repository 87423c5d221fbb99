#pragma once

#include "content/ContentTables.h"
#include "session/SessionState.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace TestResult {

/// Right answers needed to pass: 15 of 20, that is 75 %.
inline constexpr int PassMark = 15;

inline const QString PassText = QStringLiteral("PASS TEST");
inline const QString FailText = QStringLiteral("FAIL - Did not pass, results are <75%");

/// The first index (0 up to `upperBound`) whose question number, written in decimal,
/// is `text`; `found` stays 0 when there is none.
void FindQuestionIndex(const QVector<QuestionRecord>& questions, const QString& text, int upperBound,
                       std::int16_t& found);

/// The index in `questions` of the question numbered `text`, searched from the start;
/// 0 when there is none.
std::int16_t GetQIndex(const QVector<QuestionRecord>& questions, const QString& text);

/// One marked question of a finished test.
struct MarkedQuestion {
    int questionIndex = 0; ///< index in Questions
    int rightOption = 1;   ///< counted from 1
    int chosenOption = 5;  ///< counted from 1; 5 when the question was left unanswered
    bool right = false;
};

/// A whole finished test, marked.
struct MarkedTest {
    QVector<MarkedQuestion> rows;
    int correctCount = 0;
    int wrongCount = 0;
    bool passed() const { return correctCount >= PassMark; }
    QString verdict() const { return passed() ? PassText : FailText; }
    /// "15/20" and so on.
    QString score() const { return QStringLiteral("%1/20").arg(correctCount); }
};

/// Marks the test through the right flag stored with each answer; each row names the
/// index its question was drawn from.
MarkedTest markTest(const SessionState& state);

/// The start of the result file's name; the date's digits and ".txt" follow.
inline const QString FileStem = QStringLiteral("result");

/// The 22 lines of the result file, without line ends, for the date as the file shows
/// it. Every number is plain decimal with nothing around it.
QStringList resultLines(const MarkedTest& test, const QString& dateText);

} // namespace TestResult
