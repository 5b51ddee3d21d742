#pragma once
// Runs the local game world (quorvel-gameworld) for a test.
//
//     GameWorldProcess world(GameWorldFile("small.json"), {"--frozen"});
//     context.server.address = {"127.0.0.1", world.port()};
//     ... requests ...
//
// Any of the world's options may follow, for example a far server
// ({"--latency", "300"}) or HTTPS with certificates from MakeTestCertificates()
// ({"--tls-cert", certs.certFile, "--tls-key", certs.keyFile}).
//
// The constructor starts the server on a free loopback port, with its admin
// port on another, and reads both ports from what it prints; the destructor
// stops it with SIGTERM.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/event_limit.h"

/// Path of the built quorvel-gameworld.
std::string GameWorldBinary();
/// Path of a world file in tests/data/worlds.
std::string GameWorldFile(const std::string& name);
/// Path of the demo world that ships with the server.
std::string DemoWorldFile();

class GameWorldProcess {
public:
    /// Starts the server with --port 0 --world worldFile and the extra options.
    /// Throws std::runtime_error (with the server's error output) when it exits
    /// or prints no port within the time limit.
    explicit GameWorldProcess(const std::string& worldFile,
                              const std::vector<std::string>& extraOptions = {},
                              int startLimitMs = kEventLimitMs);
    ~GameWorldProcess();
    GameWorldProcess(const GameWorldProcess&) = delete;
    GameWorldProcess& operator=(const GameWorldProcess&) = delete;

    uint16_t port() const { return port_; }
    /// The port on 127.0.0.1 where the world takes its admin requests.
    uint16_t adminPort() const { return adminPort_; }
    pid_t pid() const { return pid_; }
    /// Makes the world forget every session (through its admin port), as a
    /// restart would; returns once it has. False when the world did not answer.
    bool ForgetSessions();
    /// Makes the world forget every session once it has answered `requests`
    /// more requests; returns once the world has taken the order.
    bool ForgetSessionsAfter(int requests);
    /// Makes the world drop every open connection, idle or busy; returns once
    /// it has. False when the world did not answer.
    bool DropConnections();
    /// Makes the world answer `requests` more requests, then drop every open
    /// connection as the next one arrives; returns once the world has taken the order.
    bool DropConnectionsAfter(int requests);
    /// Holds every build.php answer until ReleaseBuildPages (or the world
    /// stops); returns once the world has taken the order.
    bool HoldBuildPages();
    bool ReleaseBuildPages();
    /// Moves the world's clock on by `seconds` (1 to 999999): its stocks grow and
    /// its sessions age by that much; returns once it has.
    bool Advance(int64_t seconds);
    /// True while the server process has not exited.
    bool Running();
    /// Sends SIGTERM and waits up to kEventLimitMs; the exit status as waitpid
    /// gives it (-1 when it had to be killed). Later calls return the same status.
    int Stop();
    /// What the server wrote to its error output so far.
    std::string ErrorOutput() const;

private:
    /// POSTs to the admin port; true on a 200 answer.
    bool Administer(const std::string& path);

    pid_t pid_ = -1;
    uint16_t port_ = 0;
    uint16_t adminPort_ = 0;
    int status_ = -1;
    bool stopped_ = false;
    std::string errorFile_;
};

/// Outcome of a server run that is expected to end by itself.
struct GameWorldRun {
    int exitCode = -1;   ///< -1 when it did not exit in time or died by a signal
    std::string output;  ///< standard output
    std::string errorOutput;
};

/// Runs quorvel-gameworld with the arguments until it exits (killed after the limit).
GameWorldRun RunGameWorld(const std::vector<std::string>& arguments, int limitMs = kEventLimitMs);
