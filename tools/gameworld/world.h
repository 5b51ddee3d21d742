#pragma once
// The game world: accounts, villages, fields and the build tables, loaded once
// from a JSON world file and read-only afterwards.

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

/// A world file that cannot be used; what() names the key and the fault.
class WorldFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What one level of a field type produces and what the next level costs.
struct FieldLevel {
    int64_t production = 0;          ///< per hour at this level
    int64_t cost[4] = {0, 0, 0, 0};  ///< wood, clay, iron, wheat for the next level
    int64_t seconds = 0;             ///< duration of the upgrade to the next level
};

/// A kind of resource field with its table of levels (index = level).
struct FieldType {
    std::string name;
    std::vector<FieldLevel> levels;

    int MaxLevel() const { return static_cast<int>(levels.size()) - 1; }
};

struct WorldStock {
    std::string name;
    int64_t amount = 0;      ///< at the moment the world starts
    int64_t production = 0;  ///< per hour, may be negative
    int64_t capacity = 0;
};

struct WorldField {
    size_t type = 0;  ///< index into World::fieldTypes
    int level = 0;
};

struct WorldVillage {
    int64_t id = 0;  ///< the newdid of the village links
    std::string name;
    bool capital = false;
    int64_t population = 0;
    int64_t x = 0;
    int64_t y = 0;
    int64_t cropProduction = 0;
    std::vector<WorldStock> stocks;  ///< exactly four
    std::vector<WorldField> fields;  ///< exactly eighteen, field n at index n-1
};

struct WorldAccount {
    std::string name;
    std::string password;
    int64_t playerId = 0;
    int64_t rank = 0;
    std::string tribe;
    bool hasAlliance = false;
    int64_t allianceId = 0;
    std::string allianceName;
    std::vector<WorldVillage> villages;

    int64_t Population() const;
};

constexpr size_t kFieldsPerVillage = 18;
constexpr size_t kStocksPerVillage = 4;

/// The whole world. Read-only after loading, so threads may share it.
struct World {
    std::string name = "Quorvel World";
    std::vector<FieldType> fieldTypes;
    std::vector<WorldAccount> accounts;

    const WorldAccount* FindAccountByName(const std::string& name) const;
    const WorldAccount* FindAccountById(int64_t playerId) const;
};

/// Parses and checks a world file's text; throws WorldFileError.
World ParseWorld(const std::string& text);
/// Reads and parses a world file; throws WorldFileError.
World LoadWorldFile(const std::string& path);

/// Stock amount after `hours` of production, kept between 0 and the capacity.
int64_t StockAmountAfter(const WorldStock& stock, double hours);
/// Upgrade duration as H:MM:SS.
std::string FormatDuration(int64_t seconds);
