#pragma once
// Every village of the account at a glance: each one's stocks as last read and
// moved on to now at their production, when its first store runs full and when
// its crop runs out, and the earliest of those moments on the whole account.
// The texts are UTF-8 (game names by the windows' rule), ready for a list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "game/records.h"
#include "session/session_model.h"

/// A moment a village's store comes to: full, or (the crop) run out.
struct StoreMoment {
    enum class Kind { Full, RunsOut };
    Kind kind = Kind::Full;
    size_t village = 0;    ///< index in the account's villages
    size_t stock = 0;      ///< 0 to 3, in the page's order; 3 is the crop
    int64_t minutes = 0;   ///< from now; 0 when it has come already
    bool already = false;  ///< the store is full, or the crop ran out, now
};

/// One village's row of the Villages page, in the order of its columns.
struct VillageOverviewRow {
    std::string village;                ///< the name
    bool read = false;                  ///< false until its stocks were first read
    std::array<std::string, 4> stocks;  ///< "750/800 (93%)"; "" while not read
    std::string firstFull;    ///< "Clay full in 2 h 5 min (at 23:05)", "Clay is full", "-"
    std::string cropRunsOut;  ///< "in 3 h (at 02:10 tomorrow)", "has run out", "-"
    std::string lastRead;     ///< "14:05", "not read yet"; a later failure added
};

/// The page's content at one moment.
struct AccountOverview {
    std::array<std::string, 8> headings;  ///< Village, the four stocks, First store full, ...
    std::vector<VillageOverviewRow> rows;
    std::optional<StoreMoment> next;  ///< the earliest moment on the account
    std::string nextText;             ///< "Next: Lumber full in Northwatch at 23:05"
};

/// The account's villages (`statuses` one per village, as SessionModel::StatusOf
/// tells) at `now`. The earliest moment wins; at equal times the village
/// earlier in the account, within a village the crop running out before a store
/// full, then the stock earlier on the page.
AccountOverview OverviewOf(const std::vector<Village>& villages,
                           const std::vector<VillageStatus>& statuses, UnixSeconds now);
/// The row's cells in column order.
std::array<std::string, 8> OverviewCells(const VillageOverviewRow& row);
