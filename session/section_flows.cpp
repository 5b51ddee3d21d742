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

/// Reads the build page of each of the village's fields into it, telling the
/// observer of each as it comes, and the plan (when there is one) of each page.
FlowFailure ReadFieldDetails(const RequestContext& context, const std::string& sessionCookie,
                             Village& village, ResourcesObserver& observer, ProgressPlan* plan) {
    const std::vector<size_t> fieldIndexes = FieldsWithDetailPages(village);
    std::vector<std::string> queries;
    queries.reserve(fieldIndexes.size());
    for (size_t i : fieldIndexes) queries.push_back(village.fields[i].fieldQuery);
    if (plan) plan->Begin(ReadTheBuildPages, queries.size());
    // All at once over the pool: multiplexed over HTTP/2, else over up to
    // `connections` keep-alive connections. Each page is read as it comes and
    // let go; a page that shows the login form ends the read, and the pages
    // after it are not told.
    bool sessionEnded = false;
    FetchBuildPages(context, sessionCookie, queries, [&](size_t index, const std::string& build) {
        if (plan) plan->UnitDone();
        if (sessionEnded || (sessionEnded = ShowsLoginForm(build))) return;
        ParseFieldDetails(village, build, fieldIndexes[index]);
        observer.FieldRead(fieldIndexes[index], village.fields[fieldIndexes[index]]);
    });
    if (sessionEnded) return {FailureKind::SessionEnded, ""};
    return {};
}

FlowFailure StocksFailure(const Village& village) {
    if (StocksRead(village)) return {};
    return {FailureKind::ResourcesUnreadable, village.name};
}

/// The resource page alone, failing without its stocks.
FlowResult<Village> ReadPageParts(const RequestContext& context, const std::string& sessionCookie,
                                  const Village& village, PageParts parts) {
    return RunGuarded<Village>([&](Village& result) -> FlowFailure {
        result = village;
        if (FlowFailure failure = ReadResourcePage(context, sessionCookie, parts, result);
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
        SilentResourcesObserver silent;
        if (FlowFailure failure =
                ReadFieldDetails(context, sessionCookie, result, tell ? observer : silent, &plan);
            failure.Failed())
            return failure;
        plan.Begin(CheckTheStocks);
        return StocksFailure(result);
    });
}

FlowResult<Village> RunResourcePageFlow(const RequestContext& context,
                                        const std::string& sessionCookie, const Village& village) {
    return ReadPageParts(context, sessionCookie, village, PageParts::FieldsAndStocks);
}

FlowResult<Village> RunFieldDetailsFlow(const RequestContext& context,
                                        const std::string& sessionCookie, const Village& village,
                                        ResourcesObserver& observer) {
    return RunGuarded<Village>([&](Village& result) -> FlowFailure {
        result = village;
        return ReadFieldDetails(context, sessionCookie, result, observer, nullptr);
    });
}

std::vector<size_t> FieldsWithDetailPages(const Village& village) {
    // A field whose link is not a plain build page query is not requested: its
    // cost and time stay unknown, and the queue editor counts it as left out.
    std::vector<size_t> fieldIndexes;
    for (size_t i = 0; i < village.fields.size(); ++i)
        if (IsSafeFieldQuery(village.fields[i].fieldQuery)) fieldIndexes.push_back(i);
    return fieldIndexes;
}

FlowResult<Village> RunBuildingsFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village) {
    return ReadPageParts(context, sessionCookie, village, PageParts::Stocks);
}

FlowResult<Village> RunUnitsFlow(const RequestContext& context, const std::string& sessionCookie,
                                 const Village& village) {
    return ReadPageParts(context, sessionCookie, village, PageParts::Stocks);
}
