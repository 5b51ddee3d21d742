/*
 * Turns the JSON text of a world file into a World, and stops at the first broken rule with a
 * WorldFileError that names the place, such as "accounts[0].villages[1].name". LoadWorldFile reads
 * the bytes and ParseWorld drives the readers, from field types down through accounts, villages,
 * stocks and fields. Field types come first because a field stores its type as an index into that
 * list. Rules that span accounts are checked once everything is read. The last two functions
 * compute stock amounts and format durations for a loaded world.
 */
#include "world.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

using nlohmann::json;

namespace {

// Never returns, which is why FindType can end on a call to it without a return value.
[[noreturn]] void Fail(const std::string& key, const std::string& what) {
    throw WorldFileError("\"" + key + "\": " + what);
}

std::string Item(const std::string& key, size_t index) {
    return key + "[" + std::to_string(index) + "]";
}

// An empty key stands for the root object, so the path is then the bare name. The result refers
// into the given object and is valid only as long as that is. Callers run RequireObject first,
// because on a value that is not an object every member would be reported as missing.
const json& Member(const json& object, const std::string& key, const std::string& name) {
    std::string path = key.empty() ? name : key + "." + name;
    if (!object.contains(name)) Fail(path, "is missing");
    return object.at(name);
}

// Both limits are inclusive. A number written as 1.0 is refused, since JSON parsing makes it a
// float.
int64_t ReadInteger(const json& object, const std::string& key, const std::string& name,
                    int64_t min, int64_t max) {
    std::string path = key.empty() ? name : key + "." + name;
    const json& value = Member(object, key, name);
    if (!value.is_number_integer()) Fail(path, "must be a whole number");
    // The parser stores large positive numbers as unsigned, and a plain conversion would turn
    // 18446744073709551615 into -1, which a range with negative numbers would accept. Clamped to
    // INT64_MAX it fails the range check instead, and the message still shows the number as
    // written.
    int64_t number = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX)
                         ? INT64_MAX
                         : value.get<int64_t>();
    if (number < min || number > max)
        Fail(path, "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", is " +
                       value.dump());
    return number;
}

// Texts land in the pages unescaped, because the bot keeps them byte for byte;
// markup characters would break the pages, so they are refused here.
std::string ReadText(const json& object, const std::string& key, const std::string& name) {
    std::string path = key.empty() ? name : key + "." + name;
    const json& value = Member(object, key, name);
    if (!value.is_string()) Fail(path, "must be a text");
    std::string text = value.get<std::string>();
    if (text.empty()) Fail(path, "must not be empty");
    // Read as unsigned so that the bytes of UTF-8 letters, 0x80 and up, are not negative and do
    // not count as control characters below.
    for (unsigned char c : text) {
        if (c == '<' || c == '>' || c == '"' || c == '&')
            Fail(path, "must not contain < > \" or &");
        if (c < 0x20) Fail(path, "must not contain control characters");
    }
    return text;
}

const json& ReadArray(const json& object, const std::string& key, const std::string& name) {
    const json& value = Member(object, key, name);
    if (!value.is_array()) Fail(key.empty() ? name : key + "." + name, "must be a list");
    return value;
}

void RequireObject(const json& value, const std::string& key) {
    if (!value.is_object()) Fail(key, "must be an object");
}

constexpr int64_t kBig = 1000000000000000LL;  // keeps arithmetic far from overflow

// The position in "levels" is the level itself, starting at 0. The last entry has no further level
// to build, so its cost and seconds are not read, even when the file gives them.
FieldType ReadFieldType(const json& item, const std::string& key) {
    RequireObject(item, key);
    FieldType type;
    type.name = ReadText(item, key, "name");
    // The bot ends a type name at the first blank followed by an 'l'.
    if (type.name.find(" l") != std::string::npos)
        Fail(key + ".name", "must not contain a blank followed by 'l'");
    std::string levelsKey = key + ".levels";
    const json& levels = ReadArray(item, key, "levels");
    if (levels.empty()) Fail(levelsKey, "must have at least one level");
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string levelKey = Item(levelsKey, i);
        RequireObject(levels[i], levelKey);
        FieldLevel level;
        level.production = ReadInteger(levels[i], levelKey, "production", 0, kBig);
        bool last = i + 1 == levels.size();
        if (!last) {
            const json& cost = ReadArray(levels[i], levelKey, "cost");
            if (cost.size() != 4)
                Fail(levelKey + ".cost", "must hold four numbers: wood, clay, iron, wheat");
            for (size_t r = 0; r < 4; ++r) {
                // The type test must come first, because converting a text would throw a JSON
                // error instead of a WorldFileError.
                if (!cost[r].is_number_integer() || cost[r].get<int64_t>() < 0 ||
                    cost[r].get<int64_t>() > kBig)
                    Fail(Item(levelKey + ".cost", r), "must be a whole number from 0");
                level.cost[r] = cost[r].get<int64_t>();
            }
            level.seconds = ReadInteger(levels[i], levelKey, "seconds", 1, kBig);
        }
        type.levels.push_back(level);
    }
    return type;
}

