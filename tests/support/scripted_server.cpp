/*
 * Plays a server on loopback that treats each connection as a script says: answer, stay silent,
 * reset, trickle and so on. One background thread accepts and serves connections one after
 * another, recording the received bytes in connections_ under the mutex and signalling changed_,
 * on which the test's thread waits. Apart from that record, the threads share a pipe: the
 * destructor writes one byte to it, and the thread's polls watch it so that no wait outlasts the
 * server.
 */
#include "support/scripted_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace {
ServerAction MakeAction(ServerAction::Kind kind, std::string answer) {
    ServerAction action;
    action.kind = kind;
    action.answer = std::move(answer);
    return action;
}

/// Sends every byte; a client that has gone away just ends the answer.
void SendAll(int client, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; the default SIGPIPE
        // would end the test process.
        ssize_t result = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return;
        sent += static_cast<size_t>(result);
    }
}

/// Where the head of a request ends (after its blank line), or npos.
size_t HeadEnd(const std::string& request) {
    // Scripts may meet bare line feeds as well as CRLF, and the earlier blank line wins. In "GET /
    // HTTP/1.1\r\n\r\n" the match is at 14, so the head ends at 18.
    size_t lf = request.find("\n\n");
    size_t crlf = request.find("\r\n\r\n");
    size_t end = std::string::npos;
    if (lf != std::string::npos) end = lf + 2;
    if (crlf != std::string::npos) end = std::min(end, crlf + 4);
    return end;
}

/// The Content-Length the head announces, 0 when it announces none.
size_t AnnouncedLength(const std::string& head) {
    std::string lowered = head;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading line feed ties the match to the start of a line, so "X-Content-Length:" is not
    // taken for it.
    size_t at = lowered.find("\ncontent-length:");
    if (at == std::string::npos) return 0;
    // Lowering the case keeps the length, so the offset also fits the original head. The searched
    // text is 16 characters long, and strtoul skips the space after it.
    return static_cast<size_t>(std::strtoul(head.c_str() + at + 16, nullptr, 10));
}
}  // namespace

ServerAction ServerAction::AnswerAndClose(std::string answer) {
    return MakeAction(Kind::AnswerAndClose, std::move(answer));
}
ServerAction ServerAction::AnswerAndKeepOpen(std::string answer) {
    return MakeAction(Kind::AnswerAndKeepOpen, std::move(answer));
}
ServerAction ServerAction::AnswerAndReset(std::string answer) {
    return MakeAction(Kind::AnswerAndReset, std::move(answer));
}
ServerAction ServerAction::StaySilent() { return MakeAction(Kind::StaySilent, ""); }
ServerAction ServerAction::NeverRead() { return MakeAction(Kind::NeverRead, ""); }
ServerAction ServerAction::CloseAtOnce() { return MakeAction(Kind::CloseAtOnce, ""); }
ServerAction ServerAction::Trickle(std::string answer, int intervalMs) {
    ServerAction action = MakeAction(Kind::Trickle, std::move(answer));
    action.intervalMs = intervalMs;
    return action;
}
ServerAction ServerAction::Respond(std::function<std::string(const std::string&)> respond) {
    ServerAction action = MakeAction(Kind::Respond, "");
    action.respond = std::move(respond);
    return action;
}

// Binds to port 0, so the system picks a free port, and reads it back with getsockname. The thread
// starts last because Run uses the listener and the pipe at once.
ScriptedServer::ScriptedServer(std::vector<ServerAction> script) : script_(std::move(script)) {
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) throw std::runtime_error("ScriptedServer: no pipe");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];

    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) close(listener_);
        close(wakeRead_);
        close(wakeWrite_);
        throw std::runtime_error("ScriptedServer: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&ScriptedServer::Run, this);
}

// The byte is never read, so the pipe stays readable and each later poll sees the stop too.
// Descriptors are closed after the join, since the thread may still be using them until then.
ScriptedServer::~ScriptedServer() {
    char stop = 's';
    ssize_t written = write(wakeWrite_, &stop, 1);
    (void)written;
    thread_.join();
    close(listener_);
    close(wakeRead_);
    close(wakeWrite_);
}

ServerAddress ScriptedServer::Address() const {
    ServerAddress address;
    address.host = "localhost";
    address.port = port_;
    return address;
}

// Waits for the connection to be finished so that the text is complete. After the limit it gives
// what has arrived so far, or "" when there was no such connection.
std::string ScriptedServer::Received(size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(kEventLimitMs),
                      [&] { return index < connections_.size() && connections_[index].finished; });
    return index < connections_.size() ? connections_[index].received : "";
}

bool ScriptedServer::ReceivesBytes(size_t index, int limitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
        return index < connections_.size() && !connections_[index].received.empty();
    });
}

size_t ScriptedServer::ConnectionCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_.size();
}

// Holds at once when no connection has been accepted yet, so a test that expects one should first
// wait for it.
bool ScriptedServer::AllConnectionsEnd(int limitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
        for (const Connection& connection : connections_)
            if (!connection.finished) return false;
        return true;
    });
}

