// The line the window shows for each state of the account watch.
#include "session/watch_state.h"

#include <gtest/gtest.h>

namespace {

TEST(WatchStateText, SaysWhereTheWatchStands) {
    // 21 * 60 + 45 is 1305 minutes into the local day. Building the moment from local time keeps
    // the expected 21:45 the same in any time zone.
    const UnixSeconds at = LocalMomentAt(1'797'000'000, 21 * 60 + 45);
    WatchState again;
    again.loggedInAgainAt = LocalMomentAt(at, 21 * 60 + 40);
    WatchState loggingIn;
    loggingIn.phase = WatchPhase::LoggingInAgain;
    WatchState waiting;
    waiting.phase = WatchPhase::WaitingToLogInAgain;
    waiting.nextTryAt = at;
    WatchState gaveUp;
    gaveUp.phase = WatchPhase::Stopped;
    gaveUp.stopReason = StopReason::GaveUp;
    // The detail ends in a period and a line break; both must be gone when the text is put in
    // parentheses.
    gaveUp.lastFailure = {FailureKind::Connection, "The game server could not be reached.\n"};
    // The copy keeps the connection failure, which shows that the text for a refused password
    // leaves the last failure out.
    WatchState refused = gaveUp;
    refused.stopReason = StopReason::PasswordRefused;
    const struct {
        const char* name;
        WatchState state;
        const char* text;
    } cases[] = {
        {"Watching", WatchState(), "Logged in"},
        {"LoggedInAgain", again, "Logged in again at 21:40"},
        {"LoggingInAgain", loggingIn, "Logged out by the game server; logging in again\u2026"},
        {"Waiting", waiting, "Logged out by the game server; trying again at 21:45"},
        {"GaveUp", gaveUp,
         "Stopped: could not log in again after three tries (The game server could not be "
         "reached)"},
        {"PasswordRefused", refused, "Stopped: the password is no longer accepted"},
    };
    for (const auto& c : cases) EXPECT_EQ(WatchStateText(c.state), c.text) << c.name;
}

TEST(FailureReasonText, FitsTheMiddleOfASentence) {
    // The detail "North" is not used for this kind. The next two checks cover the fallback for an
    // empty detail and a given detail losing its final period.
    EXPECT_EQ(FailureReasonText({FailureKind::WrongVillage, "North"}),
              "the game server showed another village");
    EXPECT_EQ(FailureReasonText({FailureKind::Connection, ""}), "the game server did not answer");
    EXPECT_EQ(FailureReasonText({FailureKind::Proxy, "The proxy refused."}), "The proxy refused");
}

}  // namespace
