#pragma once
// A loopback server for tests: it answers each connection from a script and
// records every byte it receives.
//
// The server listens on 127.0.0.1 on a free port and serves the connections one
// after the other on a background thread, in the order they are accepted. The
// n-th connection is served by the n-th action of the script; when the script
// runs out, the last action serves the rest (an empty script closes every
// connection at once). An answering action waits for the whole request first:
// the head up to its blank line and a Content-Length body, if one is announced.
//
//     ScriptedServer server({ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\n\r\nhi\n")});
//     context.server.address = server.Address();
//     ... make the request ...
//     EXPECT_EQ(server.Received(0), "GET / HTTP/1.1\r\n...");

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/server_address.h"
#include "support/event_limit.h"

/// What the server does with one connection.
struct ServerAction {
    enum class Kind {
        AnswerAndClose,     ///< send the answer, then close (after the client has finished sending)
        AnswerAndKeepOpen,  ///< send the answer, then keep the connection until the client closes
        AnswerAndReset,  ///< send the answer, then abort the connection (the client sees a reset)
        StaySilent,      ///< never answer; keep the connection until the client closes
        NeverRead,       ///< never read, answer nor close until the server stops; small buffers
        CloseAtOnce,     ///< close the connection as soon as it is accepted
        Trickle,         ///< send the answer one byte per interval, then close
        Respond,         ///< answer what `respond` makes of the request, then close
    };
    Kind kind = Kind::CloseAtOnce;
    std::string answer;
    int intervalMs = 0;
    std::function<std::string(const std::string& request)> respond;

    static ServerAction AnswerAndClose(std::string answer);
    static ServerAction AnswerAndKeepOpen(std::string answer);
    static ServerAction AnswerAndReset(std::string answer);
    static ServerAction StaySilent();
    static ServerAction NeverRead();
    static ServerAction CloseAtOnce();
    static ServerAction Trickle(std::string answer, int intervalMs);
    static ServerAction Respond(std::function<std::string(const std::string& request)> respond);
};

/// A scripted loopback server; the destructor stops it and closes everything.
class ScriptedServer {
public:
    explicit ScriptedServer(std::vector<ServerAction> script);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    /// The port the server listens on.
    uint16_t Port() const { return port_; }
    /// "localhost" and the port, ready for a request context.
    ServerAddress Address() const;
    /// The bytes received on the index-th connection, once that connection has
    /// ended; waits up to kEventLimitMs for it, then gives what there is.
    std::string Received(size_t index);
    /// True once the index-th connection has received a byte within the limit:
    /// the client has sent (part of) its request and waits for the answer.
    bool ReceivesBytes(size_t index, int limitMs = kEventLimitMs);
    /// The number of connections accepted so far.
    size_t ConnectionCount();
    /// True when every accepted connection has been closed by the client (or
    /// ended by the script) within the limit.
    bool AllConnectionsEnd(int limitMs = kEventLimitMs);

private:
    struct Connection {
        std::string received;
        bool finished = false;
    };

    void Run();
    void Serve(int client, const ServerAction& action, size_t index);
    /// Reads what arrives; false when the client has closed or the server stops.
    bool ReadSome(int client, size_t index);
    /// One byte after the interval; false when the client has gone or the server stops.
    bool SendSlowly(int client, char byte, int intervalMs);
    /// Holds the connection unread until the server stops.
    void HoldUnread(int client);
    bool RequestComplete(size_t index);
    std::string ReceivedSoFar(size_t index);
    int AcceptNext();

    std::vector<ServerAction> script_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Connection> connections_;
    std::thread thread_;
};
