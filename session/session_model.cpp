/*
 * Holds the state of one login session and applies the results of the flows to it. Methods that
 * change the session or its villages store the new state first and tell the listeners last, so a
 * listener reads a finished model; page moves, the list selection and a refused login are told to
 * nobody. villageStatus_ runs parallel to account_.villages: LoggedIn sizes it, both read methods
 * resize it before they index it, and EndSession empties it.
 */
#include "session/session_model.h"

#include "net/connection_pool.h"
#include "session/config_reader.h"
#include "session/flows.h"
#include "session/refresh_schedule.h"

SessionModel::SessionModel()
    : pool_(std::make_shared<ConnectionPool>()), refreshMinutes_(DefaultRefreshMinutes) {}

SessionModel::SessionModel(const Config& config)
    : server_(config.server),
      pool_(std::make_shared<ConnectionPool>()),
      refreshMinutes_(config.refreshMinutes),
      configNamesServer_(config.serverEntry.has_value()),
      proxyProblem_(config.proxyProblem) {}

void SessionModel::MoveForward(int page) {
    pageHistory_.push_back(currentPage_);
    currentPage_ = page;
}

// After moves from page 0 to 2 and then to 5 the history is 0, 2, so two calls show 2 and then 0.
bool SessionModel::MoveBack() {
    if (pageHistory_.empty()) return false;
    currentPage_ = pageHistory_.back();
    pageHistory_.pop_back();
    return true;
}

std::optional<size_t> SessionModel::ChosenVillage() const {
    // SetListSelection stores any row, so the range is checked here: with 3 villages, rows 0 to 2
    // give a value, -1 and 3 give none.
    if (listSelection_ < 0 || static_cast<size_t>(listSelection_) >= account_.villages.size())
        return std::nullopt;
    return static_cast<size_t>(listSelection_);
}

void SessionModel::LoggedIn(LoginResult& result) {
    // The cookie and the account are moved out of `result`, so the caller cannot count on them
    // there afterwards.
    sessionCookie_ = std::move(result.sessionCookie);
    account_ = std::move(result.account);
    listSelection_ = -1;  // nothing is chosen in the new account's list yet
    villageStatus_.assign(account_.villages.size(), VillageStatus());
    watch_ = WatchState();
    events_.Tell({SessionChangeKind::LoggedIn});
}

void SessionModel::LoggedInAgain(std::string sessionCookie) {
    sessionCookie_ = std::move(sessionCookie);
    events_.Tell({SessionChangeKind::LoggedInAgain});
}

void SessionModel::LoginRefused(FailureKind kind) {
    // The cookie the answer set (none) replaces the stored one.
    if (kind == FailureKind::MissingCookie) sessionCookie_.clear();
}

void SessionModel::VillageMadeActive(size_t index, const VillageSwitched& switched) {
    account_.selectedVillage = static_cast<uint32_t>(index);
    account_.SelectedVillageRef().id = switched.villageId;
    events_.Tell({SessionChangeKind::VillageChosen, index});
}

void SessionModel::VillageRead(size_t index, const Village& village, UnixSeconds at) {
    if (index >= account_.villages.size()) return;
    // Replaces the whole village, where ReadingArrived takes over just the stocks, the crop
    // production and a missing id.
    account_.villages[index] = village;
    villageStatus_.resize(account_.villages.size());
    villageStatus_[index] = VillageStatus{at, std::nullopt, {}};
    events_.Tell({SessionChangeKind::VillageRead, index});
}

void SessionModel::ReadingArrived(const VillageReading& reading) {
    if (reading.index >= account_.villages.size()) return;
    villageStatus_.resize(account_.villages.size());
    VillageStatus& status = villageStatus_[reading.index];
    if (reading.Succeeded()) {
        Village& village = account_.villages[reading.index];
        village.stocks = reading.village.stocks;
        village.cropProduction = reading.village.cropProduction;
        if (village.id.empty()) village.id = reading.village.id;
        status = VillageStatus{reading.at, std::nullopt, {}};
    } else {
        // readAt and the old stocks stay, so the last good figures remain beside the failure.
        status.failedAt = reading.at;
        status.failure = reading.failure;
    }
    events_.Tell({SessionChangeKind::VillageRead, reading.index});
}

VillageStatus SessionModel::StatusOf(size_t index) const {
    if (index >= villageStatus_.size()) return VillageStatus();
    return villageStatus_[index];
}

void SessionModel::SetWatchState(const WatchState& state) {
    watch_ = state;
    events_.Tell({SessionChangeKind::WatchState});
}

void SessionModel::EndSession() {
    sessionCookie_.clear();
    account_ = Account();
    // The connections of the ended session close; the next login opens its own.
    pool_ = std::make_shared<ConnectionPool>();
    villageStatus_.clear();
    watch_ = WatchState();
    listSelection_ = -1;
    pageHistory_.clear();
    currentPage_ = StartPage;
    events_.Tell({SessionChangeKind::LoggedOut});
}
