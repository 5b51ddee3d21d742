#pragma once
// Keeps a section window's village fresh while it is open: reads the stocks
// again every few minutes in the background, keeps each reading in the
// history, and tells the desktop about the moments the player waits for.

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/cancel_token.h"
#include "game/records.h"
#include "net/server_settings.h"
#include "session/flow_result.h"
#include "session/refresh_schedule.h"
#include "session/stock_history.h"
#include "session/watch_events.h"

class ConnectionPool;
class OperationRunner;

/// What the watch reads with and how often.
struct WatchSetup {
    ServerSettings server;
    std::shared_ptr<ConnectionPool> pool;  ///< the session's connections
    std::string sessionCookie;
    int refreshMinutes = DefaultRefreshMinutes;
    /// Runs once when the server ended the session: the usual way out (close
    /// the window, tell the user, back to the login page). It must not delete
    /// the watch before returning.
    std::function<void()> sessionEnded;
    /// What was told about the village before, shared by all its windows of the
    /// session so that a moment is told once; a memory of its own when empty.
    std::shared_ptr<WatchEvents> told;
};

/// What the watch needs from its window.
struct WatchHooks {
    std::function<Village()> village;                   ///< the village as shown now
    std::function<void(const Village&)> takeStocks;     ///< fresh stocks to show
    std::function<void(const wxString&)> showStatus;    ///< the status line's message
    std::function<void(const wxString&)> showLastRead;  ///< "Last read at 14:05"
    std::function<std::optional<QueueStepCost>()> firstQueueStep;
    std::function<bool()> notifyOn;  ///< the "Notify me" box
};

class VillageWatch : public wxEvtHandler {
public:
    /// Reads through `runner`, in the background.
    VillageWatch(const WatchSetup& setup, const WatchHooks& hooks, OperationRunner& runner);
    ~VillageWatch() override;

    /// Keeps the opening reading in the history and plans the first read.
    void Start();
    /// Stops reading for good; a read under way is cancelled and its result dropped.
    void Stop();
    /// Starts a read when one is due and nothing else is under way; run by the
    /// timer, and by tests after they set the clock.
    void CheckRefresh();
    /// Tells what the village's stocks call for (after a tick or a read).
    void CheckEvents();

    const RefreshSchedule& Schedule() const { return schedule_; }
    wxTimer& Timer() { return timer_; }

private:
    void OnTimer(wxTimerEvent& event);
    void BeginRead();
    void FinishRead(const FlowResult<Village>& result);
    void ReadFailed(const FlowFailure& failure);
    void EndSession();
    /// Keeps the village's reading in its history; a failure shows in the status.
    void Record(const Village& village, UnixSeconds time);
    void Tell(const WatchNotice& notice);
    /// Arms the timer for the next due read, or for a short retry.
    void ArmTimer(int64_t seconds);

    WatchSetup setup_;
    WatchHooks hooks_;
    OperationRunner& runner_;
    RefreshSchedule schedule_;
    StockHistory history_;
    std::shared_ptr<WatchEvents> events_;
    wxTimer timer_;
    CancelToken cancel_;
    bool stopped_ = false;
};
