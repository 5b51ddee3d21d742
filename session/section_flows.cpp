#include <vector>

#include "game/resource_parser.h"
#include "net/game_client.h"
#include "session/failure_mapping.h"
#include "session/flows.h"
#include "session/page_batch.h"
#include "session/session_check.h"

namespace {

/// The resource bar always has four stocks; fewer means the page was not the
/// resource page, and the section window would show made-up numbers.
bool StocksRead(const Village& village) { return village.stocks.size() >= 4; }

/// The resource page, or the failure that it shows the login form instead.
FlowFailure FetchSessionResourcePage(const RequestContext& context, const std::string& cookie,
                                     std::string& page) {
    page = FetchResourcePage(context, cookie);
    context.cancel.ThrowIfCancelled();
    if (ShowsLoginForm(page)) return {FailureKind::SessionEnded, ""};
    return {};
}

FlowFailure StocksFailure(const Village& village) {
    if (StocksRead(village)) return {};
    return {FailureKind::ResourcesUnreadable, village.name};
}

FlowResult<Village> ReadStocks(const RequestContext& context, const std::string& sessionCookie,
                               const Village& village) {
    return RunGuarded<Village>([&](Village& result) -> FlowFailure {
        std::string page;
        if (FlowFailure failure = FetchSessionResourcePage(context, sessionCookie, page);
            failure.kind != FailureKind::None)
            return failure;
        result = village;
        ParseResourceStocks(result, page);
        return StocksFailure(result);
    });
}

}  // namespace

FlowResult<Village> RunResourcesFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village,
                                     ProgressObserver& progress) {
    return RunGuarded<Village>([&](Village& result) -> FlowFailure {
        std::string page;
        if (FlowFailure failure = FetchSessionResourcePage(context, sessionCookie, page);
            failure.kind != FailureKind::None)
            return failure;
        result = village;
        ParseResourceFields(result, page);
        progress.Step(20, "Reading resource fields details...");

        std::vector<std::string> queries;
        for (const ResourceField& field : result.fields) queries.push_back(field.fieldQuery);
        const std::vector<std::string> buildPages = FetchBuildPages(
            context, sessionCookie, queries, context.server.connections,
            [&](size_t doneBefore) { progress.Step(20 + 4 * static_cast<int>(doneBefore), ""); });
        for (size_t i = 0; i < buildPages.size(); ++i) {
            if (ShowsLoginForm(buildPages[i])) return {FailureKind::SessionEnded, ""};
            ParseFieldDetails(result, buildPages[i], i);
        }

        progress.Step(90, "Reading current resources...");
        ParseResourceStocks(result, page);
        return StocksFailure(result);
    });
}

FlowResult<Village> RunBuildingsFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village) {
    return ReadStocks(context, sessionCookie, village);
}

FlowResult<Village> RunUnitsFlow(const RequestContext& context, const std::string& sessionCookie,
                                 const Village& village) {
    return ReadStocks(context, sessionCookie, village);
}

FlowResult<Village> RunStocksRefreshFlow(const RequestContext& context,
                                         const std::string& sessionCookie, const Village& village) {
    return ReadStocks(context, sessionCookie, village);
}
