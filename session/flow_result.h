#pragma once
// What a flow gives back: its value, or the one reason it failed.

#include <string>

/// Why a flow ended without its result.
enum class FailureKind {
    None,
    Connection,           ///< the server could not be reached or stopped answering (detail: why)
    Proxy,                ///< the proxy could not be used (detail: which one and why)
    AnswerTooLarge,       ///< an answer passed the size limit (detail: the message)
    WrongPassword,        ///< the server rejected the password
    UnknownUser,          ///< the server does not know the user name
    MissingCookie,        ///< the login answer set no session cookie
    SessionNotKept,       ///< the login took, but the profile page asked for it again
    LoginPageUnreadable,  ///< the login page lacked the login form
    SwitchFailed,         ///< the chosen village has no link on the overview
    UnusableLink,         ///< a page's link had a form no request may take (detail: the message)
    ResourcesUnreadable,  ///< the resource page showed no stocks (detail: the village's name)
    SessionEnded,         ///< a page that needs the session came back as the login form
    WrongVillage,         ///< a village's page showed another village (detail: the name asked for)
    OutOfMemory,          ///< memory ran out while reading or parsing
    Cancelled,            ///< the user stopped the flow
    Unexpected,           ///< anything else that went wrong (detail: what)
};

struct FlowFailure {
    FailureKind kind = FailureKind::None;
    std::string detail;

    bool Failed() const { return kind != FailureKind::None; }
};

template <typename Value>
struct FlowResult {
    Value value{};  ///< meaningful only when the flow succeeded
    FlowFailure failure;

    bool Succeeded() const { return failure.kind == FailureKind::None; }
};
