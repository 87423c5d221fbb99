#include "TruePassChance.h"

#include <vector>

namespace {

// The distribution of right answers among `wanted` questions drawn from [first, end),
// every set of `wanted` questions as likely as the next.
std::vector<double> partRightCounts(int first, int end, int wanted, const QVector<double>& p)
{
    const int n = end - first;
    // chance[j][c]: j questions drawn so far, c of them right.
    std::vector<std::vector<double>> chance(wanted + 1, std::vector<double>(wanted + 1, 0.0));
    chance[0][0] = 1.0;
    for (int i = 0; i < n; ++i) {
        const double right = p[first + i];
        // Questions left to look at, this one included: n - i. Drawing it is
        // (wanted - j) / (n - i) likely, which makes every set equally likely.
        for (int j = std::min(wanted - 1, i); j >= 0; --j) {
            const double draw = double(wanted - j) / double(n - i);
            for (int c = j; c >= 0; --c) {
                const double here = chance[j][c];
                if (here == 0.0)
                    continue;
                chance[j + 1][c + 1] += here * draw * right;
                chance[j + 1][c] += here * draw * (1.0 - right);
                chance[j][c] = here * (1.0 - draw);
            }
        }
    }
    return chance[wanted];
}

std::vector<double> convolve(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> sum(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            sum[i + j] += a[i] * b[j];
    return sum;
}

} // namespace

double truePassChance(const TestRules& rules, const ReadinessEstimate::Bank& bank, const QVector<double>& p)
{
    std::vector<double> others{1.0};
    double allRight = 1.0;
    int mustRight = 0;
    for (int part = 1; part <= TestRules::PartCount; ++part) {
        const int wanted = rules.drawnFrom(part);
        if (wanted == 0)
            continue;
        const auto [first, end] = bank.parts[part - 1];
        const std::vector<double> counts = partRightCounts(first, end, wanted, p);
        if (rules.mustAllBeRight(part)) {
            allRight *= counts[wanted];
            mustRight += wanted;
        } else {
            others = convolve(others, counts);
        }
    }
    double reach = 0.0;
    for (int c = std::max(0, rules.passMark - mustRight); c < int(others.size()); ++c)
        reach += others[c];
    return allRight * reach;
}
