/*
 * Runs the login page's keyring calls in the background and applies their answers to the page on
 * the GUI thread. Run starts a call and EndCall takes it off the list before its handler reads the
 * answer. Start moves the state from Unavailable to Asking, and Started settles it as Available or
 * Unavailable and then runs what was queued meanwhile. Later look-ups, stores and removals need
 * Available. Two records steer them: fill_ ties a filled-in password to its server and user, and
 * known_ spares a second question about the account asked last.
 */
#include "ui/main/login_keyring.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "session/config_reader.h"
#include "session/program_settings.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/main/keyring_note.h"
#include "ui/main/login_page.h"
#include "ui/ui_context.h"

namespace {

/// Set once the offer to move config.ini's password was shown in this folder.
const char* const kOfferShownFlag = "keyring-offer-shown";
/// A keyring call that takes longer than this says so on its note.
const int kLateNoteMs = 400;
/// The user name is looked up once typing pauses this long.
const int kTypingPauseMs = 600;

// Functions rather than constants, because _() translates at the moment it is called.
wxString LookingUpText() { return _("Looking for your password in the desktop keyring…"); }
wxString StoringText() { return _("Saving your password in the desktop keyring…"); }
wxString RemovingText() { return _("Removing your password from the desktop keyring…"); }

// An answer without a password is usable too: the keyring worked and holds nothing for the
// account.
bool Usable(const KeyringAnswer& answer) { return !answer.problem && !answer.stoppedWaiting; }

/// What a call's worker brought back, read on the GUI thread after it ended.
struct WorkResult {
    KeyringAnswer answer;
    // Kept apart from the answer because the worker cannot tell who cancelled; Run's GUI-thread
    // handler decides that from stoppedByPlayer.
    bool cancelled = false;
};

/// What the page says when the keyring cannot be used, with the next step.
wxString KeyringUnavailableText(const KeyringAnswer& answer) {
    // Tested first: a stopped call carries no problem, so value_or below would turn it into Failed
    // with an empty reason.
    if (answer.stoppedWaiting)
        return _(
            "You stopped waiting for the keyring, so the password is not remembered. Open "
            "Quorvel Bot again to use the keyring.");
    switch (answer.problem.value_or(KeyringProblem::Failed)) {
        case KeyringProblem::NotRunning:
            return _(
                "No keyring is running, so the password cannot be remembered. Start your "
                "desktop's keyring (for example GNOME Keyring) and open Quorvel Bot again.");
        case KeyringProblem::Locked:
            return _(
                "The keyring stayed locked, so the password cannot be remembered. Unlock "
                "your desktop's keyring and open Quorvel Bot again.");
        default: {
            std::string reason = answer.reason;
            // The reason lands inside parentheses in mid-sentence, so "the call failed." goes in
            // as "(the call failed)".
            if (!reason.empty() && reason.back() == '.') reason.pop_back();
            // TRANSLATORS: %s is the keyring's own account of what went wrong.
            return wxString::Format(_("The keyring cannot be used, so the password cannot be "
                                      "remembered (%s). Open Quorvel Bot again to try once more."),
                                    ToDisplay(reason));
        }
    }
}

}  // namespace

/// One keyring call under way.
struct LoginKeyring::Call {
    CancelToken cancel;
    KeyringNote* note = nullptr;
    wxString waiting;
    // Lets LookUp recognise a second request for the account already being asked about.
    std::optional<KeyringAccount> account;  ///< of a look-up
    std::function<void()> then;             ///< of a look-up, once it answered
    bool stoppedByPlayer = false;
    // True once the late timer fired, which means the note was set waiting and EndCall has to undo
    // it.
    bool waitShown = false;
    wxTimer late;
};

LoginKeyring::LoginKeyring(wxWindow* panel, LoginPage& page, UiContext& context, KeyringNote& note)
    : panel_(panel), page_(page), context_(context), note_(note) {
    typingPause_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { LookUpForFields(); });
}

// Does not wait for the workers. Once calls_ is gone the weak pointers in Run's handlers expire,
// so a late answer returns before it touches this object.
LoginKeyring::~LoginKeyring() {
    for (const std::shared_ptr<Call>& call : calls_) call->cancel.Cancel();
}

// Runs from Start, after the page set its first values: SetValue sends wxEVT_TEXT, and bound
// earlier these handlers would take those values for the player's edits.
void LoginKeyring::Bind() {
    page_.UserName()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        OnAccountEdited();
        event.Skip();
    });
    page_.Server()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        OnAccountEdited();
        event.Skip();
    });
    page_.Password()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        OnPasswordEdited();
        event.Skip();
    });
    for (wxTextCtrl* field : {page_.UserName(), page_.Server()})
        field->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            // Put off until the focus change has been handled, so the look-up does not run in the
            // middle of it.
            panel_->CallAfter([this] { LookUpForFields(); });
            event.Skip();
        });
}

