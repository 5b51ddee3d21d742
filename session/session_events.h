#pragma once
// Tells the windows what changed in the session model, so that they show it
// from the model instead of keeping copies or asking flags. Listeners run on
// the model's thread, in the order they subscribed.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

/// What changed.
enum class SessionChangeKind {
    LoggedIn,       ///< a login brought a session: a new account with its villages
    LoggedOut,      ///< the session ended (Log out, or the player gave it up): nothing is logged in
    LoggedInAgain,  ///< the watch logged in again: a new cookie, the same account
    VillageRead,    ///< a village's stocks were read, or its read failed (see `village`)
    VillageChosen,  ///< the player made another village the active one
    WatchState,     ///< the watch's state changed (logged out by the server, stopped, ...)
};

struct SessionChange {
    SessionChangeKind kind = SessionChangeKind::LoggedIn;
    size_t village = 0;  ///< the village's index, for VillageRead and VillageChosen
};

using SessionListener = std::function<void(const SessionChange&)>;

/// The listeners of one session model.
class SessionEvents {
public:
    /// Ends a listener's subscription when it goes (or on Cancel).
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription();
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        /// The listener is told nothing more, even during a change being told.
        void Cancel();

    private:
        friend class SessionEvents;
        struct Entry;
        std::shared_ptr<Entry> entry_;
    };

    SessionEvents() = default;
    SessionEvents(SessionEvents&&) = default;
    SessionEvents& operator=(SessionEvents&&) = default;

    /// Adds a listener for as long as the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(SessionListener listener);
    /// Tells every current listener; a listener may subscribe or cancel meanwhile.
    void Tell(const SessionChange& change);

private:
    std::vector<std::shared_ptr<Subscription::Entry>> entries_;
};
