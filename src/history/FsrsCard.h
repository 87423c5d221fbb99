#pragma once

#include <QDateTime>

/// How the learner rated a recall. The program maps a right answer to Good, a wrong one
/// to Again and "I guessed" to Hard; Easy is there for completeness of the model.
enum class FsrsRating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

/// The memory model's view of one question. Only two states exist because the program
/// schedules in whole days without short learning steps: a question is new until its
/// first answer and in review from then on.
struct FsrsCard {
    enum class State { New, Review };

    State state = State::New;
    double stability = 0.0;  ///< days until the recall probability falls to 90 %
    double difficulty = 0.0; ///< 1 (easy) to 10 (hard)
    QDateTime due;           ///< when the next review is wanted
    QDateTime lastReview;
    int reps = 0;
    int lapses = 0; ///< Again answers after the first one

    bool isNew() const { return state == State::New; }
};
