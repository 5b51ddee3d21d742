#pragma once
// One level step of a field: which field, to which level, and what it costs
// as far as the field's build page told it.

#include <optional>
#include <string>
#include <vector>

#include "game/records.h"

/// The figures of the field's next upgrade while they still apply: a field
/// raised by a plan has left the level its build page was read at, and the
/// page told nothing about the steps above.
UpgradeFigures KnownUpgrade(const ResourceField& field);
/// The level after the field's current one, "6" after "5"; empty when the
/// level holds no number.
std::string NextLevelText(const ResourceField& field);

struct UpgradeStep {
    ResourceField field;     ///< the field raised, as it stands before the step
    std::string nextLevel;   ///< the level the step reaches
    UpgradeFigures figures;  ///< what of the step's cost and time is known
};

/// The step a type choice adds first: the lowest field of the type (the first
/// of equals), to its next level; none when the village has no such field.
std::optional<UpgradeStep> FirstStepOf(const Village& village, const std::string& type);
/// The step a row "raise to target" adds first: the field that raising picks
/// first (the highest below the target); none when no field is below it.
std::optional<UpgradeStep> FirstStepToward(const Village& village, const std::string& type,
                                           int target);

/// The name of the village's stock at index as the game calls it; a plain
/// English name when the page gave none.
std::string StockNameOf(const std::vector<ResourceStock>& stocks, size_t index);
/// The four costs with the stocks' names, "Lumber 120 · Clay 95 · Iron 60 ·
/// Crop 30", each unknown one as a dash; a lone dash when none is known.
std::string StepCostText(const UpgradeFigures& figures, const std::vector<ResourceStock>& stocks);
/// The step's build time, "23 min 20 s", or a dash.
std::string StepTimeText(const UpgradeFigures& figures);
