/*
 * Runs a timed cycle of background reads for one village. The timer leads to `CheckRefresh`, which
 * starts a read, waits out a busy player or arms the timer again. A finished read comes back to
 * `FinishRead`, which stores and shows the stocks, checks for events worth telling and arms the
 * timer for the next round. Failures take the same way back to the timer, except a lost session,
 * which stops the watch for good. Everything shown goes through the hooks.
 */
#include "ui/section/village_watch.h"

#include <algorithm>
#include <random>

#include "base/clock.h"
#include "session/flows.h"
#include "ui/desktop_notice.h"
#include "ui/display_text.h"
#include "ui/operation_runner.h"

namespace {
// While the player has a box open or an operation runs, look again this soon.
constexpr int64_t BusyRetrySeconds = 2;
// wxTimer counts in int milliseconds; longer waits are split.
constexpr int64_t LongestTimerSeconds = 24 * 60 * 60;

// The generator is seeded once, on the first call, and shared by all watches. The result is at
// least 0 and below 1.
double RandomShare() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

/// The reason of a failed read, for the middle of a sentence.
std::string FailureReason(const FlowFailure& failure) {
    // Closing full stops and newlines are cut below because `ReadFailed` goes on with "; trying
    // again at": "Timed out.\n" becomes "Timed out".
    std::string reason;
    switch (failure.kind) {
        case FailureKind::ResourcesUnreadable:
            reason = "the game server's page did not show them";
            break;
        case FailureKind::OutOfMemory:
            reason = "the computer ran out of memory";
            break;
        default:
            reason = failure.detail.empty() ? "the game server did not answer" : failure.detail;
            break;
    }
    while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n')) reason.pop_back();
    return reason;
}
}  // namespace

// Without a shared `told`, the village hook is called right here for its name, so it must already
// work when the watch is constructed.
VillageWatch::VillageWatch(const WatchSetup& setup, const WatchHooks& hooks,
                           OperationRunner& runner)
    : setup_(setup),
      hooks_(hooks),
      runner_(runner),
      schedule_(setup.refreshMinutes, RandomShare),
      events_(setup.told ? setup.told : std::make_shared<WatchEvents>(hooks.village().name)),
      timer_(this) {
    Bind(wxEVT_TIMER, &VillageWatch::OnTimer, this);
}

VillageWatch::~VillageWatch() { Stop(); }

void VillageWatch::Start() {
    const UnixSeconds now = WallClockNow();
    // The opening reading is stored and checked even when refreshing is switched off; only the
    // timer depends on the schedule being enabled.
    Record(hooks_.village(), now);
    hooks_.showLastRead(wxString::Format("Last read at %s", LocalClockText(now)));
    CheckEvents();
    if (!schedule_.Enabled()) return;
    schedule_.Start(now);
    ArmTimer(schedule_.SecondsLeft(now));
}

void VillageWatch::Stop() {
    // Nothing sets this flag back, so a stopped watch can't be started again. Calling Stop twice
    // is expected: `EndSession` calls it, and later the destructor does.
    stopped_ = true;
    schedule_.Stop();
    timer_.Stop();
    cancel_.Cancel();
}

void VillageWatch::OnTimer(wxTimerEvent&) { CheckRefresh(); }

void VillageWatch::CheckRefresh() {
    const UnixSeconds now = WallClockNow();
    // While a read is under way no timer is armed here; `FinishRead` does that when the result
    // comes.
    if (stopped_ || schedule_.UnderWay()) return;
    if (!schedule_.Due(now)) {
        // The timer can fire before the read is due, because `ArmTimer` cuts long waits short; the
        // rest of the wait is armed here.
        ArmTimer(schedule_.SecondsLeft(now));
        return;
    }
    // A read never interrupts the player: it waits for the box or operation to end.
    if (runner_.ModalUnderWay()) {
        ArmTimer(BusyRetrySeconds);
        return;
    }
    BeginRead();
}

