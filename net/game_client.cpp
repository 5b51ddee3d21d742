/*
 * Turns each kind of page read or village switch into a GET that carries the session cookie, and
 * leaves the sending to the exchange functions. Single pages go through FetchPage and return their
 * text. The functions for several pages build the whole batch first and report each result by its
 * place in the caller's list.
 */
#include "net/game_client.h"

#include "game/request_target.h"
#include "net/request_exchange.h"

namespace {
/// The stored cookie keeps the CR of the header line it came from; the request
/// line gets its own line end.
std::string CookieLine(const std::string& sessionCookie) {
    // A stored "a=1\r" gives "Cookie: a=1". Every CR at the end is dropped, while one inside the
    // value stays.
    size_t end = sessionCookie.size();
    while (end > 0 && sessionCookie[end - 1] == '\r') --end;
    return "Cookie: " + sessionCookie.substr(0, end);
}

// The one place where requests are put together, so single and batched reads send the same cookie
// line and an empty body.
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

void FetchBuildPages(const RequestContext& context, const std::string& sessionCookie,
                     const std::vector<std::string>& fieldQueries,
                     const std::function<void(size_t index, const std::string& page)>& arrived) {
    // Built in the order of the queries, so the index handed to `arrived` is also the position in
    // `fieldQueries`.
    std::vector<HttpRequest> requests;
    requests.reserve(fieldQueries.size());
    for (const std::string& query : fieldQueries)
        requests.push_back(PageRequest(BuildPageTarget(query), sessionCookie));
    ExchangeEach(context, requests, [&](size_t index, ExchangeOutcome& outcome) {
        // A failure is thrown out of the callback and never reaches `arrived`; pages handed over
        // before it stay with the caller, who must expect a partly filled result.
        if (outcome.failure) std::rethrow_exception(outcome.failure);
        arrived(index, outcome.answer);
    });
}

std::string FetchResourcePage(const RequestContext& context, const std::string& sessionCookie) {
    return FetchPage(context, "/dorf1.php", sessionCookie);
}

std::string SwitchVillage(const RequestContext& context, const std::string& sessionCookie,
                          const std::string& villageQuery) {
    // Without a query nothing is sent: the caller gets the word "error" where a page would be, and
    // no exception.
    if (villageQuery.empty()) return "error";
    return FetchPage(context, VillageSwitchTarget(villageQuery), sessionCookie);
}

void SwitchVillages(const RequestContext& context, const std::string& sessionCookie,
                    const std::vector<std::string>& villageQueries,
                    const std::function<void(size_t index, ExchangeOutcome& outcome)>& arrived) {
    std::vector<HttpRequest> requests;
    requests.reserve(villageQueries.size());
    for (const std::string& query : villageQueries)
        requests.push_back(PageRequest(VillageSwitchTarget(query), sessionCookie));
    // Unlike in FetchBuildPages, a failure stays in its outcome, so the caller has to look at
    // `failure` before using the answer.
    ExchangeEach(context, requests, arrived);
}
