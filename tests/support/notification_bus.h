#pragma once
// A private D-Bus session bus with a desktop notification server on it: the
// tests' own (support/notification_service.py), which records what it gets, or
// Debian's dunst on the test display. Started on a socket in a fresh folder and
// stopped by pid:
//
//     NotificationBus bus;  // sets DBUS_SESSION_BUS_ADDRESS for this process
//     ... the program notifies ...
//     EXPECT_TRUE(bus.WaitForCount(1));
//     bus.Received()  // {"summary\tbody"}

#include <sys/types.h>

#include <string>
#include <vector>

/// Which notification server the bus has.
enum class NoticeServer {
    None,
    Recording,             ///< the tests' own, without actions
    RecordingWithActions,  ///< the tests' own, offering actions
    Dunst,                 ///< Debian's dunst, which offers actions; records nothing
};

class NotificationBus {
public:
    /// Starts dbus-daemon and the server; throws std::runtime_error when either
    /// is not ready within the limit.
    explicit NotificationBus(NoticeServer server = NoticeServer::Recording,
                             int startLimitMs = 10000);
    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

    const std::string& Address() const { return address_; }
    /// The notifications received so far, "summary\tbody" each, in order.
    std::vector<std::string> Received() const;
    /// Waits until at least `count` notifications arrived; false after the limit.
    /// With dunst: until it shows that many.
    bool WaitForCount(size_t count, int limitMs = 10000) const;
    /// The actions each notification offered, in order: its actions' keys and
    /// labels joined by tabs ("" for none). The recording server only.
    std::vector<std::string> Actions() const;
    /// Invokes the first action of the last notification, as its button would;
    /// false when the server could not be told.
    bool InvokeLastAction();

private:
    std::string folder_;
    std::string address_;
    NoticeServer server_;
    pid_t daemon_ = -1;
    pid_t service_ = -1;
};