void VillageWatch::BeginRead() {
    schedule_.Began();
    hooks_.showStatus(wxString::FromUTF8("Reading\xE2\x80\xA6"));
    // The job gets copies of all it needs, so the background work never touches the watch's
    // members. Only the completion handler uses `this`.
    const ServerSettings server = setup_.server;
    const std::shared_ptr<ConnectionPool> pool = setup_.pool;
    const std::string cookie = setup_.sessionCookie;
    const Village village = hooks_.village();
    // The result is dropped once the watch is gone.
    runner_.RunInBackground<FlowResult<Village>>(
        this,
        [server, pool, cookie, village](const CancelToken& cancel) {
            return RunStocksRefreshFlow({server, pool, cancel}, cookie, village);
        },
        [this](FlowResult<Village>& result) { FinishRead(result); }, cancel_);
}

void VillageWatch::FinishRead(const FlowResult<Village>& result) {
    const UnixSeconds now = WallClockNow();
    // The schedule is told first, because `ReadFailed` and `ArmTimer` below ask it for the next
    // time.
    schedule_.Ended(now);
    if (stopped_) return;
    // This has to come before the general failure check, which would plan another try with a
    // cookie the server no longer accepts.
    if (result.failure.kind == FailureKind::SessionEnded) {
        EndSession();
        return;
    }
    if (!result.Succeeded()) {
        ReadFailed(result.failure);
        return;
    }
    Record(result.value, now);
    // The window takes the stocks before `CheckEvents`, which asks the window for its village
    // again instead of using this result.
    hooks_.takeStocks(result.value);
    hooks_.showStatus("");
    hooks_.showLastRead(wxString::Format("Last read at %s", LocalClockText(now)));
    CheckEvents();
    ArmTimer(schedule_.SecondsLeft(now));
}

void VillageWatch::ReadFailed(const FlowFailure& failure) {
    const UnixSeconds now = WallClockNow();
    // A cancelled read leaves the status line alone, but the timer is still armed so that the
    // cycle goes on.
    if (failure.kind != FailureKind::Cancelled)
        hooks_.showStatus("Could not read the stocks at " + LocalClockText(now) + ": " +
                          ToDisplay(FailureReason(failure)) + "; trying again at " +
                          LocalClockText(schedule_.NextAt()) + ".");
    ArmTimer(schedule_.SecondsLeft(now));
}

void VillageWatch::EndSession() {
    // Stopping comes first, so that no timer or read can start while the callback closes things
    // down. Telling still works afterwards, as `Tell` doesn't look at `stopped_`.
    Stop();
    if (std::optional<WatchNotice> notice = events_->SessionEnded()) Tell(*notice);
    if (setup_.sessionEnded) setup_.sessionEnded();
}

void VillageWatch::CheckEvents() {
    if (stopped_) return;
    const Village village = hooks_.village();
    const std::optional<QueueStepCost> step =
        hooks_.firstQueueStep ? hooks_.firstQueueStep() : std::nullopt;
    for (const WatchNotice& notice :
         events_->Check(village, step, LocalMinuteOfDay(WallClockNow())))
        Tell(notice);
}

void VillageWatch::Tell(const WatchNotice& notice) {
    // The status line always has it; the desktop too when the player asked for that.
    hooks_.showStatus(ToDisplay(notice.body));
    if (hooks_.notifyOn && hooks_.notifyOn()) ShowDesktopNotice(notice);
}

void VillageWatch::Record(const Village& village, UnixSeconds time) {
    if (village.id.empty()) return;  // a village without a number has no file of its own
    const std::optional<StockReading> reading = ReadingOf(village, time);
    if (!reading) return;
    std::string error;
    if (!history_.Append(village.id, *reading, error))
        hooks_.showStatus("Could not keep the stocks' history: " + ToDisplay(error));
}

void VillageWatch::ArmTimer(int64_t seconds) {
    if (stopped_ || !schedule_.Enabled()) return;
    // A wait of 0 or less becomes 1 second, and three days (259200) become 86400. That gives at
    // most 86,400,000 milliseconds, which fits an int.
    seconds = std::clamp<int64_t>(seconds, 1, LongestTimerSeconds);
    timer_.StartOnce(static_cast<int>(seconds * 1000));
}
