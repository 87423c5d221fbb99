#pragma once

#include "LearnerMemory.h"

/// Memory that fades exponentially: recall = exp(-t / S) for a strength S in days. Seeing
/// the right answer after a failure sets S from the learner's ability against the
/// question's difficulty; each recall multiplies S, the more the lower recall had fallen
/// (the spacing effect). Questions known before studying start with a long strength.
class ExponentialMemory : public LearnerMemory {
public:
    ExponentialMemory(const LearnerAbility& learner, std::mt19937& engine);

    double recall(int question, double day) const override;
    void study(int question, double day, bool recalled, std::mt19937& engine) override;

private:
    LearnerAbility m_learner;
    QVector<double> m_strength; ///< days; 0 while the answer is not known at all
    QVector<double> m_last;     ///< the day the strength was last set
};
