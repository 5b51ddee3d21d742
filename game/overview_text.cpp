#include "game/overview_text.h"

#include <algorithm>
#include <array>

#include "base/translate.h"
#include "game/constants.h"

namespace {
constexpr size_t GroupCount = 4;

/// Name used in the totals when the resource bar gave no crop stock.
const char* const DefaultCropName = "Wheat";

/// The field number: the query without its "id=" prefix.
std::string FieldNumber(const std::string& fieldQuery) {
    return fieldQuery.size() <= 3 ? std::string() : fieldQuery.substr(3);
}
}  // namespace

std::string FieldNumberText(const std::string& fieldQuery) {
    const std::string number = FieldNumber(fieldQuery);
    // TRANSLATORS: %s is the field's number on the village's map.
    return Fill(Tr("Field %s"), {number.empty() ? "?" : number});
}

/// A line of the overview: the field, its level and its production in the group's unit.
std::string FieldLine(size_t group, const std::string& name, const std::string& level,
                      const std::string& production) {
    switch (group) {
        case 0:
            // TRANSLATORS: the field, such as "Woodcutter (Field 3)", its level, then its
            // production.
            return Fill(Tr("%s : Level %s : %s Wood/hr"), {name, level, production});
        case 1:
            return Fill(Tr("%s : Level %s : %s Clay/hr"), {name, level, production});
        case 2:
            return Fill(Tr("%s : Level %s : %s Iron/hr"), {name, level, production});
        default:
            return Fill(Tr("%s : Level %s : %s Wheat/hr"), {name, level, production});
    }
}

std::string FieldName(const ResourceField& field) {
    return field.type + " (" + FieldNumberText(field.fieldQuery) + ")";
}

std::string FieldOverviewOf(const std::vector<ResourceField>& fields) {
    std::string text = Tr("Resource field : Level : Production / hour") + "\n\n";
    const size_t groups = std::min(GroupCount, ResourceTypeNames.size());
    for (size_t g = 0; g < groups; ++g) {
        for (const ResourceField& field : fields) {
            if (field.type != ResourceTypeNames[g]) continue;
            text += FieldLine(g, FieldName(field), field.level, field.production) + "\n";
        }
        if (g + 1 < groups) text += "\n";  // the last group ends with its own last line
    }
    return text;
}

std::string ProductionSummaryOf(const Village& village) {
    // Lists the stocks that exist (at most four); the totals name the crop stock.
    const std::vector<ResourceStock>& stocks = village.stocks;
    const size_t listed = std::min(stocks.size(), CropStock + 1);
    std::string text = Tr("Production:") + "\n";
    for (size_t i = 0; i < listed; ++i)
        // TRANSLATORS: an amount, then the game's name of the resource.
        text += "\t" + Fill(Tr("%s %s per hour"), {stocks[i].production, stocks[i].name}) + "\n";
    const std::string crop =
        stocks.size() > CropStock ? stocks[CropStock].name : Tr(DefaultCropName);
    // TRANSLATORS: the game's name of the crop resource, then an amount.
    text += "\n" + Fill(Tr("Total %s Produced: %s per hour"), {crop, village.cropProduction});
    // TRANSLATORS: the game's name of the crop resource, then an amount.
    text += "\n" + Fill(Tr("Total %s Consumed: %s per hour"), {crop, village.population});
    return text;
}