// Returns the index into world.fieldTypes, which must therefore be filled already and keep its
// order afterwards.
size_t FindType(const World& world, const std::string& name, const std::string& key) {
    for (size_t i = 0; i < world.fieldTypes.size(); ++i)
        if (world.fieldTypes[i].name == name) return i;
    Fail(key, "names no field type of \"fieldTypes\": " + name);
}

WorldStock ReadStock(const json& item, const std::string& key) {
    RequireObject(item, key);
    WorldStock stock;
    stock.name = ReadText(item, key, "name");
    stock.capacity = ReadInteger(item, key, "capacity", 1, kBig);
    // The capacity is the upper limit here, so it has to be read first: with a capacity of 800, an
    // amount of 800 passes and 801 is refused.
    stock.amount = ReadInteger(item, key, "amount", 0, stock.capacity);
    // May be negative, for a stock that shrinks over time.
    stock.production = ReadInteger(item, key, "production", -kBig, kBig);
    return stock;
}

WorldField ReadField(const World& world, const json& item, const std::string& key) {
    RequireObject(item, key);
    WorldField field;
    field.type = FindType(world, ReadText(item, key, "type"), key + ".type");
    // The highest level depends on the type, so the type is resolved before the level is read.
    field.level = static_cast<int>(
        ReadInteger(item, key, "level", 0, world.fieldTypes[field.type].MaxLevel()));
    return field;
}

WorldVillage ReadVillage(const World& world, const json& item, const std::string& key) {
    RequireObject(item, key);
    WorldVillage village;
    village.id = ReadInteger(item, key, "id", 1, kBig);
    village.name = ReadText(item, key, "name");
    // Optional: without it the member keeps its default. ReadAccount counts the capitals once all
    // villages are in.
    if (item.contains("capital")) {
        if (!item["capital"].is_boolean()) Fail(key + ".capital", "must be true or false");
        village.capital = item["capital"].get<bool>();
    }
    village.population = ReadInteger(item, key, "population", 0, kBig);
    village.x = ReadInteger(item, key, "x", -1000000, 1000000);
    village.y = ReadInteger(item, key, "y", -1000000, 1000000);
    village.cropProduction = ReadInteger(item, key, "cropProduction", -kBig, kBig);
    const json& stocks = ReadArray(item, key, "stocks");
    if (stocks.size() != kStocksPerVillage)
        Fail(key + ".stocks",
             "must have 4 entries (wood, clay, iron, wheat), has " + std::to_string(stocks.size()));
    for (size_t i = 0; i < stocks.size(); ++i)
        village.stocks.push_back(ReadStock(stocks[i], Item(key + ".stocks", i)));
    const json& fields = ReadArray(item, key, "fields");
    if (fields.size() != kFieldsPerVillage)
        Fail(key + ".fields", "must have 18 entries, has " + std::to_string(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i)
        village.fields.push_back(ReadField(world, fields[i], Item(key + ".fields", i)));
    return village;
}

// Checks what must hold within one account: at least one village, different village names and
// exactly one capital. CheckUnique handles what must differ between accounts.
WorldAccount ReadAccount(const World& world, const json& item, const std::string& key) {
    RequireObject(item, key);
    WorldAccount account;
    account.name = ReadText(item, key, "name");
    // Not read through ReadText, so a password may hold characters such as < or & that other texts
    // may not.
    const json& password = Member(item, key, "password");
    if (!password.is_string() || password.get<std::string>().empty())
        Fail(key + ".password", "must be a text that is not empty");
    account.password = password.get<std::string>();
    account.playerId = ReadInteger(item, key, "playerId", 1, kBig);
    account.rank = ReadInteger(item, key, "rank", 1, kBig);
    account.tribe = ReadText(item, key, "tribe");
    // A missing alliance and an explicit null both mean that the account has none.
    if (item.contains("alliance") && !item["alliance"].is_null()) {
        std::string allianceKey = key + ".alliance";
        RequireObject(item["alliance"], allianceKey);
        account.hasAlliance = true;
        account.allianceId = ReadInteger(item["alliance"], allianceKey, "id", 1, kBig);
        account.allianceName = ReadText(item["alliance"], allianceKey, "name");
    }
    const json& villages = ReadArray(item, key, "villages");
    if (villages.empty()) Fail(key + ".villages", "must have at least one village");
    int capitals = 0;
    std::set<std::string> names;
    for (size_t i = 0; i < villages.size(); ++i) {
        std::string villageKey = Item(key + ".villages", i);
        account.villages.push_back(ReadVillage(world, villages[i], villageKey));
        // This reference is good only until the next push_back, which may move the villages.
        const WorldVillage& village = account.villages.back();
        capitals += village.capital ? 1 : 0;
        // The bot finds a village's switch link by its name.
        if (!names.insert(village.name).second)
            Fail(villageKey + ".name", "is used by two villages of the account: " + village.name);
    }
    if (capitals != 1)
        Fail(key + ".villages", "must have exactly one village with \"capital\": true, has " +
                                    std::to_string(capitals));
    return account;
}

// Village ids must differ across the whole world, while village names may repeat between accounts;
// ReadAccount compares those within one account only.
void CheckUnique(const World& world) {
    std::set<std::string> names;
    std::set<int64_t> players;
    std::set<int64_t> villages;
    for (size_t a = 0; a < world.accounts.size(); ++a) {
        const WorldAccount& account = world.accounts[a];
        std::string key = Item("accounts", a);
        if (!names.insert(account.name).second)
            Fail(key + ".name", "is used twice: " + account.name);
        if (!players.insert(account.playerId).second)
            Fail(key + ".playerId", "is used twice: " + std::to_string(account.playerId));
        for (size_t v = 0; v < account.villages.size(); ++v)
            if (!villages.insert(account.villages[v].id).second)
                Fail(Item(key + ".villages", v) + ".id",
                     "is used twice: " + std::to_string(account.villages[v].id));
    }
}

}  // namespace

