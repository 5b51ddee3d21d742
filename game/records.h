#pragma once
// The game records: everything the program knows about the player's account.
// Game values are kept as the bytes cut from the pages; numbers are derived
// with AtoiText only where arithmetic needs them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A village has four stocks, in the order of the resource bar.
constexpr size_t StockCount = 4;
/// The crop is the last of them: the one stock that can run out.
constexpr size_t CropStock = 3;

/// One of the four resources of a village, as shown in the resource bar.
struct ResourceStock {
    std::string name;
    std::string production;  ///< per hour
    std::string amount;
    std::string capacity;
};

/// The next upgrade of a field as numbers, read from the same build page as the
/// texts; a part the page did not give readably stays unknown, never zero.
struct UpgradeFigures {
    std::array<std::optional<int64_t>, 4> cost;  ///< wood, clay, iron, wheat
    std::optional<int64_t> seconds;              ///< duration of the upgrade
    std::string readAtLevel;                     ///< the field's level when the page was read
};

/// One resource field of a village.
struct ResourceField {
    std::string type;
    std::string fieldQuery;  ///< "id=" and the field number
    std::string level;
    std::string production;
    std::string upgradeCost;
    std::string upgradeTime;
    UpgradeFigures upgrade;  ///< upgradeCost and upgradeTime as numbers
};

/// One village of the account.
class Village {
public:
    std::string name;
    std::string id;  ///< the game's number for the village (digits only); "" when not known
    bool isCapital = false;
    std::string population;
    std::string cropProduction;
    std::string coordinates;
    std::vector<ResourceStock> stocks;
    std::vector<ResourceField> fields;

    std::string GetPopulation() const { return population; }
    std::string GetCoordinates() const { return coordinates; }
    std::string GetCropProduction() const { return cropProduction; }
    std::vector<ResourceStock> GetStocks() const { return stocks; }
    std::vector<ResourceField> GetFields() const { return fields; }

    // Planning operations used by the build queue editor.
    /// Number of fields whose type equals t exactly.
    int CountFieldsOfType(const std::string& t) const;
    /// Number of fields of type t whose level is below `level`.
    int CountFieldsBelowLevel(const std::string& t, int level) const;
    /// Lowest level among fields of type t, never above 20 (20 when there is none).
    int LowestLevelOfType(const std::string& t) const;
    /// Raises atoi(countText) fields of type t, highest below the target first.
    void RaiseFields(const std::string& countText, const std::string& targetLevelText,
                     const std::string& t);
    /// Copy of the field of type t with the highest level below target; a blank
    /// field (empty texts, level "-1") when there is none.
    ResourceField PickFieldToRaise(const std::string& t, int target) const;
    /// Copy of the first field whose fieldQuery equals q exactly.
    std::optional<ResourceField> FindFieldByQuery(const std::string& q) const;

    /// Adds the increments to the amounts of the stocks that exist, clamped at
    /// capacity, and rewrites the amounts as plain decimal.
    void AdvanceStocks(const std::vector<int32_t>& increments);

    /// The fields grouped by type, for the overview page.
    std::string FieldOverviewText() const;
    /// Production of the stocks and the crop balance.
    std::string ProductionSummaryText() const;
};

/// The logged-in player.
class Account {
public:
    std::string playerId;
    std::string userName;
    std::string password;
    std::string rank;
    std::string tribe;
    std::string allianceName;
    std::string allianceId;
    std::string villageCount;
    std::string population;
    std::vector<Village> villages;
    uint32_t selectedVillage = 0;

    std::string GetPlayerId() const { return playerId; }
    std::string GetUserName() const { return userName; }
    std::string GetRank() const { return rank; }
    std::string GetTribe() const { return tribe; }
    std::string GetAllianceName() const { return allianceName; }
    std::string GetAllianceId() const { return allianceId; }
    std::string GetVillageCount() const { return villageCount; }
    std::string GetPopulation() const { return population; }
    std::vector<Village> GetVillages() const { return villages; }

    /// True when selectedVillage indexes an existing village.
    bool HasSelectedVillage() const { return selectedVillage < villages.size(); }
    /// Copy of the selected village; the index must be valid.
    Village SelectedVillage() const { return villages.at(selectedVillage); }
    /// The selected village itself, for code that fills it in place.
    Village& SelectedVillageRef() { return villages.at(selectedVillage); }
};
