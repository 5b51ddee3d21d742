#pragma once
// The page requests: one GET each, the whole answer back. The parts of a
// target that come from pages are checked before anything is sent (see
// game/request_target.h); one of another form throws UnsafeRequestPart.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/records.h"
#include "net/connection_pool.h"
#include "net/request_context.h"

/// GET /dorf3.php
std::string FetchVillageOverview(const RequestContext& context, const std::string& sessionCookie);
/// GET /spieler.php?uid= + the account's playerId (digits, or none)
std::string FetchPlayerProfile(const RequestContext& context, const std::string& sessionCookie,
                               const Account& account);
/// GET /build.php? + the field query (id= and digits)
std::string FetchBuildPage(const RequestContext& context, const std::string& sessionCookie,
                           const std::string& fieldQuery);
/// FetchBuildPage for every field query at once. Each page goes to `arrived`
/// (with its query's index) on the calling thread as it comes, and is not kept.
/// The first failure stops the rest and is thrown.
void FetchBuildPages(const RequestContext& context, const std::string& sessionCookie,
                     const std::vector<std::string>& fieldQueries,
                     const std::function<void(size_t index, const std::string& page)>& arrived);
/// GET /dorf1.php
std::string FetchResourcePage(const RequestContext& context, const std::string& sessionCookie);
/// GET /dorf1.php? + the village query (newdid= and digits, then safe pairs);
/// "error" without a request when the query is empty.
std::string SwitchVillage(const RequestContext& context, const std::string& sessionCookie,
                          const std::string& villageQuery);
/// SwitchVillage for every village query at once; `arrived` runs as each
/// answer or failure comes, with its query's index, and one failure leaves the
/// others running. Throws UnsafeRequestPart, before anything is sent, for a
/// query of another form.
void SwitchVillages(const RequestContext& context, const std::string& sessionCookie,
                    const std::vector<std::string>& villageQueries,
                    const std::function<void(size_t index, ExchangeOutcome& outcome)>& arrived);
