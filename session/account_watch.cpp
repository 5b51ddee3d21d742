/*
 * Runs rounds of village readings and the logins that follow an ended session, as a chain of steps
 * on the model's thread. RunOff sends the slow part of a step to the worker and posts its result
 * back to a Finish method, which updates the model and picks the next step. inFlight_ lets only
 * one such piece of work run at a time, and the phase in the model's watch state decides whether
 * rounds may start. When a chain comes to rest, WorkEnded runs the waiting tasks and arranges the
 * next round.
 */
#include "session/account_watch.h"

#include <algorithm>
#include <random>
#include <utility>

#include "base/translate.h"
#include "game/village_id.h"
#include "session/session_model.h"
#include "session/stock_reading.h"

namespace {

double RandomShare() {
    // One generator, seeded at the first call and shared by later ones without a lock, so calls
    // must not overlap.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

/// A round's readings, and why any of them could not be kept in the history.
struct RoundDone {
    VillageRound round;
    std::vector<std::string> historyProblems;
};

/// Keeps each good reading of the round in its village's history file.
std::vector<std::string> KeepInHistory(const StockHistory& history, const VillageRound& round) {
    std::vector<std::string> problems;
    for (const VillageReading& reading : round.readings) {
        // The id names the history file, so a reading whose id fails the check is left out, as is
        // a failed one.
        if (!reading.Succeeded() || !IsVillageId(reading.village.id)) continue;
        const std::optional<StockReading> line = ReadingOf(reading.village, reading.at);
        std::string error;
        // A failed append is noted and the loop goes on, so one bad file does not cost the other
        // villages their line.
        if (line && !history.Append(reading.village.id, *line, error)) problems.push_back(error);
    }
    return problems;
}

std::vector<size_t> EveryVillage(const Account& account) {
    std::vector<size_t> villages(account.villages.size());
    for (size_t i = 0; i < villages.size(); ++i) villages[i] = i;
    return villages;
}

// Falls back to the first village when none is selected.
size_t ChosenVillage(const Account& account) {
    return account.HasSelectedVillage() ? account.selectedVillage : 0;
}

}  // namespace

AccountWatch::AccountWatch(SessionModel& model, Scheduler& scheduler, Notifier& notifier,
                           WatchOptions options)
    : model_(model),
      scheduler_(scheduler),
      notifier_(notifier),
      options_(std::move(options)),
      schedule_(options_.refreshMinutes, options_.random ? options_.random : RandomShare),
      history_(options_.historyFolder),
      holds_(std::make_shared<RoundHold::Count>()),
      alive_(std::make_shared<bool>(true)) {
    // The count is shared with the holds handed out and may outlive the watch, so the destructor
    // must clear this callback.
    holds_->released = [this] { HoldsReleased(); };
}

// The flag goes first, so results already posted are dropped. Cancelling comes before the members
// are destroyed, because joining worker_ would otherwise wait for the requests to run their
// course.
AccountWatch::~AccountWatch() {
    *alive_ = false;
    holds_->released = nullptr;
    cancel_.Cancel();
}

template <typename Result>
void AccountWatch::RunOff(std::function<Result()> work, std::function<void(const Result&)> finish) {
    // Every finish callback must clear this again, or no later round could start.
    inFlight_ = true;
    Scheduler& scheduler = scheduler_;
    std::shared_ptr<bool> alive = alive_;
    // The worker's lambda captures no pointer to the watch. The flag is read in the posted part,
    // on the same thread that clears it, so the check and the call to finish cannot be split by
    // the destructor.
    worker_.Run([&scheduler, alive, work = std::move(work), finish = std::move(finish)] {
        auto result = std::make_shared<Result>(work());
        scheduler.Post([alive, result, finish] {
            if (*alive) finish(*result);
        });
    });
}

void AccountWatch::Start() {
    schedule_.Start(WallClockNow());
    PlanNextRound();
}

void AccountWatch::PlanNextRound() {
    if (!schedule_.Enabled() || model_.Watch().phase != WatchPhase::Watching) return;
    // Waits at least one second, so a schedule with nothing left still goes through the timer.
    const int64_t wait = std::max<int64_t>(1, schedule_.SecondsLeft(WallClockNow()));
    roundTimer_ = scheduler_.After(wait, [this] { OnRoundDue(); });
}

// A timer that fires before the schedule is due only plans another wait.
void AccountWatch::OnRoundDue() {
    if (schedule_.Due(WallClockNow()))
        StartRound(false);
    else
        PlanNextRound();
}

void AccountWatch::RoundNow() { StartRound(true); }

void AccountWatch::StartRound(bool evenIfNotDue) {
    if (model_.Watch().phase != WatchPhase::Watching || inFlight_) return;
    if (!evenIfNotDue && !schedule_.Due(WallClockNow())) return;
    // A round never runs beside the player's own reads: it waits for them.
    if (holds_->held > 0) {
        // Remembered rather than dropped: HoldsReleased or WorkEnded starts the round later.
        roundWaiting_ = true;
        return;
    }
    roundWaiting_ = false;
    schedule_.Began();
    BeginRound(EveryVillage(model_.GetAccount()));
}

void AccountWatch::BeginRound(std::vector<size_t> villages) {
    // Copies for the watch's thread, which never touches the model.
    const RequestContext context{model_.Server(), model_.Pool(), cancel_};
    const std::string cookie = model_.SessionCookie();
    const Account account = model_.GetAccount();
    const StockHistory history = history_;
    RunOff<RoundDone>(
        [context, cookie, account, villages = std::move(villages), history] {
            RoundDone done;
            done.round =
                RunVillageRound(context, cookie, account, villages, ChosenVillage(account));
            done.historyProblems = KeepInHistory(history, done.round);
            return done;
        },
        [this](const RoundDone& done) { FinishRound(done.round, done.historyProblems); });
}

void AccountWatch::FinishRound(const VillageRound& round,
                               const std::vector<std::string>& historyProblems) {
    // Cleared first, because the branches below may start new work, which sets it again.
    inFlight_ = false;
    bool anyRead = false;
    for (const VillageReading& reading : round.readings) {
        if (reading.failure.kind == FailureKind::Cancelled) return;  // the watch is going
        model_.ReadingArrived(reading);
        if (!reading.Succeeded()) continue;
        anyRead = true;
        TellNotices(reading);
    }
    WatchState state = model_.Watch();
    // Only the last problem is shown; a round without one clears the earlier text.
    const std::string problem = historyProblems.empty() ? "" : historyProblems.back();
    // A round that read something, or met no login form, shows the session holds.
    const bool triesEnded = (anyRead || !round.sessionEnded) && state.failedTries > 0;
    if (anyRead || !round.sessionEnded) loggedInAtOnce_ = false;
    if (triesEnded) {
        state.failedTries = 0;
        state.lastFailure = {};
    }
    if (triesEnded || state.historyProblem != problem) {
        state.historyProblem = problem;
        model_.SetWatchState(state);
    }
    if (round.sessionEnded) {
        // Kept so that the round after the login reads only what is missing.
        unread_ = round.notRead;
        // A session that ends again before anything was read is logged in
        // once more at once; a second time it counts as a failed login.
        if (justLoggedIn_ && !anyRead) {
            // If rounds after a login keep reading nothing, the first such end logs in again at
            // once, and the second counts as failed try 1 and waits 60 seconds.
            justLoggedIn_ = false;
            if (loggedInAtOnce_) {
                LoginAgainFailed({FailureKind::SessionEnded, ""});
                return;
            }
            loggedInAtOnce_ = true;
        }
        justLoggedIn_ = false;
        BeginLoginAgain();
        return;
    }
    justLoggedIn_ = false;
    unread_.clear();
    // Must come before WorkEnded, which asks the schedule whether a round is due.
    schedule_.Ended(WallClockNow());
    WorkEnded();
}

void AccountWatch::TellNotices(const VillageReading& reading) {
    // The index comes from the account copy made when the round began, so it is checked against
    // the model's present list.
    if (reading.index >= model_.GetAccount().villages.size()) return;
    const Village& village = model_.GetAccount().villages[reading.index];
    const std::string key = village.id.empty() ? "name:" + village.name : village.id;
    // Keeps the existing entry, so what was told in earlier rounds is still known; the name is
    // used only for a new one.
    auto told = told_.try_emplace(key, village.name).first;
    const std::optional<QueueStepCost> step =
        options_.firstQueueStep ? options_.firstQueueStep(reading.index) : std::nullopt;
    for (const WatchNotice& notice :
         told->second.Check(village, step, LocalMinuteOfDay(WallClockNow())))
        notifier_.Tell(notice, reading.index);
}

void AccountWatch::BeginLoginAgain() {
    loginTimer_.reset();
    const Account account = model_.GetAccount();
    if (account.password.empty()) {
        StopWatching(model_.Watch(), StopReason::NoPassword);
        return;
    }
    WatchState state = model_.Watch();
    // Leaving the Watching phase keeps StartRound and SessionLost from acting until the login is
    // settled.
    state.phase = WatchPhase::LoggingInAgain;
    model_.SetWatchState(state);
    const RequestContext context{model_.Server(), model_.Pool(), cancel_};
    RunOff<FlowResult<std::string>>(
        [context, account] { return RunLoginAgainFlow(context, account, ChosenVillage(account)); },
        [this](const FlowResult<std::string>& result) { FinishLoginAgain(result); });
}

void AccountWatch::FinishLoginAgain(const FlowResult<std::string>& result) {
    inFlight_ = false;
    if (result.failure.kind == FailureKind::Cancelled) return;  // the watch is going
    if (!result.Succeeded()) {
        LoginAgainFailed(result.failure);
        return;
    }
    // The model must have the new session first, because BeginRound takes its cookie from there.
    model_.LoggedInAgain(result.value);
    WatchState state = model_.Watch();
    state.phase = WatchPhase::Watching;
    state.loggedInAgainAt = WallClockNow();
    ++state.loginsAgain;
    // The round the session's end broke off goes on with what it had left; the
    // tries count until it has read something.
    if (!unread_.empty()) {
        model_.SetWatchState(state);
        justLoggedIn_ = true;
        // Goes straight to BeginRound, so neither the schedule nor a hold delays the rest of the
        // broken-off round.
        BeginRound(unread_);
        return;
    }
    state.failedTries = 0;
    state.lastFailure = {};
    model_.SetWatchState(state);
    WorkEnded();
}

void AccountWatch::LoginAgainFailed(const FlowFailure& failure) {
    WatchState state = model_.Watch();
    ++state.failedTries;
    state.lastFailure = failure;
    // A refused password or unknown user would fail again, so these stop at once without a wait.
    if (failure.kind == FailureKind::WrongPassword)
        return StopWatching(state, StopReason::PasswordRefused);
    if (failure.kind == FailureKind::UnknownUser)
        return StopWatching(state, StopReason::UnknownUser);
    const size_t waits = std::size(LoginAgainWaitSeconds);
    // With two waits, try 1 waits 60 seconds, try 2 waits 300, and try 3 gives up. The check also
    // keeps the index below within the array.
    if (state.failedTries > static_cast<int>(waits)) return StopWatching(state, StopReason::GaveUp);
    const int64_t wait = LoginAgainWaitSeconds[state.failedTries - 1];
    state.phase = WatchPhase::WaitingToLogInAgain;
    state.nextTryAt = WallClockNow() + wait;
    model_.SetWatchState(state);
    loginTimer_ = scheduler_.After(wait, [this] { BeginLoginAgain(); });
    WorkEnded();
}

// Takes the caller's state because it may hold a failure count not yet stored in the model.
void AccountWatch::StopWatching(WatchState state, StopReason reason) {
    state.phase = WatchPhase::Stopped;
    state.stopReason = reason;
    model_.SetWatchState(state);
    schedule_.Stop();
    roundTimer_.reset();
    loginTimer_.reset();
    unread_.clear();
    notifier_.Tell(
        {Tr("Watching stopped"),
         WatchStateText(state) + ". " + Tr("Log in again to go on watching your villages.")},
        std::nullopt);
    WorkEnded();
}

void AccountWatch::SessionLost() {
    if (model_.Watch().phase != WatchPhase::Watching) return;
    if (inFlight_) {
        // The work under way must end first; WorkEnded then begins the login.
        loginWanted_ = true;
        return;
    }
    BeginLoginAgain();
}

RoundHold AccountWatch::HoldRounds() { return RoundHold(holds_); }

void AccountWatch::HoldsReleased() {
    // The round is owed, so it starts even if the schedule no longer calls it due. If work is
    // under way, WorkEnded sees roundWaiting_ instead.
    if (roundWaiting_ && !inFlight_) StartRound(true);
}

void AccountWatch::WhenIdle(std::function<void()> task) {
    if (inFlight_) {
        idleTasks_.push_back(std::move(task));
        return;
    }
    task();
}

void AccountWatch::WorkEnded() {
    if (loginWanted_) {
        // Cleared in every phase, so a stale wish cannot cause a login later on.
        loginWanted_ = false;
        if (model_.Watch().phase == WatchPhase::Watching) {
            BeginLoginAgain();
            return;
        }
    }
    // The player's tasks first: each may take a hold that keeps the next round back.
    const std::shared_ptr<bool> alive = alive_;
    while (!idleTasks_.empty()) {
        // Taken off the queue before it runs, since the task may add others or destroy the watch.
        std::function<void()> task = std::move(idleTasks_.front());
        idleTasks_.pop_front();
        task();
        // The local copy of the flag outlives the watch and is tested first; no member may be
        // touched once it is false.
        if (!*alive || inFlight_) return;  // the rest wait for that work to end
    }
    if (model_.Watch().phase != WatchPhase::Watching) return;
    // If a task took a hold, StartRound only marks the round as waiting, and the hold's release
    // starts it.
    if (roundWaiting_ || schedule_.Due(WallClockNow()))
        StartRound(true);
    else
        PlanNextRound();
}
