/*
 * Ties the life of an account watch to the login session: a login builds a notifier and a watch, a
 * logout takes both down. In between it connects the watch to the rest of the program, holding its
 * rounds while the player is busy, delaying tasks until it is idle and looking up the first build
 * step in open windows.
 */
#include "ui/watch/watch_keeper.h"

#include <utility>

#include "session/session_model.h"
#include "session/stock_history.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/section_windows.h"
#include "ui/ui_context.h"
#include "ui/watch/desktop_notice.h"

WatchKeeper::WatchKeeper(SessionModel& model, UiContext& context,
                         std::function<void(size_t)> openVillage)
    : model_(model), context_(context), openVillage_(std::move(openVillage)) {
    changes_ = model_.Events().Subscribe([this](const SessionChange& change) { OnChange(change); });
}

WatchKeeper::~WatchKeeper() { Stop(); }

void WatchKeeper::OnChange(const SessionChange& change) {
    // A new login is a new session: the old watch's reads belong to the old account.
    if (change.kind == SessionChangeKind::LoggedIn) Begin();
    if (change.kind == SessionChangeKind::LoggedOut) Stop();
}

void WatchKeeper::Begin() {
    Stop();
    Scheduler& scheduler = context_.watchScheduler ? *context_.watchScheduler : toolkitScheduler_;
    // The notifier must exist before the watch, which is given a reference to it; `Stop` therefore
    // drops them in the opposite order.
    notifier_ = std::make_unique<DesktopNotifier>(model_, context_.sectionWindows, openVillage_);
    watch_ = std::make_unique<AccountWatch>(
        model_, scheduler, *notifier_,
        WatchOptions{model_.RefreshMinutes(), HistoryFolderName, {}, [this](size_t village) {
                         return FirstQueueStep(village);
                     }});
    // The callback holds a bare pointer to the watch, so `Stop` has to clear it whenever the watch
    // goes.
    context_.busy.HoldWith([watch = watch_.get()] { return watch->HoldRounds(); });
    watch_->Start();
}

void WatchKeeper::Stop() {
    // The watch first: its holds go with it, so letting them go begins nothing.
    watch_.reset();
    waiting_.reset();
    context_.busy.HoldWith({});
    notifier_.reset();
}

void WatchKeeper::WhenIdle(std::function<void()> task) {
    if (!watch_ || !watch_->Busy()) {
        task();
        return;
    }
    // Only one task can wait: a further one is dropped, not queued, until the first has run or
    // `Stop` has cleared the mark.
    if (waiting_) return;
    waiting_.emplace();
    watch_->WhenIdle([this, task = std::move(task)] {
        // Cleared before the task runs, so that the task itself may ask to wait again.
        waiting_.reset();
        task();
    });
}

bool WatchKeeper::SessionLost() {
    // False means the watch did not take the matter on: there is none, it has stopped, or the
    // account holds no password.
    if (!watch_ || model_.Watch().phase == WatchPhase::Stopped ||
        model_.GetAccount().password.empty())
        return false;
    watch_->SessionLost();
    return true;
}

// The queue is read from the village's open Resources window, so without that window, or with an
// index past the last village, there is no step to report.
std::optional<QueueStepCost> WatchKeeper::FirstQueueStep(size_t village) const {
    const Account& account = model_.GetAccount();
    if (village >= account.villages.size()) return std::nullopt;
    const SectionWindow* window = context_.sectionWindows.ResourcesWindowOf(village);
    if (!window) return std::nullopt;
    return FirstQueueStepCost(account.villages[village], window->Panel()->QueuePage()->Queue());
}
