#pragma once
// Logged-in sessions: which account a session id belongs to and which of its
// villages is the active one. Shared by the connection threads.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct Session {
    size_t account = 0;  ///< index into World::accounts
    size_t village = 0;  ///< index of the active village in the account
    std::chrono::steady_clock::time_point openedAt;
};

class SessionStore {
public:
    /// Sessions are forgotten `lifetime` after their login; never when it is zero.
    explicit SessionStore(std::chrono::milliseconds lifetime = std::chrono::milliseconds(0));

    /// Starts a session with the given village active; returns its id.
    std::string Open(size_t account, size_t village);
    void Close(const std::string& id);
    std::optional<Session> Find(const std::string& id) const;
    /// Makes the village active; false when the session is unknown.
    bool SetVillage(const std::string& id, size_t village);
    /// Forgets every session at once, as a server that restarts does; returns how many.
    size_t ForgetAll();
    /// Ages every session, as if that much more time had passed.
    void Advance(std::chrono::milliseconds time) { advanced_ += time.count(); }

private:
    static constexpr size_t kMaxSessions = 10000;
    /// True when the session has outlived its lifetime.
    bool Expired(const Session& session) const;

    std::chrono::milliseconds lifetime_;
    std::atomic<int64_t> advanced_{0};  ///< milliseconds added to the clock by Advance
    mutable std::mutex mutex_;
    std::map<std::string, Session> sessions_;
};

/// 32 random hex digits from the system's random source.
std::string RandomSessionId();
/// The value of the "sid" pair of a Cookie header, or "". Attributes that the
/// client echoes back after the pair (Path=/ and the like) are ignored.
std::string SessionIdFromCookie(const std::string& cookieHeader);
