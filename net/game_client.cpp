#include "net/game_client.h"

#include "game/request_target.h"
#include "net/request_exchange.h"

namespace {
/// The stored cookie keeps the CR of the header line it came from; the request
/// line gets its own line end.
std::string CookieLine(const std::string& sessionCookie) {
    size_t end = sessionCookie.size();
    while (end > 0 && sessionCookie[end - 1] == '\r') --end;
    return "Cookie: " + sessionCookie.substr(0, end);
}

HttpRequest PageRequest(const std::string& path, const std::string& sessionCookie) {
    return {"GET", path, {CookieLine(sessionCookie)}, ""};
}

/// GET of one game page with the session cookie.
std::string FetchPage(const RequestContext& context, const std::string& path,
                      const std::string& sessionCookie) {
    return ExchangeRequest(context, PageRequest(path, sessionCookie));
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

std::vector<std::string> FetchBuildPages(
    const RequestContext& context, const std::string& sessionCookie,
    const std::vector<std::string>& fieldQueries,
    const std::function<void(size_t doneBefore)>& pageDone,
    const std::function<void(size_t index, const std::string& page)>& read) {
    std::vector<HttpRequest> requests;
    requests.reserve(fieldQueries.size());
    for (const std::string& query : fieldQueries)
        requests.push_back(PageRequest(BuildPageTarget(query), sessionCookie));
    return ExchangeRequests(context, requests, pageDone, read);
}

std::string FetchResourcePage(const RequestContext& context, const std::string& sessionCookie) {
    return FetchPage(context, "/dorf1.php", sessionCookie);
}

std::string SwitchVillage(const RequestContext& context, const std::string& sessionCookie,
                          const std::string& villageQuery) {
    if (villageQuery.empty()) return "error";
    return FetchPage(context, VillageSwitchTarget(villageQuery), sessionCookie);
}
