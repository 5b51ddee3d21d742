/*
 * Finds the next level step of a field and words its cost and time. FirstStepOf and
 * FirstStepToward choose by opposite rules, the lowest field against the highest below a target,
 * and both end in StepFor, which copies the field and adds its next level and the figures that
 * still apply.
 */
#include "game/upgrade_step.h"

#include "base/translate.h"
#include "game/figure_text.h"
#include "game/forecast_text.h"
#include "game/text_number.h"

namespace {
UpgradeStep StepFor(const ResourceField& field) {
    return {field, NextLevelText(field), KnownUpgrade(field)};
}
}  // namespace

UpgradeFigures KnownUpgrade(const ResourceField& field) {
    // Figures read at level "5" are dropped once the level reads "6". The two levels are compared
    // as texts, not as numbers.
    if (field.upgrade.readAtLevel != field.level) return UpgradeFigures{};
    return field.upgrade;
}

std::string NextLevelText(const ResourceField& field) {
    const std::optional<int64_t> level = ReadWholeNumber(field.level);
    // The highest 64-bit value has no successor, and adding one to it would be signed overflow.
    if (!level || *level == INT64_MAX) return "";
    return DecimalText(*level + 1);
}

std::optional<UpgradeStep> FirstStepOf(const Village& village, const std::string& type) {
    const ResourceField* lowest = nullptr;
    for (const ResourceField& field : village.fields)
        if (field.type == type && (!lowest || AtoiText(field.level) < AtoiText(lowest->level)))
            lowest = &field;
    if (!lowest) return std::nullopt;
    return StepFor(*lowest);
}

std::optional<UpgradeStep> FirstStepToward(const Village& village, const std::string& type,
                                           int target) {
    // Without this test PickFieldToRaise could return its blank field of level "-1", which would
    // then pass for a real step.
    if (village.CountFieldsBelowLevel(type, target) == 0) return std::nullopt;
    return StepFor(village.PickFieldToRaise(type, target));
}

std::string StockNameOf(const std::vector<ResourceStock>& stocks, size_t index) {
    if (index < stocks.size() && !stocks[index].name.empty()) return stocks[index].name;
    // The remainder gives every index a name: 5, for example, falls on "Clay".
    switch (index % 4) {
        case 0:
            return Tr("Wood");
        case 1:
            return Tr("Clay");
        case 2:
            return Tr("Iron");
        default:
            return Tr("Wheat");
    }
}

std::string StepCostText(const UpgradeFigures& figures, const std::vector<ResourceStock>& stocks) {
    bool anyKnown = false;
    std::string text;
    for (size_t i = 0; i < figures.cost.size(); ++i) {
        if (!text.empty()) text += " \u00b7 ";  // a middle dot between the resources
        text += StockNameOf(stocks, i) + " " + FigureText(figures.cost[i]);
        anyKnown = anyKnown || figures.cost[i].has_value();
    }
    return anyKnown ? text : UnknownText;
}

std::string StepTimeText(const UpgradeFigures& figures) { return BuildTimeText(figures.seconds); }
