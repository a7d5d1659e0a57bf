/*
 * Sums up measurements by sorting a copy of them and reading the quantiles and extremes from it;
 * no values give a spread of zeros.
 */
#include "Spread.h"

#include <algorithm>
#include <cmath>

namespace {

// Linear interpolation between the closest ranks.
double Quantile(const std::vector<double>& sorted, double q)
{
    // Needs at least one value. For 10, 20, 30, 40 and q = 0.25 the position is 0.75, giving 17.5.
    const double position = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(std::floor(position));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

}  // namespace

Spread SpreadOf(std::vector<double> values)
{
    Spread spread;
    if (values.empty())
        return spread;
    std::sort(values.begin(), values.end());
    spread.median = Quantile(values, 0.5);
    spread.q1 = Quantile(values, 0.25);
    spread.q3 = Quantile(values, 0.75);
    spread.low = values.front();
    spread.high = values.back();
    return spread;
}
