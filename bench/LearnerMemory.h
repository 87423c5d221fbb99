#pragma once

#include <QVector>

#include <random>

/// The hidden memory of one simulated learner for every question of a bank. The
/// calibration benchmark answers through it and, on the test day, reads from it the
/// chance of each answer being right; the program never sees it.
///
/// Times are days since the learner's start, with fractions.
class LearnerMemory {
public:
    virtual ~LearnerMemory() = default;

    /// The chance that question `question` is recalled at `day` (not counting a lucky guess).
    virtual double recall(int question, double day) const = 0;

    /// The learner has answered `question` at `day`, from memory or not, and has then
    /// been shown the right answer.
    virtual void study(int question, double day, bool recalled, std::mt19937& engine) = 0;
};

/// Who a simulated learner is, and which questions are hard for everybody.
struct LearnerAbility {
    double ability = 0.0;           ///< the learner's ability, on the scale of the difficulties
    QVector<double> difficulty;     ///< per question, shared by all learners

    /// The chance that the learner knew the question before studying: general knowledge
    /// of Australia, the same for both memory models.
    double priorKnowledge(int question) const;
};