// Serves one client to its end before accepting the next; others wait in the listen queue
// meanwhile. The finished mark is set after close, so a test that sees it knows the server's side
// is closed.
void ScriptedServer::Run() {
    const ServerAction closeAtOnce = ServerAction::CloseAtOnce();
    for (;;) {
        int client = AcceptNext();
        if (client < 0) return;
        size_t index;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back();
            index = connections_.size() - 1;
        }
        // The last action repeats once the script runs out: with two actions, connections 0, 1 and
        // 2 get actions 0, 1 and 1. An empty script closes each connection at once.
        Serve(client, script_.empty() ? closeAtOnce : script_[std::min(index, script_.size() - 1)],
              index);
        close(client);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            connections_[index].finished = true;
        }
        changed_.notify_all();
    }
}

int ScriptedServer::AcceptNext() {
    for (;;) {
        pollfd entries[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(entries, 2, -1) < 0 && errno != EINTR) return -1;
        // The stop is checked before the listener, so a waiting client does not delay the
        // shutdown.
        if (entries[1].revents != 0) return -1;
        if (entries[0].revents == 0) continue;
        // A failed accept, for example because the client has already gone, goes back to waiting.
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) return client;
    }
}

// Kinds that answer first read the whole request, body included, and give up if the client leaves
// before that. Returning lets Run close the socket, so each path here decides how the client sees
// the end.
void ScriptedServer::Serve(int client, const ServerAction& action, size_t index) {
    using Kind = ServerAction::Kind;
    if (action.kind == Kind::CloseAtOnce) return;
    if (action.kind == Kind::NeverRead) return HoldUnread(client);
    if (action.kind != Kind::StaySilent) {
        while (!RequestComplete(index))
            if (!ReadSome(client, index)) return;
        if (action.kind == Kind::Trickle) {
            for (char byte : action.answer)
                if (!SendSlowly(client, byte, action.intervalMs)) return;
            // Closing just the sending side marks the end of the answer while the client's
            // remaining bytes can still be read.
            shutdown(client, SHUT_WR);
        } else if (action.kind == Kind::Respond) {
            // The callback runs on the server's thread with the mutex released, and gets the raw
            // request with its head.
            SendAll(client, action.respond(ReceivedSoFar(index)));
            shutdown(client, SHUT_WR);
        } else {
            SendAll(client, action.answer);
        }
        if (action.kind == Kind::AnswerAndReset) {
            linger abort{1, 0};  // closing now sends a reset instead of an orderly end
            setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            return;
        }
        // An orderly end of the answer; the rest of the request is still read.
        if (action.kind == Kind::AnswerAndClose) shutdown(client, SHUT_WR);
    }
    // Reads on until the client closes or the server stops. This is where StaySilent and
    // AnswerAndKeepOpen hold their connection; for the others, closing with unread bytes could
    // send a reset and cost the client the end of the answer.
    while (ReadSome(client, index)) {
    }
}

void ScriptedServer::HoldUnread(int client) {
    // The smallest buffers the system allows: a client that keeps sending fills
    // them and its own send buffer with a few MiB at most, however fast the machine.
    int small = 1;
    setsockopt(client, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    setsockopt(client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    // Watches the stop pipe alone, so the client's data and even its leaving go unnoticed until
    // the server stops.
    pollfd stop{wakeRead_, POLLIN, 0};
    while (poll(&stop, 1, -1) < 0 && errno == EINTR) {
    }
}

bool ScriptedServer::SendSlowly(int client, char byte, int intervalMs) {
    // Waits the interval unless the server stops or the client goes away.
    pollfd entries[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (poll(entries, 2, intervalMs) > 0) {
        if (entries[1].revents != 0) return false;
        char probe;
        // Readable can mean data or a closed connection. Peeking tells them apart and leaves the
        // data in place.
        if (recv(client, &probe, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return false;
    }
    return send(client, &byte, 1, MSG_NOSIGNAL) == 1;
}

bool ScriptedServer::ReadSome(int client, size_t index) {
    pollfd entries[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    while (poll(entries, 2, -1) < 0)
        if (errno != EINTR) return false;
    // The stop wins over pending data, so a client that keeps sending cannot hold up the
    // destructor.
    if (entries[1].revents != 0) return false;
    char block[64 * 1024];
    ssize_t result = recv(client, block, sizeof block, 0);
    if (result <= 0) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections_[index].received.append(block, static_cast<size_t>(result));
    }
    // Wakes ReceivesBytes, which waits for the first bytes and not for the end of the connection.
    changed_.notify_all();
    return true;
}

// Parses everything received from the start each time, so a head split across reads needs no
// special care. A head of 40 bytes announcing 5 is complete at 45 bytes; without a Content-Length
// the head alone is enough.
bool ScriptedServer::RequestComplete(size_t index) {
    std::string request = ReceivedSoFar(index);
    size_t headEnd = HeadEnd(request);
    if (headEnd == std::string::npos) return false;
    return request.size() >= headEnd + AnnouncedLength(request.substr(0, headEnd));
}

// Returns a copy made under the lock, so the caller can parse it without holding up the test's
// thread.
std::string ScriptedServer::ReceivedSoFar(size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_[index].received;
}
