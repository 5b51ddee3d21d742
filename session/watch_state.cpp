/*
 * Turns where a watch stands, or why a request or login failed, into text for the player.
 * WatchStateText chooses by phase and hands a stopped watch to StoppedText, which chooses by stop
 * reason. When no single reason fits, StoppedText puts the phrase from FailureReasonText in
 * brackets, so those phrases have to read well in the middle of a sentence.
 */
#include "session/watch_state.h"

#include "base/translate.h"

namespace {
// Strips full stops and line breaks from the end in whatever mix they come, so "Timed out.\n"
// becomes "Timed out"; a text made of nothing else comes back empty.
std::string WithoutEndStop(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == '\n')) text.pop_back();
    return text;
}

std::string StoppedText(const WatchState& state) {
    switch (state.stopReason) {
        case StopReason::PasswordRefused:
            return Tr("Stopped: the password is no longer accepted");
        case StopReason::UnknownUser:
            return Tr("Stopped: the game server no longer knows the user name");
        case StopReason::NoPassword:
            return Tr("Stopped: there is no password to log in again with");
        default:
            // GaveUp lands here. The "three" is fixed wording and does not follow failedTries, so
            // it has to change together with the number of tries.
            return Fill(Tr("Stopped: could not log in again after three tries (%s)"),
                        {FailureReasonText(state.lastFailure)});
    }
}
}  // namespace

std::string FailureReasonText(const FlowFailure& failure) {
    switch (failure.kind) {
        case FailureKind::WrongPassword:
            return Tr("the password was not accepted");
        case FailureKind::UnknownUser:
            return Tr("the user name is unknown");
        case FailureKind::MissingCookie:
            return Tr("the game server started no session");
        case FailureKind::LoginPageUnreadable:
            return Tr("the game server did not offer the login form");
        case FailureKind::SwitchFailed:
            return Tr("the village has no link on the village overview");
        case FailureKind::ResourcesUnreadable:
            return Tr("the game server's page did not show the stocks");
        case FailureKind::WrongVillage:
            return Tr("the game server showed another village");
        case FailureKind::SessionEnded:
            return Tr("the game server ended the session");
        case FailureKind::OutOfMemory:
            return Tr("the computer ran out of memory");
        case FailureKind::Cancelled:
            return Tr("it was cancelled");
        default:
            // Kinds without wording of their own, Connection among them, show the detail they
            // carry, less its end stop because the caller's sentence goes on.
            if (failure.detail.empty()) return Tr("the game server did not answer");
            return WithoutEndStop(failure.detail);
    }
}

std::string WatchStateText(const WatchState& state) {
    switch (state.phase) {
        case WatchPhase::LoggingInAgain:
            return Tr("Logged out by the game server; logging in again\u2026");
        case WatchPhase::WaitingToLogInAgain:
            return Fill(Tr("Logged out by the game server; trying again at %s"),
                        {LocalClockText(state.nextTryAt)});
        case WatchPhase::Stopped:
            return StoppedText(state);
        default:
            // Once set, the time of the last login by itself takes the place of the plain text.
            if (state.loggedInAgainAt)
                return Fill(Tr("Logged in again at %s"), {LocalClockText(*state.loggedInAgainAt)});
            return Tr("Logged in");
    }
}
