#include "session/flows.h"

namespace {
/// A login whose connection broke is tried once more at once: a server that
/// drops its connections does not cost a minute's wait.
constexpr int LoginTries = 2;

FlowResult<std::string> LogInAndSwitch(const RequestContext& context, const Account& account,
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
}  // namespace

FlowResult<std::string> RunLoginAgainFlow(const RequestContext& context, const Account& account,
                                          size_t chosen) {
    for (int tries = LoginTries;; --tries) {
        FlowResult<std::string> result = LogInAndSwitch(context, account, chosen);
        if (result.failure.kind != FailureKind::Connection || tries <= 1) return result;
    }
}
