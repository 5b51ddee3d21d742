#include "session/session_model.h"

#include "net/connection_pool.h"
#include "session/config_reader.h"
#include "session/flows.h"
#include "session/refresh_schedule.h"
#include "session/watch_events.h"

SessionModel::SessionModel() : refreshMinutes_(DefaultRefreshMinutes) {}

SessionModel::SessionModel(const Config& config)
    : server_(config.server),
      refreshMinutes_(config.refreshMinutes),
      configNamesServer_(config.serverEntry.has_value()),
      proxyProblem_(config.proxyProblem) {}

void SessionModel::MoveForward(int page) {
    pageHistory_.push_back(currentPage_);
    currentPage_ = page;
}

bool SessionModel::MoveBack() {
    if (pageHistory_.empty()) return false;
    currentPage_ = pageHistory_.back();
    pageHistory_.pop_back();
    return true;
}

bool SessionModel::TakeVillagePageStale() {
    const bool stale = villagePageStale_;
    if (stale) listSelection_ = -1;
    villagePageStale_ = false;
    return stale;
}

std::optional<size_t> SessionModel::ChosenVillage() const {
    if (listSelection_ < 0 || static_cast<size_t>(listSelection_) >= account_.villages.size())
        return std::nullopt;
    return static_cast<size_t>(listSelection_);
}

void SessionModel::LoggedIn(LoginResult& result) {
    sessionCookie_ = std::move(result.sessionCookie);
    account_ = std::move(result.account);
}

void SessionModel::LoginRefused(FailureKind kind) {
    // The cookie the answer set (none) replaces the stored one.
    if (kind == FailureKind::MissingCookie) sessionCookie_.clear();
}

void SessionModel::VillageMadeActive(size_t index, const VillageSwitched& switched) {
    account_.selectedVillage = static_cast<uint32_t>(index);
    account_.SelectedVillageRef().id = switched.villageId;
}

void SessionModel::VillageRead(const Village& village) { account_.SelectedVillageRef() = village; }

std::shared_ptr<WatchEvents> SessionModel::ToldNotices(const Village& village) {
    // A moment told in an earlier window of the village is not told again.
    const std::string key = village.id.empty() ? "name:" + village.name : village.id;
    std::shared_ptr<WatchEvents>& told = toldNotices_[key];
    if (!told) told = std::make_shared<WatchEvents>(village.name);
    return told;
}

void SessionModel::EndSession() {
    sessionCookie_.clear();
    account_ = Account();
    // The connections of the ended session close; the next login opens its own.
    server_.pool = std::make_shared<ConnectionPool>();
    toldNotices_.clear();
    listSelection_ = -1;
    villagePageStale_ = true;
    pageHistory_.clear();
    currentPage_ = StartPage;
}
