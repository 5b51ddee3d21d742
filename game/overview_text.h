#pragma once
// The overview page's texts about a village.

#include <string>
#include <vector>

#include "game/records.h"

/// The field's number as a player reads it, "Field 3"; "Field ?" when the query has none.
std::string FieldNumberText(const std::string& fieldQuery);
/// The field's type and number, "Woodcutter (Field 3)".
std::string FieldName(const ResourceField& field);
/// The fields grouped by type, one line each with level and production.
std::string FieldOverviewOf(const std::vector<ResourceField>& fields);
/// Production of the stocks and the crop balance.
std::string ProductionSummaryOf(const Village& village);
