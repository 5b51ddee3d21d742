#pragma once
// One minute of resource growth.

#include <cstdint>
#include <vector>

#include "game/records.h"

/// The carries of the four stocks, all 0.0 at the start.
using TickCarry = std::vector<double>;

/// Increments for the stocks that exist (at most four): production/60 plus the
/// carry, truncated toward zero; the carries keep the remainders.
std::vector<int32_t> TickIncrements(const std::vector<ResourceStock>& stocks, TickCarry& carry);
/// Adds the increments to the amounts of the stocks that exist, clamped at
/// capacity, and rewrites the amounts as plain decimal.
void AddToStocks(std::vector<ResourceStock>& stocks, const std::vector<int32_t>& increments);
/// TickIncrements followed by AdvanceStocks on the village.
void AdvanceOneMinute(Village& village, TickCarry& carry);
