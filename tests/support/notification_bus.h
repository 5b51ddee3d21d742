#pragma once
// A private D-Bus session bus with a desktop notification server of the tests'
// own on it (support/notification_service.py), started on a socket in a fresh
// folder and stopped by pid:
//
//     NotificationBus bus;  // sets DBUS_SESSION_BUS_ADDRESS for this process
//     ... the program notifies ...
//     EXPECT_TRUE(bus.WaitForCount(1));
//     bus.Received()  // {"summary\tbody"}

#include <sys/types.h>

#include <string>
#include <vector>

class NotificationBus {
public:
    /// Starts dbus-daemon and the service; throws std::runtime_error when either
    /// is not ready within the limit. With withServer false, the bus has no
    /// notification server.
    explicit NotificationBus(bool withServer = true, int startLimitMs = 10000);
    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

    const std::string& Address() const { return address_; }
    /// The notifications received so far, "summary\tbody" each, in order.
    std::vector<std::string> Received() const;
    /// Waits until at least `count` notifications arrived; false after the limit.
    bool WaitForCount(size_t count, int limitMs = 10000) const;

private:
    std::string folder_;
    std::string address_;
    pid_t daemon_ = -1;
    pid_t service_ = -1;
};
