#include "LearnerMemory.h"

#include <cmath>

double LearnerAbility::priorKnowledge(int question) const
{
    // About one question in five is known beforehand by a learner of average ability.
    return 1.0 / (1.0 + std::exp(-(ability - difficulty[question] - 1.4)));
}
