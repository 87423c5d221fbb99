#pragma once

#include "LearnerMemory.h"

/// A two-state (learned / not learned) Markov memory. Seeing the right answer after a
/// failure makes the question learned only with a chance that depends on ability and
/// difficulty; a learned question is lost at a steady rate per day, and each recall
/// slows that rate. Unlike a strength that fades, some questions stay unlearned however
/// recently they were shown.
class TwoStateMemory : public LearnerMemory {
public:
    TwoStateMemory(const LearnerAbility& learner, std::mt19937& engine);

    double recall(int question, double day) const override;
    void study(int question, double day, bool recalled, std::mt19937& engine) override;

private:
    LearnerAbility m_learner;
    QVector<bool> m_learned;    ///< at the last study
    QVector<double> m_loss;     ///< the rate of losing a learned question, per day
    QVector<double> m_last;
};
