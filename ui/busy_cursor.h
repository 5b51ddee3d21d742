#pragma once

/// The hourglass for the length of a long operation; ended at the latest when
/// the scope is left, also by an exception.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    /// Ends the busy cursor now (once).
    void End();

private:
    bool active_ = true;
};
