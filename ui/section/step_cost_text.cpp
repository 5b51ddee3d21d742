/*
 * Finds the upgrade step that a choice or a queue row would begin with and turns its figures into
 * display texts. Both entry points end in TextsOf, which gives UnknownText for cost and time alike
 * when there is no step.
 */
#include "ui/section/step_cost_text.h"

#include "game/forecast_text.h"
#include "game/text_number.h"
#include "game/upgrade_step.h"
#include "ui/display_text.h"

namespace {
StepCostTexts TextsOf(const std::optional<UpgradeStep>& step, const Village& plan) {
    if (!step) return {UnknownText, UnknownText};
    return {ToDisplay(StepCostText(step->figures, plan.stocks)),
            ToDisplay(StepTimeText(step->figures))};
}
}  // namespace

StepCostTexts ChoiceStepCost(const Village& plan, const std::string& typeText,
                             const std::string& levelText) {
    if (typeText.empty()) return TextsOf(std::nullopt, plan);
    if (levelText.empty()) return TextsOf(FirstStepOf(plan, typeText), plan);
    return TextsOf(FirstStepToward(plan, typeText, AtoiText(levelText)), plan);
}

StepCostTexts RowStepCost(const Village& plan, const std::string& countText,
                          const std::string& typeText, const std::string& levelText) {
    // A row that raises no field has no first step, so the plan is not searched.
    if (AtoiText(countText) <= 0) return TextsOf(std::nullopt, plan);
    return TextsOf(FirstStepToward(plan, typeText, AtoiText(levelText)), plan);
}
