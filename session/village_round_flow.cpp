#include <exception>
#include <string>
#include <vector>

#include "game/profile_parser.h"
#include "game/request_target.h"
#include "game/resource_parser.h"
#include "game/village_id.h"
#include "net/game_client.h"
#include "session/failure_mapping.h"
#include "session/flows.h"
#include "session/session_check.h"

namespace {

/// A page whose connection broke is asked for this often in all: a server that
/// drops its connections loses no reading to it.
constexpr int PageTries = 2;

/// True for a failure that asking once more may mend: the connection broke.
bool BrokenConnection(const FlowFailure& failure) {
    return failure.kind == FailureKind::Connection;
}

VillageReading Failed(size_t index, const FlowFailure& failure) {
    VillageReading reading;
    reading.index = index;
    reading.at = WallClockNow();
    reading.failure = failure;
    return reading;
}

/// The stocks a village's resource page shows, or why they are not the village's.
VillageReading ReadingFromPage(size_t index, const Village& asked, const std::string& askedId,
                               const std::string& page) {
    VillageReading reading;
    reading.index = index;
    reading.at = WallClockNow();
    reading.village.name = asked.name;
    reading.village.id = askedId.empty() ? asked.id : askedId;
    const std::string shown = CurrentVillageId(page);
    if (!shown.empty() && !askedId.empty() && shown != askedId) {
        reading.failure = {FailureKind::WrongVillage, asked.name};
        return reading;
    }
    ParseResourceStocks(reading.village, page);
    if (reading.village.stocks.size() < StockCount)
        reading.failure = {FailureKind::ResourcesUnreadable, asked.name};
    return reading;
}

/// The village's switch query, or why there is none that may be sent.
FlowFailure SwitchQuery(const Account& account, size_t index, const std::string& overview,
                        std::string& query) {
    query = FindVillageLink(account, index, overview);
    if (query.empty()) return {FailureKind::SwitchFailed, account.villages[index].name};
    try {
        VillageSwitchTarget(query);
    } catch (...) {
        return FailureOfCurrentException();
    }
    return {};
}

/// Asks for the villages' pages at once and adds what each brought to the round;
/// those whose connection broke are asked for again while tries are left.
void ReadAtOnce(const RequestContext& context, const std::string& cookie, const Account& account,
                const std::vector<size_t>& villages, const std::string& overview,
                VillageRound& round, int tries = PageTries) {
    std::vector<std::string> queries;
    std::vector<size_t> asked;
    for (size_t index : villages) {
        std::string query;
        if (FlowFailure failure = SwitchQuery(account, index, overview, query); failure.Failed()) {
            round.readings.push_back(Failed(index, failure));
            continue;
        }
        queries.push_back(query);
        asked.push_back(index);
    }
    if (asked.empty()) return;
    std::vector<bool> told(asked.size(), false);
    std::vector<size_t> again;
    try {
        SwitchVillages(context, cookie, queries, [&](size_t i, ExchangeOutcome& outcome) {
            told[i] = true;
            const FlowFailure failure =
                outcome.failure ? FailureOf(outcome.failure) : FlowFailure();
            if (outcome.failure && BrokenConnection(failure) && tries > 1) {
                again.push_back(asked[i]);
            } else if (outcome.failure) {
                round.readings.push_back(Failed(asked[i], failure));
            } else if (ShowsLoginForm(outcome.answer)) {
                round.sessionEnded = true;
                round.notRead.push_back(asked[i]);
            } else {
                round.readings.push_back(ReadingFromPage(asked[i], account.villages[asked[i]],
                                                         VillageIdFromLink(queries[i]),
                                                         outcome.answer));
            }
        });
    } catch (...) {
        // A cancel, or the pool itself failed: every village not yet told shares it.
        const FlowFailure failure = FailureOfCurrentException();
        for (size_t i = 0; i < asked.size(); ++i)
            if (!told[i]) round.readings.push_back(Failed(asked[i], failure));
        for (size_t index : again) round.readings.push_back(Failed(index, failure));
        return;
    }
    if (again.empty()) return;
    if (round.sessionEnded) {
        round.notRead.insert(round.notRead.end(), again.begin(), again.end());
        return;
    }
    ReadAtOnce(context, cookie, account, again, overview, round, tries - 1);
}

/// The village overview, asked for again when its connection broke.
std::string FetchOverview(const RequestContext& context, const std::string& cookie) {
    for (int tries = PageTries;; --tries) {
        try {
            std::string overview = FetchVillageOverview(context, cookie);
            context.cancel.ThrowIfCancelled();
            return overview;
        } catch (...) {
            if (tries <= 1 || !BrokenConnection(FailureOfCurrentException())) throw;
        }
    }
}

}  // namespace

VillageRound RunVillageRound(const RequestContext& context, const std::string& sessionCookie,
                             const Account& account, const std::vector<size_t>& villages,
                             size_t chosen) {
    VillageRound round;
    std::vector<size_t> others;
    bool chosenAsked = false;
    for (size_t index : villages) {
        if (index >= account.villages.size()) continue;
        if (index == chosen)
            chosenAsked = true;
        else
            others.push_back(index);
    }
    std::string overview;
    try {
        overview = FetchOverview(context, sessionCookie);
    } catch (...) {
        const FlowFailure failure = FailureOfCurrentException();
        for (size_t index : others) round.readings.push_back(Failed(index, failure));
        if (chosenAsked) round.readings.push_back(Failed(chosen, failure));
        return round;
    }
    if (ShowsLoginForm(overview)) {
        round.sessionEnded = true;
        round.notRead = others;
        if (chosenAsked) round.notRead.push_back(chosen);
        return round;
    }
    ReadAtOnce(context, sessionCookie, account, others, overview, round);
    if (!chosenAsked) return round;
    // The chosen village last and alone: the server's active village stays the player's.
    if (round.sessionEnded)
        round.notRead.push_back(chosen);
    else
        ReadAtOnce(context, sessionCookie, account, {chosen}, overview, round);
    return round;
}
