#include "game/overview_text.h"

#include <algorithm>
#include <array>

#include "base/translate.h"
#include "game/constants.h"

namespace {
/// Unit texts of the groups, in the order of ResourceTypeNames.
constexpr std::array<const char*, 4> GroupUnits = {" Wood/hr", " Clay/hr", " Iron/hr", " Wheat/hr"};

/// The crop is the fourth stock of the resource bar.
constexpr size_t CropStock = 3;
/// Name used in the totals when the resource bar gave no crop stock.
constexpr const char* DefaultCropName = "Wheat";

/// The field number: the query without its "id=" prefix.
std::string FieldNumber(const std::string& fieldQuery) {
    return fieldQuery.size() <= 3 ? std::string() : fieldQuery.substr(3);
}
}  // namespace

std::string FieldNumberText(const std::string& fieldQuery) {
    const std::string number = FieldNumber(fieldQuery);
    return Tr("Field") + " " + (number.empty() ? "?" : number);
}

std::string FieldName(const ResourceField& field) {
    return field.type + " (" + FieldNumberText(field.fieldQuery) + ")";
}

std::string FieldOverviewOf(const std::vector<ResourceField>& fields) {
    std::string text = Tr("Resource field : Level : Production / hour") + "\n\n";
    const size_t groups = std::min(GroupUnits.size(), ResourceTypeNames.size());
    for (size_t g = 0; g < groups; ++g) {
        for (const ResourceField& field : fields) {
            if (field.type != ResourceTypeNames[g]) continue;
            text += FieldName(field) + " : " + Tr("Level") + " " + field.level + " : " +
                    field.production + GroupUnits[g] + "\n";
        }
        if (g + 1 < groups) text += "\n";  // the last group ends with its own last line
    }
    return text;
}

std::string ProductionSummaryOf(const Village& village) {
    // Lists the stocks that exist (at most four); the totals name the crop stock.
    const std::vector<ResourceStock>& stocks = village.stocks;
    const size_t listed = std::min(stocks.size(), CropStock + 1);
    std::string text = "Production:\n";
    for (size_t i = 0; i < listed; ++i)
        text += "\t" + stocks[i].production + " " + stocks[i].name + " per hour\n";
    const std::string crop = stocks.size() > CropStock ? stocks[CropStock].name : DefaultCropName;
    text += "\nTotal " + crop + " Produced: " + village.cropProduction + " per hour\n";
    text += "Total " + crop + " Consumed: " + village.population + " per hour";
    return text;
}
