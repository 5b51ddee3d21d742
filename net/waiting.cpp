/*
 * Turns a time limit into a fixed deadline and polls one descriptor until it is ready, the
 * deadline passes or the token is cancelled. Because the deadline is absolute, several waits can
 * share one DeadlineAfter result and its single budget. The text helpers word errors, durations
 * and sizes for messages.
 */
#include "net/waiting.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "net/transport_error.h"

namespace {
// Without a wake descriptor the cancel signal is looked at this often.
const int kCancelSliceMs = 50;
}  // namespace

WaitClock::time_point DeadlineAfter(int ms) {
    if (ms <= 0) return WaitClock::time_point::max();
    return WaitClock::now() + std::chrono::milliseconds(ms);
}

WaitResult WaitForHandle(int handle, short events, WaitClock::time_point deadline,
                         const CancelToken& cancel) {
    const bool endless = deadline == WaitClock::time_point::max();
    for (;;) {
        cancel.ThrowIfCancelled();
        int left = -1;
        if (!endless) {
            // Rounded up, so 0.4 ms left waits 1 ms instead of spinning on a zero timeout.
            auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - WaitClock::now());
            left = static_cast<int>(std::clamp<long long>(rest.count(), 0, INT_MAX));
        }
        pollfd entries[2] = {{handle, events, 0}, {cancel.WakeHandle(), POLLIN, 0}};
        const nfds_t count = cancel.WakeHandle() >= 0 ? 2 : 1;
        // 300 ms left is waited in turns of at most 50 ms, each starting with a cancel check.
        if (count == 1) left = left < 0 ? kCancelSliceMs : std::min(left, kCancelSliceMs);
        const int ready = poll(entries, count, left);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw TransportError("Could not wait for the game server: " + SystemErrorText(errno));
        }
        // Errors and hang-ups are reported unasked and count as Ready too.
        if (entries[0].revents != 0) return WaitResult::Ready;
        if (!endless && WaitClock::now() >= deadline) {
            cancel.ThrowIfCancelled();
            return WaitResult::TimedOut;
        }
    }
}

std::string SystemErrorText(int error) {
    char text[256];
    return strerror_r(error, text, sizeof text);
}

std::string DurationText(int ms) {
    if (ms % 1000 != 0) return std::to_string(ms) + " milliseconds";
    int seconds = ms / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string SizeText(size_t bytes) {
    // Only exact multiples get a larger unit: 1536 stays "1536 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}