// `work` runs on the worker and should capture copies only; `done` runs on the GUI thread. The
// note is kept by pointer, so it must outlive the call. `done` is skipped for a call that was
// cancelled by anything but the player.
std::shared_ptr<LoginKeyring::Call> LoginKeyring::Run(KeyringNote& note, const wxString& waiting,
                                                      Work work,
                                                      std::function<void(KeyringAnswer&)> done) {
    auto call = std::make_shared<Call>();
    call->note = &note;
    call->waiting = waiting;
    calls_.push_back(call);
    // A raw pointer, since a shared one held by the handler of the call's own timer would be a
    // cycle and keep the call alive for good.
    Call* shown = call.get();
    call->late.Bind(wxEVT_TIMER, [this, shown](wxTimerEvent&) {
        shown->waitShown = true;
        KeyringNote* waitingNote = shown->note;
        waitingNote->SetWaiting(shown->waiting,
                                [this, waitingNote] { StopWaitingOn(*waitingNote); });
    });
    // An answer after 150 ms stops the timer in EndCall and the note does not flicker; one after 2
    // seconds has the note up from 400 ms on.
    call->late.StartOnce(kLateNoteMs);

    PasswordKeyring* keyring = &context_.keyring;
    // The worker holds nothing of the window's; the call goes with this object,
    // and its answer with it.
    std::weak_ptr<Call> weakCall = call;
    context_.runner.RunInBackground<WorkResult>(
        panel_,
        [keyring, work = std::move(work)](const CancelToken& cancel) {
            WorkResult result;
            try {
                // Each exception is turned into a WorkResult here, so the handler below learns of
                // failures the same way as of answers. Store and remove bring back no password.
                result.answer.password = work(*keyring, cancel);
            } catch (const KeyringUnavailable& unavailable) {
                result.answer.problem = unavailable.Problem();
                result.answer.reason = unavailable.what();
            } catch (const OperationCancelled&) {
                result.cancelled = true;
            } catch (...) {
                result.answer.problem = KeyringProblem::Failed;
                result.answer.reason = Tr("the keyring call failed unexpectedly.");
            }
            return result;
        },
        [this, weakCall, done = std::move(done)](WorkResult& result) {
            const std::shared_ptr<Call> ended = weakCall.lock();
            if (!ended) return;
            // Ended first, so that `done` and `then` find lookUp_ free and may start another call;
            // `ended` keeps this one alive after it left the list.
            EndCall(ended);
            // A call cancelled because a newer one took its place tells nothing.
            if (result.cancelled && !ended->stoppedByPlayer) return;
            // Cancelled at this point means the player pressed Cancel. An answer that beat the
            // cancel is used like any other.
            result.answer.stoppedWaiting = result.cancelled;
            done(result.answer);
            // Runs after an unusable answer too, so a login waiting for the look-up can go on and
            // ask for the password.
            if (ended->then) ended->then();
        },
        call->cancel);
    return call;
}

void LoginKeyring::EndCall(const std::shared_ptr<Call>& call) {
    call->late.Stop();
    calls_.erase(std::remove(calls_.begin(), calls_.end(), call), calls_.end());
    // A replaced look-up may end after its successor began; the comparison keeps it from clearing
    // the newer one.
    if (lookUp_ == call) lookUp_.reset();
    if (!call->waitShown) return;
    // Another call still waiting on the same note keeps it saying so.
    for (const std::shared_ptr<Call>& other : calls_)
        if (other->note == call->note && other->waitShown) {
            // The note holds one waiting text at a time. If a look-up and a store both wait and
            // the store ends, the look-up's text returns.
            KeyringNote* note = other->note;
            note->SetWaiting(other->waiting, [this, note] { StopWaitingOn(*note); });
            return;
        }
    call->note->EndWaiting();
}

// Stops calls on this note even if they are not late yet. They stay in calls_ until their workers
// return, and the note goes on waiting until EndCall.
void LoginKeyring::StopWaitingOn(KeyringNote& note) {
    for (const std::shared_ptr<Call>& call : calls_)
        if (call->note == &note) {
            call->stoppedByPlayer = true;
            call->cancel.Cancel();
        }
}

