#pragma once
// The selection window's long operations, without a display: each runs its
// requests and parsers on the calling thread, reports its steps to the
// observer, stops when the context is cancelled, and returns its result or a
// typed failure. Nothing here throws.

#include <cstddef>
#include <string>

#include "game/records.h"
#include "net/request_context.h"
#include "session/flow_result.h"
#include "session/progress_observer.h"

/// What a successful login brings: the session cookie and the filled account.
struct LoginResult {
    std::string sessionCookie;
    Account account;
};

/// The login form, the post, the cookie and the profile. `account` is the
/// account to fill (the panel's, unchanged on failure). Steps: 10, 70, 80.
FlowResult<LoginResult> RunLoginFlow(const RequestContext& context, const std::string& userName,
                                     const std::string& password, const Account& account,
                                     ProgressObserver& progress);

/// The switch went through; the village's number from its switch link ("" when not plain digits).
struct VillageSwitched {
    std::string villageId;
};

/// Makes account.villages[villageIndex] the server's active village. No steps.
FlowResult<VillageSwitched> RunSelectVillageFlow(const RequestContext& context,
                                                 const std::string& sessionCookie,
                                                 const Account& account, size_t villageIndex,
                                                 ProgressObserver& progress);

/// The village with its fields, their details and its stocks read anew.
/// Steps: 20, then 20 + 4 x (pages read before) after each build page, then 90.
FlowResult<Village> RunResourcesFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village,
                                     ProgressObserver& progress);

/// The village with its stocks read anew from the resource page. No steps.
FlowResult<Village> RunBuildingsFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village);
/// The section window's periodic reading: the village with its stocks (and
/// crop balance) read anew from the resource page; one request. No steps.
FlowResult<Village> RunStocksRefreshFlow(const RequestContext& context,
                                         const std::string& sessionCookie, const Village& village);
/// The same reading as Buildings, for the Units section.
FlowResult<Village> RunUnitsFlow(const RequestContext& context, const std::string& sessionCookie,
                                 const Village& village);
