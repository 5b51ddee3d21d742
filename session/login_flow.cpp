#include "base/translate.h"
#include "game/profile_parser.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/login_log.h"
#include "session/failure_mapping.h"
#include "session/flows.h"
#include "session/progress_plan.h"
#include "session/session_check.h"

namespace {
enum LoginStep : size_t { ReadTheLoginPage, LogIn, StartTheSession, ReadTheProfile };

// The post waits for the server to check the password: the longest step.
std::vector<ProgressStep> LoginSteps() {
    return {{Tr("Reading the login page\u2026"), 1},
            {Tr("Logging in\u2026"), 6},
            {Tr("Starting your session\u2026"), 1},
            {Tr("Reading your profile\u2026"), 2}};
}
}  // namespace

FlowResult<LoginResult> RunLoginFlow(const RequestContext& context, const std::string& userName,
                                     const std::string& password, const Account& account,
                                     ProgressObserver& progress) {
    return RunGuarded<LoginResult>([&](LoginResult& result) -> FlowFailure {
        ProgressPlan plan(LoginSteps(), progress);
        // One log, opened once, for every line this login writes.
        LoginLogSession log;
        const std::vector<std::string> fields = FetchLoginFormFields(context, log);
        context.cancel.ThrowIfCancelled();
        plan.Begin(LogIn);

        const std::string answer = PostLogin(context, log, fields, userName, password);
        context.cancel.ThrowIfCancelled();
        if (answer == "password") return {FailureKind::WrongPassword, ""};
        if (answer == "username") return {FailureKind::UnknownUser, ""};

        plan.Begin(StartTheSession);
        result.sessionCookie = ExtractSessionCookie(answer, log);
        if (result.sessionCookie.empty()) return {FailureKind::MissingCookie, ""};

        plan.Begin(ReadTheProfile);
        result.account = account;
        result.account.userName = userName;
        result.account.password = password;
        ParsePlayerId(answer, result.account.playerId);
        const std::string profile =
            FetchPlayerProfile(context, result.sessionCookie, result.account);
        context.cancel.ThrowIfCancelled();
        // A world that takes the login but not its cookie would read as an empty account.
        if (ShowsLoginForm(profile)) return {FailureKind::SessionNotKept, ""};
        ParseProfilePage(profile, result.account);
        return {};
    });
}
