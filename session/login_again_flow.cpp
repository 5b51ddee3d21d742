#include "session/flows.h"

FlowResult<std::string> RunLoginAgainFlow(const RequestContext& context, const Account& account,
                                          size_t chosen) {
    NoProgress quiet;
    FlowResult<std::string> result;
    FlowResult<LoginResult> login =
        RunLoginFlow(context, account.userName, account.password, account, quiet);
    if (!login.Succeeded()) {
        result.failure = login.failure;
        return result;
    }
    const FlowResult<VillageSwitched> switched =
        RunSelectVillageFlow(context, login.value.sessionCookie, account, chosen, quiet);
    if (!switched.Succeeded()) {
        result.failure = switched.failure;
        return result;
    }
    result.value = std::move(login.value.sessionCookie);
    return result;
}
