/*
 * Picks a round step for an axis and counts ticks up until they cover the largest value.
 */
#include "game/chart_scale.h"

#include <algorithm>
#include <cmath>

std::vector<int64_t> RoundTicks(double most, int count) {
    if (count < 1) count = 1;
    if (!(most > 0)) most = 1;  // also a NaN
    most = std::min(most, 1e15);
    const double rough = most / count;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    int64_t step = 1;
    // For 900 in 4 steps the power is 100; 200 reaches only 800, so 500 is taken.
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = static_cast<int64_t>(std::max(1.0, factor * power));
        if (static_cast<double>(step) * count >= most) break;
    }
    std::vector<int64_t> ticks{0};
    while (static_cast<double>(ticks.back()) < most) ticks.push_back(ticks.back() + step);
    return ticks;
}