void LoginKeyring::Start(const std::optional<std::string>& configPassword) {
    configPassword_ = configPassword;
    // Stays disabled until Started knows that the keyring can be used.
    page_.RememberPassword()->Disable();
    Bind();
    try {
        // A failure here settles the state at once, without a background call; nothing can be
        // queued yet, because WhenStarted queues only while Asking.
        context_.keyring.CheckWithoutWaiting();
    } catch (const KeyringUnavailable& unavailable) {
        KeyringAnswer answer;
        answer.problem = unavailable.Problem();
        answer.reason = unavailable.what();
        SetUnavailable(answer);
        return;
    }
    state_ = State::Asking;
    // Taken once and copied into both handlers, because the fields may change before the answer.
    // Without a user name or a valid address only the keyring itself is checked.
    const std::optional<KeyringAccount> account = page_.FieldsAccount();
    Run(
        note_, LookingUpText(),
        [account](PasswordKeyring& keyring, const CancelToken& cancel) {
            keyring.CheckAvailable(cancel);
            return account ? keyring.Lookup(*account, cancel) : std::nullopt;
        },
        [this, account](KeyringAnswer& answer) { Started(account, answer); });
}

// Outside Asking, `then` runs before this returns, also when the keyring is unavailable.
void LoginKeyring::WhenStarted(std::function<void()> then) {
    if (Starting())
        whenStarted_.push_back(std::move(then));
    else
        then();
}

void LoginKeyring::Started(const std::optional<KeyringAccount>& account, KeyringAnswer& answer) {
    if (!Usable(answer)) {
        SetUnavailable(answer);
    } else {
        // Set before the queued actions and LookUpForFields below, which both read it.
        state_ = State::Available;
        page_.RememberPassword()->Enable();
        if (account) known_ = Known{*account, answer.password.has_value()};
        // A password in config.ini wins over the stored one.
        if (!configPassword_ && account) FillIfStillFor(*account, answer.password);
        if (answer.password) page_.RememberPassword()->SetValue(true);
        // A missing stored password counts as different: with "abc" in config.ini, the offer comes
        // if the keyring has "xyz" or nothing, not if it has "abc".
        if (configPassword_ && answer.password != configPassword_ &&
            !HasFolderFlag(kOfferShownFlag)) {
            SetFolderFlag(kOfferShownFlag);
            // TRANSLATORS: %s is the path of config.ini.
            note_.SetMessage(wxString::Format(_("Your password stands in %s as plain text."),
                                              ToDisplay(ConfigFilePath())),
                             _("&Move to keyring"), [this] { OnMoveToKeyring(); });
        }
    }
    std::vector<std::function<void()>> waiting;
    // Emptied before the actions run, so none can run twice. They run after a failure as well, or
    // a waiting login would hang.
    waiting.swap(whenStarted_);
    for (const auto& then : waiting) then();
    // The fields may have changed while the keyring was asked.
    LookUpForFields();
}

// OnAccountEdited clears a foreign password on edits; this checks again against the account about
// to be sent. If "abc" was filled in for ann and the account is bob, the result is "", which the
// caller treats as no password.
std::string LoginKeyring::PasswordToSend(const KeyringAccount& account) {
    const std::string typed = FromUserInput(page_.Password()->GetValue());
    if (fill_ && fill_->password == typed && fill_->account != account) {
        // Stored for another server or user: it goes nowhere else.
        page_.Password()->ChangeValue(wxEmptyString);
        page_.RememberPassword()->SetValue(false);
        fill_.reset();
        return "";
    }
    return typed;
}

// Only the last account is remembered: going from ann to bob and back to ann asks for ann again.
bool LoginKeyring::CanLookUp(const KeyringAccount& account) const {
    return state_ == State::Available && !(known_ && known_->account == account);
}

void LoginKeyring::LookUp(const KeyringAccount& account, std::function<void()> then) {
    if (lookUp_ && lookUp_->account == account) {
        // An empty `then`, as from a typing pause, leaves the one a login has set in place.
        if (then) lookUp_->then = std::move(then);
        return;
    }
    if (lookUp_) lookUp_->cancel.Cancel();  // its account is no longer the fields'
    lookUp_ = Run(
        note_, LookingUpText(),
        [account](PasswordKeyring& keyring, const CancelToken& cancel) {
            return keyring.Lookup(account, cancel);
        },
        [this, account](KeyringAnswer& answer) { LookedUp(account, answer); });
    // Set after Run returned, which relies on the answer being handled later from the event loop
    // and not inside Run.
    lookUp_->account = account;
    lookUp_->then = std::move(then);
}

void LoginKeyring::LookedUp(const KeyringAccount& account, KeyringAnswer& answer) {
    if (!Usable(answer)) return SetUnavailable(answer);
    // Recorded even when nothing is stored, or each pause in typing would ask again.
    known_ = Known{account, answer.password.has_value()};
    FillIfStillFor(account, answer.password);
}

void LoginKeyring::FillIfStillFor(const KeyringAccount& account,
                                  const std::optional<std::string>& stored) {
    // The fields may have changed since the question was asked, and a password typed meanwhile is
    // not overwritten.
    if (!stored || page_.FieldsAccount() != account || !page_.Password()->IsEmpty()) return;
    page_.Password()->ChangeValue(ToDisplay(*stored));
    fill_ = Fill{account, *stored};
    page_.RememberPassword()->SetValue(true);
}

