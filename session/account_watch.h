#pragma once
// Keeps every village of the logged-in account fresh: every few minutes a
// round reads each village's stocks (the chosen village last), keeps each
// reading in the history, tells the moments the player waits for, and logs
// in again by itself when the game server ended the session. One per
// logged-in session; it lives on the model's thread, and its requests and
// files on a thread of its own. It never opens or closes a window.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/cancel_token.h"
#include "session/flows.h"
#include "session/refresh_schedule.h"
#include "session/round_hold.h"
#include "session/scheduler.h"
#include "session/stock_history.h"
#include "session/watch_events.h"
#include "session/watch_state.h"
#include "session/worker_thread.h"

class SessionModel;

/// Where the watch's notices go: the desktop, the status line.
class Notifier {
public:
    virtual ~Notifier() = default;
    /// A notice about the village at `village` (an index into the account's
    /// villages), or about the whole account when there is none.
    virtual void Tell(const WatchNotice& notice, std::optional<size_t> village) = 0;
};

/// How the watch reads.
struct WatchOptions {
    /// Minutes between rounds as ParseRefreshMinutes gives them; 0 reads none.
    int refreshMinutes = DefaultRefreshMinutes;
    /// Where History/<village id>.csv goes.
    std::string historyFolder = HistoryFolderName;
    /// Numbers from 0 to 1 that vary each wait; uniform random ones when empty.
    std::function<double()> random;
    /// The first step of the build queue the player keeps for the village, if any.
    std::function<std::optional<QueueStepCost>(size_t village)> firstQueueStep;
};

/// Login tries after the server ended the session: at once, then after these waits.
constexpr int64_t LoginAgainWaitSeconds[] = {60, 300};

class AccountWatch {
public:
    /// The model must hold a logged-in session; the watch plans its first round
    /// at Start. The model, scheduler and notifier must outlive the watch.
    AccountWatch(SessionModel& model, Scheduler& scheduler, Notifier& notifier,
                 WatchOptions options);
    /// Cancels what is under way and waits for the watch's thread; results
    /// still on their way to the model's thread are dropped.
    ~AccountWatch();
    AccountWatch(const AccountWatch&) = delete;
    AccountWatch& operator=(const AccountWatch&) = delete;

    /// Plans the first round one varied wait from now.
    void Start();
    /// A round at once, unless one is under way, the watch waits for a login,
    /// or a hold makes it wait.
    void RoundNow();
    /// Holds the rounds back until the returned hold goes: take one for a box
    /// or an operation of the player's.
    [[nodiscard]] RoundHold HoldRounds();
    /// Runs the task on the model's thread as soon as none of the watch's
    /// requests is under way: at once when none is. A round cannot begin
    /// between then and a hold that the task takes.
    void WhenIdle(std::function<void()> task);
    /// One of the player's own operations met the login form: log in again as
    /// a round would.
    void SessionLost();

    /// True while a round or a login of the watch is under way.
    bool Busy() const { return inFlight_; }
    const RefreshSchedule& Schedule() const { return schedule_; }

private:
    void OnRoundDue();
    /// Starts a round of every village unless something keeps it back.
    void StartRound(bool evenIfNotDue);
    void BeginRound(std::vector<size_t> villages);
    void FinishRound(const VillageRound& round, const std::vector<std::string>& historyProblems);
    void BeginLoginAgain();
    void FinishLoginAgain(const FlowResult<std::string>& result);
    void LoginAgainFailed(const FlowFailure& failure);
    /// Stops for good with the state given and tells so.
    void StopWatching(WatchState state, StopReason reason);
    /// The watch's work ended: what waited for it runs, and the next round is planned.
    void WorkEnded();
    void HoldsReleased();
    void PlanNextRound();
    void TellNotices(const VillageReading& reading);
    /// Runs `work` on the watch's thread, then `finish` with its result on the model's.
    template <typename Result>
    void RunOff(std::function<Result()> work, std::function<void(const Result&)> finish);

    SessionModel& model_;
    Scheduler& scheduler_;
    Notifier& notifier_;
    WatchOptions options_;
    RefreshSchedule schedule_;
    StockHistory history_;
    /// What was told about each village, keyed by its number (or "name:" and its name).
    std::map<std::string, WatchEvents> told_;
    std::unique_ptr<Scheduler::Timer> roundTimer_;
    std::unique_ptr<Scheduler::Timer> loginTimer_;
    /// The villages the round that met the login form has still to read.
    std::vector<size_t> unread_;
    std::deque<std::function<void()>> idleTasks_;
    std::shared_ptr<RoundHold::Count> holds_;
    bool inFlight_ = false;
    bool roundWaiting_ = false;  ///< a round fell due while held
    bool loginWanted_ = false;   ///< the player's operation met the login form during a round
    bool justLoggedIn_ = false;  ///< the round under way follows a login again
    /// A session ended before a round after its login read anything, and the
    /// watch logged in once more at once; the next such end counts as a failure.
    bool loggedInAtOnce_ = false;
    CancelToken cancel_;
    /// Cleared when the watch goes; results check it on the model's thread.
    std::shared_ptr<bool> alive_;
    WorkerThread worker_;  // last: joined before the rest goes
};
