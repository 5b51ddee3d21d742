#pragma once
// The overview page's texts about a village.

#include <string>
#include <vector>

#include "game/records.h"

/// The fields grouped by type, one line each with level and production.
std::string FieldOverviewOf(const std::vector<ResourceField>& fields);
/// Production of the stocks and the crop balance.
std::string ProductionSummaryOf(const Village& village);
