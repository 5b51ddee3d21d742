#pragma once
// The bound of every wait in the tests for something that happens at once on an
// idle machine (a connection closing, a server starting, a log line).

/// Room enough for a machine whose cores are all busy; a passing test never
/// uses it up, so only a failing one is slowed by it.
constexpr int kEventLimitMs = 20000;
