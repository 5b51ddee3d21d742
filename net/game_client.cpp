#include "net/game_client.h"

#include "net/request_exchange.h"

namespace {
/// The stored cookie keeps the CR of the header line it came from; the request
/// line gets its own CR LF.
std::string CookieLine(const std::string& sessionCookie) {
    size_t end = sessionCookie.size();
    while (end > 0 && sessionCookie[end - 1] == '\r') --end;
    return "Cookie: " + sessionCookie.substr(0, end);
}

/// GET of one game page with the session cookie.
std::string FetchPage(const std::string& path, const std::string& sessionCookie) {
    return ExchangeRequest({RequestLine("GET", path), HostLine(), CookieLine(sessionCookie)});
}
}  // namespace

std::string FetchVillageOverview(const std::string& sessionCookie) {
    return FetchPage("/dorf3.php", sessionCookie);
}

std::string FetchPlayerProfile(const std::string& sessionCookie, const Account& account) {
    return FetchPage("/spieler.php?uid=" + account.playerId, sessionCookie);
}

std::string FetchBuildPage(const std::string& sessionCookie, const std::string& fieldQuery) {
    return FetchPage("/build.php?" + fieldQuery, sessionCookie);
}

std::string FetchResourcePage(const std::string& sessionCookie) {
    return FetchPage("/dorf1.php", sessionCookie);
}

std::string SwitchVillage(const std::string& sessionCookie, const std::string& villageQuery) {
    if (villageQuery.empty()) return "error";
    return FetchPage("/dorf1.php?" + villageQuery, sessionCookie);
}
