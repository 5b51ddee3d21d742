/*
 * Turns a host name into an IPv4 address within a deadline, which getaddrinfo itself does not
 * take. LookUpAddress first tries the host as a numeric address, then lets a detached helper
 * thread make the blocking call and waits on a pipe for its one byte. Both sides own the Lookup
 * jointly, so the helper can still finish and store its result after the request has given up.
 */
#include "net/name_lookup.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "net/transport_error.h"

namespace {

/// The outcome of one lookup, shared by the waiting request and the helper thread.
struct Lookup {
    ~Lookup() {
        if (doneRead >= 0) close(doneRead);
        if (doneWrite >= 0) close(doneWrite);
    }
    std::string host;
    int doneRead = -1;
    int doneWrite = -1;
    std::mutex mutex;
    bool found = false;
    sockaddr_in address{};
    std::string why;  // the resolver's reason when nothing was found
};

/// getaddrinfo for IPv4 stream addresses; fills `address` or `why`.
bool Resolve(const std::string& host, int flags, sockaddr_in& address, std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    int result = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (result != 0 || found == nullptr) {
        // For EAI_SYSTEM the reason is in errno, so it is read before another call can change it.
        why = result == EAI_SYSTEM ? SystemErrorText(errno) : gai_strerror(result);
        if (found) freeaddrinfo(found);
        return false;
    }
    // The AF_INET hint makes ai_addr a sockaddr_in, and it must be copied out before the list is
    // freed. The port stays 0, as no service was asked for.
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = 0;
    return true;
}

void RunLookup(std::shared_ptr<Lookup> lookup) {
    sockaddr_in address{};
    std::string why;
    const bool found = Resolve(lookup->host, 0, address, why);
    {
        std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->found = found;
        lookup->address = address;
        lookup->why = why;
    }
    // Sent after the result is stored and the lock released, so the byte means that the result is
    // complete.
    const char done = 1;
    ssize_t written = write(lookup->doneWrite, &done, 1);
    (void)written;
}

std::string NotFound(const std::string& host, const std::string& why) {
    return "Could not find the game server " + host + ": " + why;
}

}  // namespace

sockaddr_in LookUpAddress(const std::string& host, WaitClock::time_point deadline, int limitMs,
                          const CancelToken& cancel) {
    sockaddr_in address{};
    std::string why;
    if (Resolve(host, AI_NUMERICHOST, address, why)) return address;

    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw TransportError(NotFound(host, SystemErrorText(errno)));
    lookup->doneRead = ends[0];
    lookup->doneWrite = ends[1];
    try {
        // The thread gets its own shared_ptr, which keeps the pipe and mutex alive for it. Joining
        // it instead would wait as long as getaddrinfo does, even past the deadline.
        std::thread(RunLookup, lookup).detach();
    } catch (const std::system_error& error) {
        throw TransportError(NotFound(host, error.what()));
    }
    if (WaitForHandle(lookup->doneRead, POLLIN, deadline, cancel) == WaitResult::TimedOut)
        throw TransportError(
            NotFound(host, "the name lookup took longer than " + DurationText(limitMs) + "."));
    std::lock_guard<std::mutex> lock(lookup->mutex);
    // The helper has written its last byte: nothing of it uses the pipe any more.
    close(lookup->doneRead);
    close(lookup->doneWrite);
    // Keeps the destructor from closing the same numbers again, which may by then belong to other
    // open files.
    lookup->doneRead = lookup->doneWrite = -1;
    if (!lookup->found) throw TransportError(NotFound(host, lookup->why));
    return lookup->address;
}
