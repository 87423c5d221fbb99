/*
 * Keeps, per question, a memory strength in days and the day it was last set. The constructor
 * gives prior-known questions a long strength, recall turns elapsed time and strength into a
 * chance, and study rescales or resets the strength after each answer.
 */
#include "ExponentialMemory.h"

#include <cmath>

namespace {
constexpr double PriorStrength = 365.0; ///< days, for what the learner knew already
constexpr double LearnedStrength = 2.0; ///< days, after seeing the answer, at ability = difficulty
}

ExponentialMemory::ExponentialMemory(const LearnerAbility& learner, std::mt19937& engine)
    : m_learner(learner), m_strength(learner.difficulty.size(), 0.0), m_last(learner.difficulty.size(), 0.0)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int q = 0; q < m_strength.size(); ++q) {
        // A question missing this draw keeps strength 0, which recall reports as 0.
        if (unit(engine) < m_learner.priorKnowledge(q))
            m_strength[q] = PriorStrength;
    }
}

double ExponentialMemory::recall(int question, double day) const
{
    const double strength = m_strength[question];
    if (strength <= 0.0)
        return 0.0;
    // Elapsed time is clamped at zero, so an earlier day still gives at most 1. With strength 2
    // and 2 days elapsed, recall is exp(-1) ≈ 0.37.
    return std::exp(-std::max(0.0, day - m_last[question]) / strength);
}

void ExponentialMemory::study(int question, double day, bool recalled, std::mt19937&)
{
    const double edge = m_learner.ability - m_learner.difficulty[question];
    if (recalled) {
        const double before = recall(question, day);
        // The multiplier runs from 1.5 (recall still 1) up to 1.5 + 4·e^(edge/2) (recall fallen to
        // 0). At edge 0 and recall 0.5 it is 3.5.
        m_strength[question] *= 1.5 + 4.0 * (1.0 - before) * std::exp(edge / 2.0);
    } else {
        // A failure replaces the strength: 2 days at edge 0, about 5.4 at edge 1.
        m_strength[question] = LearnedStrength * std::exp(edge);
    }
    m_last[question] = day;
}
