#pragma once
// Keeps the account's watch for the logged-in session: made when the model
// says LoggedIn, gone before the model forgets the session. Its rounds wait
// while the player has a box open or an operation runs (the context's
// PlayerBusy), and the player's own reads wait for a round under way. The main
// window owns it, beside the session model.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "session/account_watch.h"
#include "session/session_events.h"
#include "ui/busy_cursor.h"
#include "ui/gui_scheduler.h"

class DesktopNotifier;
class SessionModel;
struct UiContext;

class WatchKeeper {
public:
    /// `openVillage` raises the window of the village at its index (a notice's
    /// "Open"). The watch runs on the context's scheduler, else the toolkit's.
    WatchKeeper(SessionModel& model, UiContext& context, std::function<void(size_t)> openVillage);
    ~WatchKeeper();
    WatchKeeper(const WatchKeeper&) = delete;
    WatchKeeper& operator=(const WatchKeeper&) = delete;

    /// The watch goes: call before the model ends the session.
    void Stop();
    /// Runs one of the player's reads at once, or once the watch's round or
    /// login under way has ended, with the busy cursor meanwhile; another read
    /// asked for while one waits is dropped. The read's operation holds the
    /// rounds back.
    void WhenIdle(std::function<void()> task);
    /// True while a read of the player's waits for the watch.
    bool ReadWaiting() const { return waiting_.has_value(); }
    /// One of the player's operations met the login form: true when the watch
    /// logs in again by itself, false when there is no watch that can.
    bool SessionLost();
    /// The watch of the session; nullptr while none is logged in.
    AccountWatch* Watch() const { return watch_.get(); }

private:
    void OnChange(const SessionChange& change);
    void Begin();
    /// The first step of the queue in the village's open Resources window, if any.
    std::optional<QueueStepCost> FirstQueueStep(size_t village) const;

    SessionModel& model_;
    UiContext& context_;
    std::function<void(size_t)> openVillage_;
    GuiScheduler toolkitScheduler_;
    std::unique_ptr<DesktopNotifier> notifier_;
    std::unique_ptr<AccountWatch> watch_;
    std::optional<BusyCursor> waiting_;
    SessionEvents::Subscription changes_;
};
