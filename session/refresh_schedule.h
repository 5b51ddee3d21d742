#pragma once
// When the section window reads its village's stocks again: every few minutes,
// each wait varied at random so that reads do not come at machine-exact times.

#include <cstdint>
#include <functional>

#include "session/stock_reading.h"

/// Minutes between reads unless config.ini says otherwise.
constexpr int DefaultRefreshMinutes = 10;
/// Fewer minutes than this count as this many: the game server is not ours to load.
constexpr int LeastRefreshMinutes = 2;
/// More minutes than this (a day) count as this many.
constexpr int MostRefreshMinutes = 24 * 60;
/// Each wait is varied by up to this share of it, up or down.
constexpr double RefreshVariation = 0.2;

/// The minutes a Refresh: value of config.ini gives: whole minutes (blanks
/// around them allowed), 0 for off, at least LeastRefreshMinutes otherwise;
/// anything that is not a whole number gives the default.
int ParseRefreshMinutes(const std::string& text);

/// The plan of reads: due after a varied wait, never while one is under way.
class RefreshSchedule {
public:
    /// `random` gives numbers from 0 to 1; minutes as ParseRefreshMinutes gives them.
    RefreshSchedule(int minutes, std::function<double()> random);

    bool Enabled() const { return minutes_ > 0; }
    /// Plans the first read one varied wait after now.
    void Start(UnixSeconds now);
    /// True when a read should begin now.
    bool Due(UnixSeconds now) const;
    /// A read began; nothing is due until it ends.
    void Began() { underWay_ = true; }
    /// The read ended, either way; the next comes one varied wait after now.
    void Ended(UnixSeconds now);
    /// No read is due ever again (the session ended, the window closes).
    void Stop() { stopped_ = true; }
    bool UnderWay() const { return underWay_; }
    /// When the next read is due.
    UnixSeconds NextAt() const { return next_; }
    /// Seconds until the next read is due, 0 when it is due already.
    int64_t SecondsLeft(UnixSeconds now) const;

private:
    /// minutes_ in seconds, varied by up to RefreshVariation either way.
    int64_t VariedWait() const;

    int minutes_;
    std::function<double()> random_;
    UnixSeconds next_ = 0;
    bool underWay_ = false;
    bool stopped_ = false;
};
