/*
 * Makes another village the active one: it fetches an overview page, finds the village's link
 * there, requests that link and returns the id the link names.
 */
#include "game/profile_parser.h"
#include "game/village_id.h"
#include "net/game_client.h"
#include "session/failure_mapping.h"
#include "session/flows.h"
#include "session/session_check.h"

FlowResult<VillageSwitched> RunSelectVillageFlow(const RequestContext& context,
                                                 const std::string& sessionCookie,
                                                 const Account& account, size_t villageIndex,
                                                 ProgressObserver&) {
    return RunGuarded<VillageSwitched>([&](VillageSwitched& switched) -> FlowFailure {
        const std::string overview = FetchVillageOverview(context, sessionCookie);
        context.cancel.ThrowIfCancelled();
        if (ShowsLoginForm(overview)) return {FailureKind::SessionEnded, ""};
        const std::string query = FindVillageLink(account, villageIndex, overview);
        const std::string answer = SwitchVillage(context, sessionCookie, query);
        // A cancel that came during the request ends the flow here, though the server may already
        // have switched.
        context.cancel.ThrowIfCancelled();
        if (answer == "error") return {FailureKind::SwitchFailed, ""};
        // The id comes from the link, as the answer is only compared with "error".
        switched.villageId = VillageIdFromLink(query);
        return {};
    });
}
