#pragma once
// Scanners for the resource page and a field's build page.

#include <cstddef>
#include <string_view>

#include "game/records.h"

/// Replaces the stocks with up to four from the resource bar; sets cropProduction.
void ParseResourceStocks(Village& village, std::string_view page);
/// Replaces the fields with up to eighteen from the field map.
void ParseResourceFields(Village& village, std::string_view page);
/// Fills production, upgradeCost, upgradeTime and their figures of fields[fieldIndex];
/// does nothing when the index is out of range.
void ParseFieldDetails(Village& village, std::string_view buildPage, size_t fieldIndex);
