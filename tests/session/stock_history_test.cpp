/*
 * Checks the stock history from end to end: the village number in a switch link, a reading taken
 * from a village, its CSV line, and the file that keeps those lines. The plain tests work on
 * strings and values alone, while the StockHistoryFile tests write real files in a scratch folder.
 * Each file step builds a new StockHistory, so a reading can come back only by way of the disk.
 * Several tests use the wood amount as a label and compare the list of woods to see which readings
 * survived, and in what order.
 */
#include "session/stock_history.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/village_id.h"
#include "support/event_limit.h"

namespace {

namespace fs = std::filesystem;

/// 2026-12-15T14:05:00Z
constexpr UnixSeconds Noon = 1797343500;
constexpr UnixSeconds Day = 24 * 60 * 60;

// The four amounts differ from one another, as do the four productions, so a swapped column shows;
// the last production is negative.
StockReading ReadingAt(UnixSeconds time, int64_t wood = 750) {
    StockReading reading;
    reading.time = time;
    reading.amount = {wood, 420, 310, 600};
    reading.capacity = {800, 800, 800, 900};
    reading.perHour = {15, 5, 2, -7};
    return reading;
}

// Binary mode hands back the bytes as they lie on disk, so line ends are compared too. A file that
// cannot be opened gives an empty text.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The unnamed stream ends with the statement, so the file is written
// and closed before the caller goes on.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// A fresh scratch folder; the history folder inside it does not exist yet.
class StockHistoryFile : public ::testing::Test {
protected:
    StockHistoryFile() {
        std::string pattern = (fs::temp_directory_path() / "quorvel-history-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
        folder_ = root_ / "History";
    }
    ~StockHistoryFile() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::vector<StockReading> ReadBack(const std::string& id = "42") {
        std::vector<StockReading> readings;
        std::string error;
        EXPECT_TRUE(History().Read(id, readings, error)) << error;
        return readings;
    }
    StockHistory History() const { return StockHistory(folder_.string()); }

    fs::path root_;
    fs::path folder_;
};

}  // namespace

TEST(VillageId, ComesOnlyFromAPlainNumberInTheSwitchLink) {
    // The 19 digits of 1234567890123456789 would still fit 64 bits, so that refusal comes from a
    // tighter bound, not from overflow.
    const struct {
        const char* query;
        const char* id;
    } cases[] = {
        {"newdid=3", "3"},  {"newdid=12345&gid=17", "12345"},
        {"?newdid=7", "7"}, {"a=1&newdid=8", "8"},
        {"xnewdid=9", ""},  {"newdid=", ""},
        {"newdid=1a", ""},  {"newdid=../1", ""},
        {"newdid=-4", ""},  {"newdid=1234567890123456789", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(VillageIdFromLink(c.query), c.id) << c.query;
    EXPECT_TRUE(IsVillageId("0012"));
    EXPECT_FALSE(IsVillageId("12 "));
    EXPECT_FALSE(IsVillageId(""));
}

// A line has 13 fields: the time, then four amounts, four capacities and four productions, each
// group in the order of the stocks.
TEST(StockReadingLine, HoldsUtcTimeAmountsCapacitiesAndProduction) {
    EXPECT_EQ(FormatReading(ReadingAt(Noon)),
              "2026-12-15T14:05:00Z,750,420,310,600,800,800,800,900,15,5,2,-7");
    const std::optional<StockReading> back = ParseReading(FormatReading(ReadingAt(Noon)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, Noon);
    EXPECT_EQ(back->amount, ReadingAt(Noon).amount);
    EXPECT_EQ(back->capacity, ReadingAt(Noon).capacity);
    EXPECT_EQ(back->perHour, ReadingAt(Noon).perHour);
    // A carriage return at the end is accepted, so a file with CRLF line ends still reads.
    EXPECT_TRUE(ParseReading(FormatReading(ReadingAt(Noon)) + "\r"));
    EXPECT_EQ(UtcTimeText(0), "1970-01-01T00:00:00Z");
}

// Among the refused are lines with 12 and 14 fields, a date no calendar has, hour 24, a zone other
// than Z and a number beyond 64 bits.
TEST(StockReadingLine, RefusesDamagedAndForeignLines) {
    const std::string good = "2026-12-15T14:05:00Z,750,420,310,600,800,800,800,900,15,5,2,-7";
    const char* lines[] = {
        HistoryHeader,
        "",
        "2026-12-15T14:05:00Z,750,420,310,600,800,800,800,900,15,5,2",
        "2026-12-15T14:05:00Z,750,420,310,600,800,800,800,900,15,5,2,-7,1",
        "2026-12-15 14:05:00Z,750,420,310,600,800,800,800,900,15,5,2,-7",
        "2026-02-31T14:05:00Z,750,420,310,600,800,800,800,900,15,5,2,-7",
        "2026-12-15T24:05:00Z,750,420,310,600,800,800,800,900,15,5,2,-7",
        "2026-12-15T14:05:00+01:00,750,420,310,600,800,800,800,900,15,5,2,-7",
        "2026-12-15T14:05:00Z,7 50,420,310,600,800,800,800,900,15,5,2,-7",
        "2026-12-15T14:05:00Z,1.200,420,310,600,800,800,800,900,15,5,2,-7",
        "2026-12-15T14:05:00Z,,420,310,600,800,800,800,900,15,5,2,-7",
        "2026-12-15T14:05:00Z,-,420,310,600,800,800,800,900,15,5,2,-7",
        "2026-12-15T14:05:00Z,99999999999999999999,420,310,600,800,800,800,900,15,5,2,-7",
        "<html>",
    };
    for (const char* line : lines) EXPECT_FALSE(ParseReading(line)) << line;
    // Of the five lines two count: the header, the rubbish and the line cut after `,3` are passed
    // over. The last line needs no newline, and two equal readings are both kept.
    EXPECT_EQ(ParseHistory(std::string(HistoryHeader) + "\nrubbish\n" + good + "\n" +
                           good.substr(0, 30) + "\n" + good)
                  .size(),
              2u);
}

TEST(StockReadingLine, IsTakenOnlyFromFourReadableStocks) {
    // The strings after the name are production, amount and capacity: 10 per hour, 100 held, 800
    // at most.
    Village village;
    for (const char* name : {"Wood", "Clay", "Iron", "Wheat"})
        village.stocks.push_back({name, "10", "100", "800"});
    village.stocks[3].production = "-4";
    const std::optional<StockReading> reading = ReadingOf(village, Noon);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->perHour[3], -4);
    EXPECT_EQ(reading->capacity[0], 800);

    Village unreadable = village;
    unreadable.stocks[2].amount = "?";
    EXPECT_FALSE(ReadingOf(unreadable, Noon));
    village.stocks.pop_back();
    EXPECT_FALSE(ReadingOf(village, Noon));
}

// The first append creates the folder and the file with its header; the second adds one line and
// no second header.
TEST_F(StockHistoryFile, StartsWithTheHeaderInAFolderForTheUserAlone) {
    std::string error;
    ASSERT_TRUE(History().Append("42", ReadingAt(Noon), error)) << error;
    ASSERT_TRUE(History().Append("42", ReadingAt(Noon + 600, 760), error)) << error;
    EXPECT_EQ(FileText(folder_ / "42.csv"), std::string(HistoryHeader) + "\n" +
                                                FormatReading(ReadingAt(Noon)) + "\n" +
                                                FormatReading(ReadingAt(Noon + 600, 760)) + "\n");
    EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::vector<StockReading> back = ReadBack();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].amount[0], 760);
}

TEST_F(StockHistoryFile, LooseFolderIsMadePrivate) {
    fs::create_directory(folder_);
    chmod(folder_.c_str(), 0755);
    std::string error;
    ASSERT_TRUE(History().Append("42", ReadingAt(Noon), error)) << error;
    EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(StockHistoryFile, DropsReadingsOlderThanThirtyDaysWhenNextWritten) {
    fs::create_directory(folder_);
    // Woods 1 to 3 mark readings 31, 30 and 1 days older than the one appended next, with a
    // damaged line among them.
    WriteText(folder_ / "42.csv",
              std::string(HistoryHeader) + "\n" + FormatReading(ReadingAt(Noon - 31 * Day, 1)) +
                  "\n" + "damaged,line\n" + FormatReading(ReadingAt(Noon - 30 * Day, 2)) + "\n" +
                  FormatReading(ReadingAt(Noon - Day, 3)) + "\n");
    std::string error;
    ASSERT_TRUE(History().Append("42", ReadingAt(Noon, 4), error)) << error;
    std::vector<int64_t> woods;
    for (const StockReading& reading : ReadBack()) woods.push_back(reading.amount[0]);
    // The limit is inclusive and counts back from the appended reading's time: exactly 30 days is
    // kept, 31 is dropped.
    EXPECT_EQ(woods, (std::vector<int64_t>{2, 3, 4}));
    EXPECT_EQ(FileText(folder_ / "42.csv").rfind(HistoryHeader, 0), 0u);
    EXPECT_EQ(FileText(folder_ / "42.csv").find("damaged"), std::string::npos);
    // The history and the lock file: no temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_regular_file(folder_ / HistoryLockName));
}

/// True once another thread of this process waits for an flock lock (/proc/locks
/// lists a waiter with "->"), within the limit.
bool SomeoneWaitsForALock() {
    // The blanks on both sides keep pid 12 from matching inside 3120.
    const std::string pid = " " + std::to_string(::getpid()) + " ";
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventLimitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream locks("/proc/locks");
        std::string line;
        while (std::getline(locks, line))
            if (line.find("-> FLOCK") != std::string::npos && line.find(pid) != std::string::npos)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Another writer holds the folder while it replaces the file (as a rewrite does):
// an append that waited for it lands in the new file, not in the replaced one.
TEST_F(StockHistoryFile, AnAppendWaitingForARewriteLandsInTheNewFile) {
    if (!fs::exists("/proc/locks")) GTEST_SKIP() << "no /proc/locks to see the wait";
    std::string error;
    ASSERT_TRUE(History().Append("42", ReadingAt(Noon, 1), error)) << error;
    // The other writer locks both what an older program locked and the lock file.
    const int file = ::open((folder_ / "42.csv").c_str(), O_RDWR | O_CLOEXEC);
    const int lock =
        ::open((folder_ / HistoryLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_GE(lock, 0);
    // An flock belongs to the open file, not to the process, so these locks make the appender wait
    // although it runs in the same process.
    ASSERT_EQ(::flock(file, LOCK_EX), 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    bool appended = false;
    std::thread appender(
        [&] { appended = History().Append("42", ReadingAt(Noon + 60, 3), error); });
    // The replacement must not begin before the appender is seen waiting, or the append could
    // simply come after it and prove nothing. The result is asserted only after the join, because
    // leaving the test with a joinable thread would end the program.
    const bool waited = SomeoneWaitsForALock();
    WriteText(folder_ / "42.csv.new", std::string(HistoryHeader) + "\n" +
                                          FormatReading(ReadingAt(Noon, 1)) + "\n" +
                                          FormatReading(ReadingAt(Noon + 30, 2)) + "\n");
    // The name now leads to a new file, while `file` still refers to the old one. Closing both
    // descriptors then releases the locks.
    fs::rename(folder_ / "42.csv.new", folder_ / "42.csv");
    ::close(file);
    ::close(lock);
    appender.join();
    ASSERT_TRUE(waited);
    ASSERT_TRUE(appended) << error;
    std::vector<int64_t> woods;
    for (const StockReading& reading : ReadBack()) woods.push_back(reading.amount[0]);
    // A line written to the replaced file would be gone, leaving 1 and 2.
    EXPECT_EQ(woods, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(StockHistoryFile, SkipsDamagedLinesAndKeepsALineCutShortApart) {
    fs::create_directory(folder_);
    // The first 25 characters are the time and `,750,`, with no newline after them.
    const std::string cut = FormatReading(ReadingAt(Noon - 60)).substr(0, 25);
    WriteText(folder_ / "7.csv", std::string(HistoryHeader) + "\n\xff\xfe garbage\n" +
                                     FormatReading(ReadingAt(Noon - 120, 5)) + "\n" + cut);
    std::string error;
    // The append has to start a new line first; joined to the cut one, reading 6 would be
    // unreadable and lost.
    ASSERT_TRUE(History().Append("7", ReadingAt(Noon, 6), error)) << error;
    std::vector<int64_t> woods;
    for (const StockReading& reading : ReadBack("7")) woods.push_back(reading.amount[0]);
    EXPECT_EQ(woods, (std::vector<int64_t>{5, 6}));
}

TEST_F(StockHistoryFile, RefusesVillageNumbersThatAreNoPlainNumber) {
    for (const char* id : {"", "../42", "4/2", "42.csv", "-1", ".."}) {
        std::string error;
        EXPECT_FALSE(History().Append(id, ReadingAt(Noon), error)) << id;
        EXPECT_FALSE(error.empty());
    }
    // The number is checked before anything is created, so a refused one leaves not even the
    // folder.
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(StockHistoryFile, FollowsNoSymbolicLink) {
    const fs::path outside = root_ / "outside.txt";
    WriteText(outside, "keep me\n");
    fs::create_directory(folder_);
    fs::create_symlink(outside, folder_ / "42.csv");
    std::string error;
    EXPECT_FALSE(History().Append("42", ReadingAt(Noon), error));
    std::vector<StockReading> readings;
    // A missing file reads as an empty history, but a link is an error.
    EXPECT_FALSE(History().Read("42", readings, error));
    EXPECT_EQ(FileText(outside), "keep me\n");

    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path linkedFolder = root_ / "Linked";
    fs::create_directory_symlink(elsewhere, linkedFolder);
    EXPECT_FALSE(StockHistory(linkedFolder.string()).Append("42", ReadingAt(Noon), error));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// Neither a missing folder nor a missing file is an error: ReadBack also expects Read to succeed.
TEST_F(StockHistoryFile, NoFileMeansNoReadings) {
    EXPECT_TRUE(ReadBack().empty());
    fs::create_directory(folder_);
    EXPECT_TRUE(ReadBack().empty());
}
