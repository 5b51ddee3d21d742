/*
 * Builds request paths from query parts, each checked against a short list of allowed characters.
 * Every builder runs its check first and throws UnsafeRequestPart on failure, so a rejected part
 * never enters a path. Field and village queries share the prefix-and-digits check; a village
 * query may carry further pairs.
 */
#include "game/request_target.h"

#include "base/translate.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNameByte(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
           c == '.';
}

/// True when text has prefix and, from there, one or more digits up to `end`.
bool PrefixAndDigits(const std::string& text, const std::string& prefix, size_t end) {
    // Also refuses a prefix with no digits after it: "id=" fails, "id=7" passes.
    if (end <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < end; ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

/// True for "name=value" with a name of one or more name bytes and a value of name bytes.
bool IsSafePair(const std::string& text, size_t begin, size_t end) {
    // The search may run past end into a later pair or find nothing (npos); both count as no
    // equals sign here.
    const size_t equals = text.find('=', begin);
    if (equals == begin || equals >= end) return false;
    // A second equals sign is not a name byte, so "a=b=c" fails, while an empty value as in "a="
    // passes.
    for (size_t i = begin; i < end; ++i)
        if (i != equals && !IsNameByte(text[i])) return false;
    return true;
}
}  // namespace

bool IsSafeFieldQuery(const std::string& query) {
    return PrefixAndDigits(query, "id=", query.size());
}

bool IsSafeVillageQuery(const std::string& query) {
    size_t end = query.find('&');
    // For "newdid=12&a=b" end is 9, so only positions 7 and 8 must be digits.
    if (!PrefixAndDigits(query, "newdid=", end == std::string::npos ? query.size() : end))
        return false;
    while (end != std::string::npos) {
        const size_t begin = end + 1;
        end = query.find('&', begin);
        // A trailing '&' leaves an empty last pair, which has no equals sign and fails the query.
        if (!IsSafePair(query, begin, end == std::string::npos ? query.size() : end)) return false;
    }
    return true;
}

bool IsSafePlayerId(const std::string& playerId) {
    // An empty id passes, and the target then ends in "uid=".
    for (char c : playerId)
        if (!IsDigit(c)) return false;
    return true;
}

std::string BuildPageTarget(const std::string& fieldQuery) {
    if (!IsSafeFieldQuery(fieldQuery))
        throw UnsafeRequestPart(
            Tr("The game server's link for a resource field could not be used."));
    return "/build.php?" + fieldQuery;
}

std::string VillageSwitchTarget(const std::string& villageQuery) {
    if (!IsSafeVillageQuery(villageQuery))
        throw UnsafeRequestPart(Tr("The game server's link for this village could not be used."));
    return "/dorf1.php?" + villageQuery;
}

std::string PlayerProfileTarget(const std::string& playerId) {
    if (!IsSafePlayerId(playerId))
        throw UnsafeRequestPart(
            Tr("The game server's link to the player profile could not be used."));
    return "/spieler.php?uid=" + playerId;
}
