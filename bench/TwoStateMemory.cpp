/*
 * Tracks per question whether it is learned, its daily loss rate and the day it was last studied.
 * The constructor marks prior-known questions learned at a slow rate. Recall is exp(-rate·elapsed)
 * for a learned question and 0 otherwise. Study slows the rate on a recall, or redraws learned
 * status and resets the rate after a failure.
 */
#include "TwoStateMemory.h"

#include <cmath>

namespace {
constexpr double PriorLoss = 0.003;  ///< per day, for what the learner knew already
constexpr double FirstLoss = 0.3;    ///< per day, once learned, at ability = difficulty
constexpr double RecallSlowing = 0.4; ///< each recall multiplies the loss rate by this

double logistic(double x)
{
    return 1.0 / (1.0 + std::exp(-x));
}
}

TwoStateMemory::TwoStateMemory(const LearnerAbility& learner, std::mt19937& engine)
    : m_learner(learner), m_learned(learner.difficulty.size(), false), m_loss(learner.difficulty.size(), 0.0),
      m_last(learner.difficulty.size(), 0.0)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int q = 0; q < m_learned.size(); ++q) {
        if (unit(engine) < m_learner.priorKnowledge(q)) {
            m_learned[q] = true;
            m_loss[q] = PriorLoss;
        }
    }
}

double TwoStateMemory::recall(int question, double day) const
{
    if (!m_learned[question])
        return 0.0;
    return std::exp(-m_loss[question] * std::max(0.0, day - m_last[question]));
}

void TwoStateMemory::study(int question, double day, bool recalled, std::mt19937& engine)
{
    const double edge = m_learner.ability - m_learner.difficulty[question];
    if (recalled) {
        // Two recalls take 0.3 to 0.12, then 0.048.
        m_loss[question] *= RecallSlowing;
    } else {
        // The chance is logistic(edge + 0.3), about 0.57 at edge 0. On a failed draw the rate is
        // still set, but recall stays 0 until a later study.
        m_learned[question] = std::uniform_real_distribution<double>(0.0, 1.0)(engine) < logistic(edge + 0.3);
        // At edge 0 the rate is 0.3, so recall a day later is about 0.74.
        m_loss[question] = FirstLoss * std::exp(-edge);
    }
    m_last[question] = day;
}
