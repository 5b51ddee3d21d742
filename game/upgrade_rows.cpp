#include "game/upgrade_rows.h"

#include "game/affordability.h"
#include "game/forecast_text.h"
#include "game/upgrade_step.h"

const std::array<const char*, 8> UpgradeColumnHeadings = {"Field", "Level", "Wood", "Clay",
                                                          "Iron",  "Wheat", "Time", "Affordable"};

namespace {
/// The field's number: its query without the "id=".
std::string FieldNumber(const ResourceField& field) {
    return field.fieldQuery.size() > 3 ? field.fieldQuery.substr(3) : "";
}
}  // namespace

std::vector<UpgradeRow> UpgradeRows(const Village& village, int minuteOfDay) {
    std::vector<UpgradeRow> rows;
    for (const ResourceField& field : village.fields) {
        const UpgradeFigures figures = KnownUpgrade(field);
        const std::string next = NextLevelText(field);
        UpgradeRow row;
        row.field = field.type + " (" + FieldNumber(field) + ")";
        row.levels = next.empty() ? UnknownText : field.level + " -> " + next;
        for (size_t r = 0; r < row.cost.size(); ++r) row.cost[r] = FigureText(figures.cost[r]);
        row.time = BuildTimeText(figures.seconds);
        row.affordable = AffordableText(WhenAffordable(figures.cost, village.stocks), minuteOfDay);
        rows.push_back(row);
    }
    return rows;
}

std::array<std::string, 8> RowCells(const UpgradeRow& row) {
    return {row.field,   row.levels,  row.cost[0], row.cost[1],
            row.cost[2], row.cost[3], row.time,    row.affordable};
}
