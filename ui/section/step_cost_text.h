#pragma once
// The Cost and Time texts of the queue editor: what the first level step of a
// choice or of a queue row costs and takes, as far as the build pages told it.

#include <wx/string.h>

#include <string>

#include "game/records.h"

struct StepCostTexts {
    wxString cost;  ///< "Wood 120 · Clay 95 · Iron 60 · Wheat 30", or a dash
    wxString time;  ///< "8 min 20 s", or a dash
};

/// The step the editor's choices would add on the plan: with a level chosen,
/// the first step of that row; with only a type, the lowest field's next level.
StepCostTexts ChoiceStepCost(const Village& plan, const std::string& typeText,
                             const std::string& levelText);
/// The first step of a row raising countText fields of the type to the level,
/// on the plan as it stands before the row.
StepCostTexts RowStepCost(const Village& plan, const std::string& countText,
                          const std::string& typeText, const std::string& levelText);