void LoginKeyring::OnAccountEdited() {
    if (fill_) {
        // A filled-in password belongs to the server and user it was stored for.
        if (FromUserInput(page_.Password()->GetValue()) == fill_->password) {
            page_.Password()->ChangeValue(wxEmptyString);
            page_.RememberPassword()->SetValue(false);
        }
        fill_.reset();
    }
    // Each edit restarts the pause, so keys 200 ms apart cause one look-up, 600 ms after the last.
    // Edits made while Asking are caught up by Started.
    if (state_ == State::Available) typingPause_.StartOnce(kTypingPauseMs);
}

void LoginKeyring::OnPasswordEdited() {
    // Typing the same password back does not restore fill_, so KeepAfterLogin then stores it
    // again.
    if (fill_ && FromUserInput(page_.Password()->GetValue()) != fill_->password) fill_.reset();
}

void LoginKeyring::LookUpForFields() {
    // Leaving the field also leads here, so the pending pause is dropped rather than firing a
    // second time.
    typingPause_.Stop();
    if (state_ != State::Available || !page_.Password()->IsEmpty()) return;
    const std::optional<KeyringAccount> account = page_.FieldsAccount();
    if (account && CanLookUp(*account)) LookUp(*account, {});
}

void LoginKeyring::AfterLogin(const KeyringAccount& account, const std::string& password,
                              KeyringNote& note) {
    note.SetMessage(wxString());
    if (Starting()) {
        // The whole step waits, because the box is read only in KeepAfterLogin and is disabled
        // until Started. `note` is captured by reference and must still exist then.
        whenStarted_.push_back(
            [this, account, password, &note] { AfterLogin(account, password, note); });
        return;
    }
    if (state_ == State::Available) KeepAfterLogin(account, password, note);
}

void LoginKeyring::KeepAfterLogin(const KeyringAccount& account, const std::string& password,
                                  KeyringNote& note) {
    // With the box ticked, only a matching fill_ spares the store: known_ says that some password
    // is stored, not which one.
    const bool remember = page_.RememberPassword()->IsChecked();
    // Nothing to do when the keyring holds what the box asks for already.
    if (remember && fill_ && fill_->account == account && fill_->password == password) return;
    // If known_ is unset or about another account, the removal runs, since a password may be
    // stored.
    if (!remember && known_ && known_->account == account && !known_->stored) return;
    auto kept = [this, account, remember, &note](KeyringAnswer& answer) {
        if (!Usable(answer)) {
            SetUnavailable(answer);
            // SetUnavailable writes on the login page's note, which is hidden by now; this one is
            // on the page shown.
            note.SetMessage(KeyringUnavailableText(answer));
            return;
        }
        known_ = Known{account, remember};
    };
    if (remember) {
        Run(
            note, StoringText(),
            [account, password](PasswordKeyring& keyring, const CancelToken& cancel) {
                keyring.Store(account, password, cancel);
                return std::optional<std::string>();
            },
            kept);
    } else {
        Run(
            note, RemovingText(),
            [account](PasswordKeyring& keyring, const CancelToken& cancel) {
                keyring.Remove(account, cancel);
                return std::optional<std::string>();
            },
            kept);
    }
}

void LoginKeyring::OnMoveToKeyring() {
    // Read when the button is pressed, so the password is stored for the server and user standing
    // in the fields then.
    const std::optional<KeyringAccount> account = page_.FieldsAccount();
    if (state_ != State::Available || !configPassword_ || !account) return;
    const std::string password = *configPassword_;
    Run(
        note_, StoringText(),
        [account, password](PasswordKeyring& keyring, const CancelToken& cancel) {
            keyring.Store(*account, password, cancel);
            return std::optional<std::string>();
        },
        [this, account](KeyringAnswer& answer) {
            if (!Usable(answer)) return SetUnavailable(answer);
            known_ = Known{*account, true};
            page_.RememberPassword()->SetValue(true);
            // Replaces the offer and its button. config.ini is not changed here, so its password
            // still wins at the next start until the player removes the line.
            note_.SetMessage(wxString::Format(
                // TRANSLATORS: %s is the path of config.ini; "Password:" is its entry and stays.
                _("Your password is now in the keyring.\nRemove the Password: line from %s."),
                ToDisplay(ConfigFilePath())));
        });
}

// Lasts until another Start, as only Started sets Available. A password already in the field stays
// and can still be sent.
void LoginKeyring::SetUnavailable(const KeyringAnswer& answer) {
    state_ = State::Unavailable;
    page_.RememberPassword()->SetValue(false);
    page_.RememberPassword()->Disable();
    note_.SetMessage(KeyringUnavailableText(answer));
}
