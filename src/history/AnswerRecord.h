#pragma once

#include "history/FsrsCard.h"
#include "history/QuestionKey.h"

#include <QDateTime>
#include <QString>

#include <optional>

/// One deliberate answer, as it is kept in the history.
struct AnswerRecord {
    QuestionKey question;
    QDateTime time;  ///< when the answer was given, in the learner's own time zone
    QString mode;    ///< "practice", "test" or "review"
    std::optional<int> chosen; ///< the option chosen, 0 to 2; none when left unanswered
    bool right = false;
    FsrsRating rating = FsrsRating::Again;
    double seconds = 0.0; ///< from showing the question to answering it

    /// Right is Good; wrong is Again, and so is a right answer the learner says was a
    /// guess: a guess is not a recall. The history still tells the guess apart, as a
    /// right answer rated Again.
    static FsrsRating ratingFor(bool right, bool guessed = false)
    {
        return right && !guessed ? FsrsRating::Good : FsrsRating::Again;
    }
};
