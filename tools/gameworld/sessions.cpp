/*
 * Keeps logins in a map from random id to account and active village, guarded by one mutex. Open
 * hands out the id, SessionIdFromCookie gets it back out of a later request's header, and Find and
 * SetVillage look it up. Expiry is judged at lookup; expired entries stay in the map until closed,
 * forgotten or pushed out.
 */
#include "sessions.h"

#include <random>

SessionStore::SessionStore(std::chrono::milliseconds lifetime) : lifetime_(lifetime) {}

// At the limit the entry with the smallest id goes, whatever its age, because the map is ordered
// by the random ids.
std::string SessionStore::Open(size_t account, size_t village) {
    std::string id = RandomSessionId();
    std::lock_guard<std::mutex> lock(mutex_);
    // An endless stream of logins must not grow the store without bound.
    if (sessions_.size() >= kMaxSessions) sessions_.erase(sessions_.begin());
    sessions_[id] =
        Session{account, village,
                std::chrono::steady_clock::now() + std::chrono::milliseconds(advanced_.load())};
    return id;
}

// The caller holds mutex_. Open stamps sessions with the same shifted clock, so Advance ages only
// those already open: with a lifetime of 1000 ms, Advance(1000) ends them at once.
bool SessionStore::Expired(const Session& session) const {
    const auto now = std::chrono::steady_clock::now() + std::chrono::milliseconds(advanced_.load());
    return lifetime_.count() > 0 && now - session.openedAt >= lifetime_;
}

size_t SessionStore::ForgetAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t count = sessions_.size();
    sessions_.clear();
    return count;
}

void SessionStore::Close(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_.erase(id);
}

std::optional<Session> SessionStore::Find(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end() || Expired(it->second)) return std::nullopt;
    return it->second;
}

bool SessionStore::SetVillage(const std::string& id, size_t village) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end() || Expired(it->second)) return false;
    it->second.village = village;
    return true;
}

std::string RandomSessionId() {
    static std::mutex mutex;
    static std::random_device device;
    std::lock_guard<std::mutex> lock(mutex);
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    // Four draws give eight digits each, lowest four bits first.
    for (int i = 0; i < 4; ++i) {
        unsigned value = device();
        for (int j = 0; j < 8; ++j) id += kHex[(value >> (4 * j)) & 0xF];
    }
    return id;
}

// The first match wins: "a=1; sid=ab12; Path=/" gives "ab12".
std::string SessionIdFromCookie(const std::string& cookieHeader) {
    size_t pos = 0;
    while (pos < cookieHeader.size()) {
        size_t end = cookieHeader.find(';', pos);
        if (end == std::string::npos) end = cookieHeader.size();
        std::string pair = cookieHeader.substr(pos, end - pos);
        size_t a = pair.find_first_not_of(" \t");
        size_t b = pair.find_last_not_of(" \t\r");
        pair = a == std::string::npos ? "" : pair.substr(a, b - a + 1);
        if (pair.compare(0, 4, "sid=") == 0) return pair.substr(4);
        pos = end + 1;
    }
    return "";
}
