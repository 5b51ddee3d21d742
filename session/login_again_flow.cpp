#include "session/flows.h"

namespace {
/// A login whose connection broke, or whose session ended before the village
/// was chosen, is tried once more at once: a server that drops its connections
/// or forgets its sessions once does not cost a minute's wait.
constexpr int LoginTries = 2;

bool WorthTryingAtOnce(FailureKind kind) {
    return kind == FailureKind::Connection || kind == FailureKind::SessionEnded;
}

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
        if (!WorthTryingAtOnce(result.failure.kind) || tries <= 1) return result;
    }
}
