#pragma once
// The request targets whose parts come from game pages, and the only forms
// those parts may take: a page must never decide what the bot asks for.

#include <stdexcept>
#include <string>

/// True only for "id=" followed by one or more ASCII digits: the build page
/// query of a resource field, safe in a request line and in a queue line.
bool IsSafeFieldQuery(const std::string& query);
/// True only for "newdid=" and one or more ASCII digits, optionally followed by
/// "&name=value" pairs whose name (not empty) and value are made of ASCII
/// letters, digits, '_', '-' and '.': the query of a village switch link.
bool IsSafeVillageQuery(const std::string& query);
/// True for ASCII digits only; an empty id is allowed (the profile link was missing).
bool IsSafePlayerId(const std::string& playerId);

/// A part taken from a page does not have the form its request allows; nothing
/// was requested.
class UnsafeRequestPart : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// "/build.php?" + the field query; throws UnsafeRequestPart for any other query.
std::string BuildPageTarget(const std::string& fieldQuery);
/// "/dorf1.php?" + the village query; throws UnsafeRequestPart for any other query.
std::string VillageSwitchTarget(const std::string& villageQuery);
/// "/spieler.php?uid=" + the player id; throws UnsafeRequestPart for any other id.
std::string PlayerProfileTarget(const std::string& playerId);
