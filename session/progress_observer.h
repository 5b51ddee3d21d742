#pragma once

#include <string>

/// Told of each step of a flow, on the flow's own thread.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    /// A value from 0 to 100; an empty text keeps the current one.
    virtual void Step(int value, const std::string& text) = 0;
};

/// For callers that show no progress.
class NoProgress : public ProgressObserver {
public:
    void Step(int, const std::string&) override {}
};
