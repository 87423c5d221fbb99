#pragma once

#include "history/FsrsCard.h"
#include "history/QuestionKey.h"

#include <QDate>
#include <QDateTime>

/// What the history knows of one question that has been answered at least once.
struct CardRow {
    QuestionKey question;
    FsrsCard card;
    QDate firstDay;        ///< the learner's date of the first answer
    QDateTime wrongAt;     ///< the last wrong answer; invalid when never wrong
    int rightDays = 0;     ///< different days with a right answer since the last wrong one
    QDate lastRightDay;    ///< the last of those days
    int answers = 0;
    int rightAnswers = 0;
    bool firstKnown = true; ///< the first answer was right and not a guess
    bool lastKnown = true;  ///< the last answer was right and not a guess

    /// Right answers on two different days after the last mistake take a question off the list.
    static constexpr int RightDaysToClearMistake = 2;
    /// The last answer was wrong when the last mistake is the last review.
    bool lastAnswerRight() const { return !wrongAt.isValid() || wrongAt != card.lastReview; }
    /// A right answer counts as known unless the learner said it was a guess (kept as
    /// Again; as Hard by earlier versions).
    static bool isKnown(bool right, int rating) { return right && rating >= 3; }
    bool isMistake() const { return wrongAt.isValid() && rightDays < RightDaysToClearMistake; }
};