int64_t WorldAccount::Population() const {
    int64_t total = 0;
    for (const WorldVillage& village : villages) total += village.population;
    return total;
}

// The match is exact, including case, and null means no such account. The pointer leads into the
// accounts vector, so adding accounts can invalidate it.
const WorldAccount* World::FindAccountByName(const std::string& accountName) const {
    for (const WorldAccount& account : accounts)
        if (account.name == accountName) return &account;
    return nullptr;
}

const WorldAccount* World::FindAccountById(int64_t playerId) const {
    for (const WorldAccount& account : accounts)
        if (account.playerId == playerId) return &account;
    return nullptr;
}

// Syntax errors are rethrown as WorldFileError, so a caller handles malformed JSON and broken
// world rules in the same way. The world's name is optional, but must be a valid text when given.
World ParseWorld(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& error) {
        throw WorldFileError(std::string("not valid JSON: ") + error.what());
    }
    if (!root.is_object()) throw WorldFileError("the world file must hold one JSON object");
    World world;
    if (root.contains("name")) world.name = ReadText(root, "", "name");
    const json& types = ReadArray(root, "", "fieldTypes");
    if (types.empty()) Fail("fieldTypes", "must have at least one field type");
    for (size_t i = 0; i < types.size(); ++i) {
        world.fieldTypes.push_back(ReadFieldType(types[i], Item("fieldTypes", i)));
        // Compares with the earlier types only, so the later of two equal names is the one
        // reported. FindType relies on this: a name leads to one type.
        for (size_t j = 0; j < i; ++j)
            if (world.fieldTypes[j].name == world.fieldTypes[i].name)
                Fail(Item("fieldTypes", i) + ".name", "is used twice: " + world.fieldTypes[i].name);
    }
    const json& accounts = ReadArray(root, "", "accounts");
    if (accounts.empty()) Fail("accounts", "must have at least one account");
    for (size_t i = 0; i < accounts.size(); ++i)
        world.accounts.push_back(ReadAccount(world, accounts[i], Item("accounts", i)));
    CheckUnique(world);
    return world;
}

// An empty file opens without trouble and is then refused by ParseWorld as invalid JSON.
World LoadWorldFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw WorldFileError(std::string("cannot be read: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return ParseWorld(text.str());
}

// Computes the amount from the loaded start value without changing the stock. An amount of 10 with
// production 7 gives 13 after half an hour, as 13.5 is rounded down. At 700 with production 120,
// an hour and a half would give 880, which a capacity of 800 cuts to 800.
int64_t StockAmountAfter(const WorldStock& stock, double hours) {
    double amount = std::floor(static_cast<double>(stock.amount) +
                               static_cast<double>(stock.production) * hours);
    // Both limits are tested while the value is still a double, because converting one outside the
    // int64_t range is undefined.
    if (amount >= static_cast<double>(stock.capacity)) return stock.capacity;
    if (amount <= 0.0) return 0;
    return static_cast<int64_t>(amount);
}

// Hours are not padded and do not roll over into days: 3725 gives "1:02:05" and 90000 gives
// "25:00:00".
std::string FormatDuration(int64_t seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}
