#include "net/game_client.h"

#include "game/request_target.h"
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
std::string FetchPage(const RequestContext& context, const std::string& path,
                      const std::string& sessionCookie) {
    return ExchangeRequest(context, {RequestLine("GET", path), HostLine(context.server.address),
                                     CookieLine(sessionCookie)});
}
}  // namespace

std::string FetchVillageOverview(const RequestContext& context, const std::string& sessionCookie) {
    return FetchPage(context, "/dorf3.php", sessionCookie);
}

std::string FetchPlayerProfile(const RequestContext& context, const std::string& sessionCookie,
                               const Account& account) {
    return FetchPage(context, PlayerProfileTarget(account.playerId), sessionCookie);
}

std::string FetchBuildPage(const RequestContext& context, const std::string& sessionCookie,
                           const std::string& fieldQuery) {
    return FetchPage(context, BuildPageTarget(fieldQuery), sessionCookie);
}

std::string FetchResourcePage(const RequestContext& context, const std::string& sessionCookie) {
    return FetchPage(context, "/dorf1.php", sessionCookie);
}

std::string SwitchVillage(const RequestContext& context, const std::string& sessionCookie,
                          const std::string& villageQuery) {
    if (villageQuery.empty()) return "error";
    return FetchPage(context, VillageSwitchTarget(villageQuery), sessionCookie);
}
