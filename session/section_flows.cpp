#include <vector>

#include "base/translate.h"
#include "game/request_target.h"
#include "game/resource_parser.h"
#include "net/game_client.h"
#include "session/failure_mapping.h"
#include "session/flows.h"
#include "session/progress_plan.h"
#include "session/session_check.h"

namespace {

enum ResourcesStep : size_t { ReadTheResourcePage, ReadTheBuildPages, CheckTheStocks };

// One build page a field: most of the time goes there.
std::vector<ProgressStep> ResourcesSteps() {
    return {{Tr("Reading the resource fields\u2026"), 2},
            {Tr("Reading the details of each field\u2026"), 7},
            {Tr("Reading the stocks\u2026"), 1}};
}

/// The resource bar always has four stocks; fewer means the page was not the
/// resource page, and the section window would show made-up numbers.
bool StocksRead(const Village& village) { return village.stocks.size() >= 4; }

/// Which parts of the resource page a read takes.
enum class PageParts { Stocks, FieldsAndStocks };

/// `village` as its resource page shows it now, or the failure that the page
/// shows the login form instead.
FlowFailure ReadResourcePage(const RequestContext& context, const std::string& cookie,
                             PageParts parts, Village& village) {
    const std::string page = FetchResourcePage(context, cookie);
    context.cancel.ThrowIfCancelled();
    if (ShowsLoginForm(page)) return {FailureKind::SessionEnded, ""};
    if (parts == PageParts::FieldsAndStocks) ParseResourceFields(village, page);
    ParseResourceStocks(village, page);
    return {};
}

/// For callers that want the village only at the end.
class SilentResourcesObserver : public ResourcesObserver {
public:
    void PageRead(const Village&) override {}
    void FieldRead(size_t, const ResourceField&) override {}
};

FlowFailure StocksFailure(const Village& village) {
    if (StocksRead(village)) return {};
    return {FailureKind::ResourcesUnreadable, village.name};
}

FlowResult<Village> ReadStocks(const RequestContext& context, const std::string& sessionCookie,
                               const Village& village) {
    return RunGuarded<Village>([&](Village& result) -> FlowFailure {
        result = village;
        if (FlowFailure failure =
                ReadResourcePage(context, sessionCookie, PageParts::Stocks, result);
            failure.Failed())
            return failure;
        return StocksFailure(result);
    });
}

}  // namespace

FlowResult<Village> RunResourcesFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village,
                                     ProgressObserver& progress) {
    SilentResourcesObserver silent;
    return RunResourcesFlow(context, sessionCookie, village, progress, silent);
}

FlowResult<Village> RunResourcesFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village,
                                     ProgressObserver& progress, ResourcesObserver& observer) {
    return RunGuarded<Village>([&](Village& result) -> FlowFailure {
        ProgressPlan plan(ResourcesSteps(), progress);
        result = village;
        if (FlowFailure failure =
                ReadResourcePage(context, sessionCookie, PageParts::FieldsAndStocks, result);
            failure.Failed())
            return failure;
        // A page without the stocks is told of nowhere: the read fails at its end.
        const bool tell = StocksRead(result);
        if (tell) observer.PageRead(result);

        // A field whose link is not a plain build page query is not requested: its
        // cost and time stay unknown, and the queue editor counts it as left out.
        std::vector<std::string> queries;
        std::vector<size_t> fieldIndexes;
        for (size_t i = 0; i < result.fields.size(); ++i) {
            if (!IsSafeFieldQuery(result.fields[i].fieldQuery)) continue;
            queries.push_back(result.fields[i].fieldQuery);
            fieldIndexes.push_back(i);
        }
        plan.Begin(ReadTheBuildPages, queries.size());
        // All at once over the pool: multiplexed over HTTP/2, else over up to
        // `connections` keep-alive connections. Each page is read as it comes and
        // let go; a page that shows the login form ends the read, and the pages
        // after it are not told.
        bool sessionEnded = false;
        FetchBuildPages(
            context, sessionCookie, queries, [&](size_t index, const std::string& build) {
                plan.UnitDone();
                if (sessionEnded || (sessionEnded = ShowsLoginForm(build))) return;
                ParseFieldDetails(result, build, fieldIndexes[index]);
                if (tell)
                    observer.FieldRead(fieldIndexes[index], result.fields[fieldIndexes[index]]);
            });
        if (sessionEnded) return {FailureKind::SessionEnded, ""};

        plan.Begin(CheckTheStocks);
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
