#pragma once
// The rows of the next-upgrades list: every field's next level, its cost and
// time, and when the village can pay for it.

#include <array>
#include <string>
#include <vector>

#include "game/records.h"

struct UpgradeRow {
    std::string field;                ///< "Woodcutter (1)": type and number
    std::string levels;               ///< "5 -> 6"
    std::array<std::string, 4> cost;  ///< wood, clay, iron, wheat
    std::string time;                 ///< H:MM:SS
    std::string affordable;           ///< "now", "in 1:23 (at 14:05)", ...
};

/// The column headings of the list, in the order of an UpgradeRow, in English:
/// marked for the catalog, translated where they are shown.
extern const std::array<const char*, 8> UpgradeColumnHeadings;

/// One row per field of the village, in the order of its fields.
std::vector<UpgradeRow> UpgradeRows(const Village& village, int minuteOfDay);
/// The row's cells in column order.
std::array<std::string, 8> RowCells(const UpgradeRow& row);
