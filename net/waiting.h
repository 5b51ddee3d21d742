#pragma once
// Bounded, cancellable waits on descriptors, and the texts that explain them.

#include <chrono>
#include <cstddef>
#include <string>

#include "net/cancel_token.h"

using WaitClock = std::chrono::steady_clock;

enum class WaitResult { Ready, TimedOut };

/// Now plus `ms`; no end at all for zero or less.
WaitClock::time_point DeadlineAfter(int ms);
/// Waits until `handle` is ready for `events` or the deadline passes. Throws
/// OperationCancelled as soon as the token is cancelled.
WaitResult WaitForHandle(int handle, short events, WaitClock::time_point deadline,
                         const CancelToken& cancel);

/// The system's text for an error number.
std::string SystemErrorText(int error);
/// "30 seconds", "1 second" or "250 milliseconds".
std::string DurationText(int ms);
/// "32 MiB", "64 KiB" or "100 bytes".
std::string SizeText(size_t bytes);
