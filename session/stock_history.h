#pragma once
// The stock readings of each village, kept in History/<village id>.csv in the
// working folder: a header line, then one line per reading, oldest first.

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/size_text.h"
#include "session/stock_reading.h"

/// The folder of the history files, in the working folder.
extern const char* const HistoryFolderName;
/// The file in that folder that every append and rewrite locks (flock) while it works.
extern const char* const HistoryLockName;
/// Readings older than this, counted back from the newest, are dropped.
constexpr UnixSeconds HistoryKeptSeconds = 30 * SecondsPerDay;
/// Only this much of the end of a history file is read.
constexpr size_t HistoryReadLimit = 8 * MiB;

/// Reads and extends the history files of one folder (created private to the user).
/// Neither the folder nor a file is followed when it is a symbolic link.
class StockHistory {
public:
    explicit StockHistory(std::string folder = HistoryFolderName);

    /// Appends the reading to the village's file with one write, starting the file with
    /// the header; when its oldest line is past the kept time, the file is rewritten
    /// without the old, damaged and foreign lines instead (by the safe writer). Both
    /// under the folder's lock file, so neither loses the other's line. False with a reason.
    bool Append(const std::string& villageId, const StockReading& reading,
                std::string& error) const;
    /// The good readings of the village's file, in file order; empty when it has none.
    /// False with a reason when the file exists but cannot be read.
    bool Read(const std::string& villageId, std::vector<StockReading>& readings,
              std::string& error) const;

private:
    std::string folder_;
};
