#pragma once
// GNOME Keyring's secret service on a private desktop message bus, for one
// test. The bus is started once per test program and kept until it ends (the
// bus library keeps its connection to it for the whole process); while it
// runs, this process's DBUS_SESSION_BUS_ADDRESS names it. Each keyring daemon
// gets a fresh temporary folder that stands in for the user's home, so no real
// keyring is ever touched. Everything is stopped by its pid.

#include <sys/types.h>

#include <memory>
#include <string>

class SecretServiceProcess {
public:
    /// Keyring: GNOME Keyring. BusOnly: nobody owns the service's name.
    /// SilentService: the name is owned by a connection that never answers.
    enum class With { Keyring, BusOnly, SilentService };

    /// Throws std::runtime_error (with what the programs said) when they do not come up.
    explicit SecretServiceProcess(With with = With::Keyring);
    /// Stops the daemon and waits until its name has left the bus.
    ~SecretServiceProcess();
    SecretServiceProcess(const SecretServiceProcess&) = delete;
    SecretServiceProcess& operator=(const SecretServiceProcess&) = delete;

    /// What the keyring daemon printed so far.
    std::string KeyringOutput() const;
    /// With SilentService: returns once a call to the service has arrived.
    void WaitForFirstCall();
    /// The folder that holds the bus's socket, named "bus" as in a runtime folder.
    static std::string BusFolder();

private:
    struct Silent;

    void StartKeyring();
    void StopKeyring();
    void StartSilentService();
    void StopSilentService();

    std::string dir_;
    pid_t keyring_ = -1;
    std::unique_ptr<Silent> silent_;
};
