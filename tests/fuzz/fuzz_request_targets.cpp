// Profile, overview and resource pages: every request target built from their
// links is one of the allowed forms, and nothing else is ever built.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/profile_parser.h"
#include "game/request_target.h"
#include "game/resource_parser.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsPairByte(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
           c == '.' || c == '=' || c == '&';
}

/// Counts the digits of text from `at`; `at` ends after them.
size_t Digits(std::string_view text, size_t& at) {
    const size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at - start;
}

/// The allowed forms, written out anew rather than through the predicates under test.
bool IsAllowedTarget(std::string_view target) {
    for (char c : target)
        if (!IsPairByte(c) && c != '/' && c != '?') return false;  // no space, CR, LF, '#', '%'
    size_t at = 0;
    if (target.rfind("/spieler.php?uid=", 0) == 0) {
        at = 17;
        Digits(target, at);
        return at == target.size();
    }
    if (target.rfind("/build.php?id=", 0) == 0) {
        at = 14;
        return Digits(target, at) > 0 && at == target.size();
    }
    if (target.rfind("/dorf1.php?newdid=", 0) != 0) return false;
    at = 18;
    if (Digits(target, at) == 0) return false;
    while (at < target.size()) {  // "&name=value", name not empty
        if (target[at] != '&' || at + 1 >= target.size() || target[at + 1] == '=') return false;
        const size_t equals = target.find('=', at + 1);
        const size_t next = target.find('&', at + 1);
        if (equals == std::string_view::npos || (next != std::string_view::npos && next < equals))
            return false;
        at = next == std::string_view::npos ? target.size() : next;
        if (target.substr(equals + 1, at - equals - 1).find('=') != std::string_view::npos)
            return false;
    }
    return true;
}

/// Builds the target as the page requests do and checks it; a refused part builds nothing.
template <typename Build>
void Check(Build build, const std::string& part, bool safe) {
    try {
        const std::string target = build(part);
        if (!safe || !IsAllowedTarget(target)) std::abort();
    } catch (const UnsafeRequestPart&) {
        if (safe) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    Account account;
    ParsePlayerId(page, account.playerId);
    Check(PlayerProfileTarget, account.playerId, IsSafePlayerId(account.playerId));
    ParseProfilePage(page, account);
    for (size_t i = 0; i < account.villages.size(); ++i) {
        const std::string query = FindVillageLink(account, i, page);
        if (!query.empty()) Check(VillageSwitchTarget, query, IsSafeVillageQuery(query));
    }
    Village village;
    ParseResourceFields(village, page);
    for (const ResourceField& field : village.fields)
        Check(BuildPageTarget, field.fieldQuery, IsSafeFieldQuery(field.fieldQuery));
    return 0;
}
