#pragma once
// Where the account's watch stands: logged in, logged in again by itself,
// waiting to try again after the server ended the session, or stopped.

#include <optional>
#include <string>

#include "base/clock.h"
#include "session/flow_result.h"

enum class WatchPhase {
    Watching,             ///< the session holds; rounds come on time
    LoggingInAgain,       ///< the server ended the session; a login is under way
    WaitingToLogInAgain,  ///< the last login failed; the next try is at nextTryAt
    Stopped,              ///< no more logins nor rounds until the player logs in
};

/// Why the watch stopped.
enum class StopReason {
    None,
    PasswordRefused,  ///< the server no longer takes the password
    UnknownUser,      ///< the server no longer knows the user name
    NoPassword,       ///< there was no password to log in with
    GaveUp,           ///< three tries failed (lastFailure says why the last did)
};

struct WatchState {
    WatchPhase phase = WatchPhase::Watching;
    /// When the watch last logged in again by itself; none before the first time.
    std::optional<UnixSeconds> loggedInAgainAt;
    /// When the next login is tried, while waiting.
    UnixSeconds nextTryAt = 0;
    /// Failed logins since the server ended the session.
    int failedTries = 0;
    /// Why the last login failed.
    FlowFailure lastFailure;
    StopReason stopReason = StopReason::None;
    /// Logins the watch made by itself in this session.
    int loginsAgain = 0;
    /// Why the last reading could not be kept in the history; "" when it was.
    std::string historyProblem;
};

/// One line for the window: "Logged in again at 21:40", "Logged out by the game
/// server; trying again at 21:45", "Stopped: the password is no longer accepted".
std::string WatchStateText(const WatchState& state);
/// Why a request or a login failed, for the middle of a sentence.
std::string FailureReasonText(const FlowFailure& failure);
