/*
 * Turns a parsed world file into Account and Village records whose values are texts, ready to
 * compare with scanned ones. ReadWorldJson supplies the document, and the two Expected functions
 * pick an account or village by its position in the file, counted from 0. They fill different
 * parts: a profile has no stocks or fields, and a resource view has no village name or
 * coordinates.
 */
#pragma once
// What the bot should read from the local game world, worked out directly
// from a world file, independently of the server's own code.

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/records.h"

inline nlohmann::json ReadWorldJson(const std::string& path) {
    std::ifstream in(path);
    // Parsing throws on a file that is absent, empty or malformed, so a caller gets no half-filled
    // document.
    return nlohmann::json::parse(in);
}

inline std::string DurationText(long long seconds) {
    char text[48];
    // Hours are neither padded nor wrapped into days: 150 seconds give "0:02:30" and 90061 give
    // "25:01:01".
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

/// The profile texts and village rows of an account.
inline Account ExpectedProfile(const nlohmann::json& world, size_t accountIndex) {
    const nlohmann::json& a = world["accounts"][accountIndex];
    Account account;
    account.playerId = std::to_string(a["playerId"].get<long long>());
    account.rank = std::to_string(a["rank"].get<long long>());
    account.tribe = a["tribe"].get<std::string>();
    // An absent key and a null both mean no alliance. The key is tested first because indexing a
    // const object with an absent key is undefined. The alliance id is then left as the record
    // starts out.
    if (a.contains("alliance") && !a["alliance"].is_null()) {
        account.allianceName = a["alliance"]["name"].get<std::string>();
        account.allianceId = std::to_string(a["alliance"]["id"].get<long long>());
    } else {
        account.allianceName = "-";
    }
    account.villageCount = std::to_string(a["villages"].size());
    long long population = 0;
    for (const nlohmann::json& v : a["villages"]) {
        Village village;
        village.name = v["name"].get<std::string>();
        village.isCapital = v.value("capital", false);
        village.population = std::to_string(v["population"].get<long long>());
        village.coordinates = "(" + std::to_string(v["x"].get<long long>()) + "|" +
                              std::to_string(v["y"].get<long long>()) + ")";
        population += v["population"].get<long long>();
        account.villages.push_back(village);
    }
    account.population = std::to_string(population);
    return account;
}

/// Stocks, crop production and fully described fields of a village, with the
/// stocks at their start amounts.
inline Village ExpectedResources(const nlohmann::json& world, size_t accountIndex,
                                 size_t villageIndex) {
    const nlohmann::json& v = world["accounts"][accountIndex]["villages"][villageIndex];
    Village village;
    village.cropProduction = std::to_string(v["cropProduction"].get<long long>());
    for (const nlohmann::json& s : v["stocks"])
        village.stocks.push_back({s["name"].get<std::string>(),
                                  std::to_string(s["production"].get<long long>()),
                                  std::to_string(s["amount"].get<long long>()),
                                  std::to_string(s["capacity"].get<long long>())});
    size_t number = 1;
    for (const nlohmann::json& f : v["fields"]) {
        ResourceField field;
        field.type = f["type"].get<std::string>();
        field.fieldQuery = "id=" + std::to_string(number++);
        int level = f["level"].get<int>();
        field.level = std::to_string(level);
        for (const nlohmann::json& type : world["fieldTypes"]) {
            if (type["name"] != field.type) continue;
            // The level itself is the index, so row 0 describes a field at level 0 and the list
            // must reach the highest level in use.
            const nlohmann::json& row = type["levels"][level];
            field.production = std::to_string(row["production"].get<long long>());
            if (row.contains("cost")) {
                // The separators are part of the labels, and the costs must be listed in this
                // order: 40, 100, 50 and 60 become "Wood: 40|Clay: 100|Iron: 50|Wheat: 60".
                const char* labels[] = {"Wood: ", "|Clay: ", "|Iron: ", "|Wheat: "};
                for (int r = 0; r < 4; ++r)
                    field.upgradeCost +=
                        labels[r] + std::to_string(row["cost"][r].get<long long>());
                field.upgradeTime = DurationText(row["seconds"].get<long long>());
            } else {
                field.upgradeCost = "Wood: Clay: Iron: Wheat: ";  // fully upgraded: no cost list
            }
        }
        village.fields.push_back(field);
    }
    return village;
}
