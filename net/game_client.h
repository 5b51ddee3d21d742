#pragma once
// The page requests: one GET each, the whole answer back. The parts of a
// target that come from pages are checked before anything is sent (see
// game/request_target.h); one of another form throws UnsafeRequestPart.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/records.h"
#include "net/request_context.h"

/// GET /dorf3.php
std::string FetchVillageOverview(const RequestContext& context, const std::string& sessionCookie);
/// GET /spieler.php?uid= + the account's playerId (digits, or none)
std::string FetchPlayerProfile(const RequestContext& context, const std::string& sessionCookie,
                               const Account& account);
/// GET /build.php? + the field query (id= and digits)
std::string FetchBuildPage(const RequestContext& context, const std::string& sessionCookie,
                           const std::string& fieldQuery);
/// FetchBuildPage for every field query at once, the answers in the order of
/// the queries; `pageDone` runs after each answer with the count before it.
/// With `read`, each page goes to it (with its query's index) as it arrives
/// and is not kept: the answers come back empty.
std::vector<std::string> FetchBuildPages(
    const RequestContext& context, const std::string& sessionCookie,
    const std::vector<std::string>& fieldQueries,
    const std::function<void(size_t doneBefore)>& pageDone,
    const std::function<void(size_t index, const std::string& page)>& read = {});
/// GET /dorf1.php
std::string FetchResourcePage(const RequestContext& context, const std::string& sessionCookie);
/// GET /dorf1.php? + the village query (newdid= and digits, then safe pairs);
/// "error" without a request when the query is empty.
std::string SwitchVillage(const RequestContext& context, const std::string& sessionCookie,
                          const std::string& villageQuery);
