#pragma once
// Round values for a chart's amount axis.

#include <cstdint>
#include <vector>

/// Ticks from zero up to at least `most` in steps of 1, 2 or 5 times a power of
/// ten, at most `count` steps apart from zero: 0, 200, 400, ... The last tick is
/// the top of the axis. Only zero and one step for a `most` of zero or less.
std::vector<int64_t> RoundTicks(double most, int count);
