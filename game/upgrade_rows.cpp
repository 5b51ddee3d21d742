/*
 * Lays out the next upgrade of each field as display text. UpgradeRows takes the figures that
 * still apply from KnownUpgrade, formats each one, and weighs the costs against the village's
 * present stocks. RowCells then flattens a row into the order of UpgradeColumnHeadings, so a
 * column added, moved or removed must change in both.
 */
#include "game/upgrade_rows.h"

#include "base/translate.h"
#include "game/affordability.h"
#include "game/forecast_text.h"
#include "game/overview_text.h"
#include "game/upgrade_step.h"

const std::array<const char*, 8> UpgradeColumnHeadings = {
    TrMark("Field"), TrMark("Level"), TrMark("Wood"), TrMark("Clay"), TrMark("Iron"),
    TrMark("Wheat"), TrMark("Time"),
    // TRANSLATORS: the heading of when the stores can pay for the upgrade.
    TrMark("Affordable")};

std::vector<UpgradeRow> UpgradeRows(const Village& village, int minuteOfDay) {
    std::vector<UpgradeRow> rows;
    for (const ResourceField& field : village.fields) {
        const UpgradeFigures figures = KnownUpgrade(field);
        const std::string next = NextLevelText(field);
        UpgradeRow row;
        row.field = FieldName(field);
        // An empty next means the level holds no usable number, so the whole cell shows the
        // unknown text rather than half an arrow.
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
