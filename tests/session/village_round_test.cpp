// A watch round against a scripted server: every village once, the chosen one
// last and alone, each village's failure on its own, and the login form
// ending the round.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "session/flows.h"
#include "session_fixture.h"

namespace {

const std::string kCookie = "sid=abc\r";

// AccountOf passes on the name alone, while the link goes into the overview's HTML as written, so
// a round has to learn the village number from the page.
struct WorldVillage {
    std::string name;
    std::string link;  ///< the overview's switch query; "" for no link
};

Account AccountOf(const std::vector<WorldVillage>& villages) {
    Account account;
    for (const WorldVillage& village : villages) {
        account.villages.emplace_back();
        account.villages.back().name = village.name;
    }
    return account;
}

// A village with an empty link gets no row at all, although AccountOf still lists it. That is how
// a test makes a village the overview does not know.
std::string Overview(const std::vector<WorldVillage>& villages) {
    std::string body =
        "<a href=\"spieler.php?uid=7\">me</a>\n<table><tr><td>Village</td><td>Merchants</td></tr>\n";
    for (const WorldVillage& village : villages)
        if (!village.link.empty())
            body += "<tr><td><a href=\"dorf1.php?" + village.link + "\">" + village.name +
                    "</a></td></tr>\n";
    return Answer(body + "</table>\n");
}

/// A resource page whose wood stock is `wood` and whose village list marks `current`.
std::string ResourcePage(const std::string& current, const std::string& wood) {
    std::string body = "<a href=\"spieler.php?uid=7\">me</a>\n<table id=\"lres0\"><tr>\n";
    const char* names[] = {"Wood", "Clay", "Iron", "Wheat"};
    // Wood, at index 0, takes the given amount and the other three stocks hold 1. A wood of 111
    // gives the cell "111/800".
    for (int i = 0; i < 4; ++i)
        body += std::string("<td><img title=\"") + names[i] + "\"></td><td title=5>" +
                (i == 0 ? wood : "1") + "/800</td>\n";
    body += "<td title=\"Crop consumption\">3/12</td></tr></table>\n";
    body += "<table id=\"village_list\"><tr class=\"current\"><td><a href=\"?newdid=" + current +
            "\">here</a></td></tr></table>\n";
    return Answer(body);
}

// Has a password input and lacks the spieler.php link that the overview and the resource pages
// carry.
std::string SignedOutPage() {
    return Answer("<form><input type=\"text\" name=\"name\"><input type=\"password\"></form>\n");
}

/// The village number a switch request asks for, or "".
std::string AskedId(const std::string& request) {
    // The pattern stops at the first character that is not a digit, so "newdid=5&c=up#x" would
    // still be recorded as "5". The match points into the request, and returning it as a string
    // copies the digits out.
    std::smatch match;
    if (std::regex_search(request, match, std::regex("GET /dorf1\\.php\\?newdid=(\\d+)")))
        return match[1];
    return "";
}

/// Serves the overview and each village's page as `pages` says (by village
/// number; a normal page for the others), and keeps the request lines in order.
class RoundServer {
public:
    // An empty overview argument means the page is built from the villages; a test passes its own
    // text to replace it.
    RoundServer(const std::vector<WorldVillage>& villages, std::map<std::string, std::string> pages,
                std::string overview = "")
        : overview_(overview.empty() ? Overview(villages) : overview),
          pages_(std::move(pages)),
          server_({ServerAction::Respond([this](const std::string& request) {
              std::lock_guard<std::mutex> lock(mutex_);
              lines_.push_back(request.substr(0, request.find('\r')));
              // The space after the path makes this match the overview without a query. rfind with
              // position 0 tests the start of the request and nothing further on.
              if (request.rfind("GET /dorf3.php ", 0) == 0) return overview_;
              const std::string id = AskedId(request);
              // The count comes first because operator[] on a missing number would insert an empty
              // page and serve that.
              if (pages_.count(id)) return pages_[id];
              // Village 11 gets wood "111", village 12 gets "112", so a stock read from the wrong
              // page shows up in the amounts.
              return ResourcePage(id, "1" + id);
          })}) {}

    ServerAddress Address() const { return server_.Address(); }
    std::vector<std::string> Lines() {
        // Called before the lock is taken, since a handler that is still answering needs the same
        // mutex.
        server_.AllConnectionsEnd();
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    /// The village numbers asked for, in the order the requests came.
    std::vector<std::string> Asked() {
        std::vector<std::string> ids;
        // The overview's request line has no newdid and yields "", so it is left out: five lines
        // of a plain round over four villages give four numbers.
        for (const std::string& line : Lines())
            if (!AskedId(line).empty()) ids.push_back(AskedId(line));
        return ids;
    }

private:
    std::string overview_;
    std::map<std::string, std::string> pages_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    // Declared last on purpose: its handler uses the members above through the captured this, so
    // they must be built before the server starts and outlive it when the object is destroyed.
    ScriptedServer server_;
};

// Readings come in the order the round produced them, so a village is looked up by its account
// index and not by position. The pointer leads into the round and is null when that village has no
// reading.
const VillageReading* ReadingOf(const VillageRound& round, size_t index) {
    for (const VillageReading& reading : round.readings)
        if (reading.index == index) return &reading;
    return nullptr;
}

class VillageRoundTest : public SessionTest {
protected:
    // With several connections the requests for the other villages may overlap, so the tests pin
    // down the overview and the chosen village but not the order in between.
    VillageRoundTest() { context_.server.connections = 4; }
};

// The village at index i has the number "1" followed by i + 1, so index 2 is 13. The expectations
// below are computed from this pattern.
const std::vector<WorldVillage> kFour = {
    {"North", "newdid=11"}, {"East", "newdid=12"}, {"South", "newdid=13"}, {"West", "newdid=14"}};

TEST_F(VillageRoundTest, EveryVillageOnceAndTheChosenOneLastAndAlone) {
    // Index 0 stands first in the requested order and index 2 in the middle, so in both passes the
    // chosen village has to be moved to the end.
    for (const size_t chosen : {size_t{0}, size_t{2}}) {
        SCOPED_TRACE(chosen);
        // A new server for each pass starts with no recorded lines, which the count of five below
        // relies on.
        RoundServer server(kFour, {});
        context_.server.address = server.Address();
        const VillageRound round =
            RunVillageRound(context_, kCookie, AccountOf(kFour), {0, 1, 2, 3}, chosen);
        EXPECT_FALSE(round.sessionEnded);
        ASSERT_EQ(round.readings.size(), 4u);
        EXPECT_EQ(round.readings.back().index, chosen);
        for (size_t i = 0; i < 4; ++i) {
            const VillageReading* reading = ReadingOf(round, i);
            ASSERT_NE(reading, nullptr) << i;
            EXPECT_TRUE(reading->Succeeded()) << i << ": " << reading->failure.detail;
            EXPECT_EQ(reading->village.name, kFour[i].name);
            // For i = 2 the number is "13" and the page was served with wood "1" + "13", so the
            // amount checked below is "113".
            EXPECT_EQ(reading->village.id, "1" + std::to_string(i + 1));
            ASSERT_EQ(reading->village.stocks.size(), 4u);
            EXPECT_EQ(reading->village.stocks[0].amount, "11" + std::to_string(i + 1));
            EXPECT_EQ(reading->village.cropProduction, "12");
        }
        const std::vector<std::string> lines = server.Lines();
        // One overview and four switches: no village is asked for twice and nothing else is
        // fetched.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], "GET /dorf3.php HTTP/1.1");
        EXPECT_EQ(lines.back(),
                  "GET /dorf1.php?newdid=1" + std::to_string(chosen + 1) + " HTTP/1.1")
            << "the chosen village stays the server's active one";
    }
}

TEST_F(VillageRoundTest, EachVillageFailsOnItsOwnAndTheOthersAreRead) {
    // Each entry between Good and Chosen breaks in a different way, two of them through the link
    // and three through the page served for their number.
    const std::vector<WorldVillage> villages = {
        {"Good", "newdid=11"},          {"Renamed", ""},  // no link on the overview
        {"Hostile", "newdid=5&c=up#x"}, {"Elsewhere", "newdid=14"},
        {"Cut", "newdid=15"},           {"Maintenance", "newdid=16"},
        {"Chosen", "newdid=17"}};
    // Page 15 announces 900 bytes but sends 6, so its body ends early. Page 16 arrives whole with
    // the player link but has no stock table, so it must count as unreadable and not as a
    // sign-out.
    const std::map<std::string, std::string> pages = {
        {"14", ResourcePage("11", "9")},  // shows another village
        {"15", "HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\nshort\n"},
        {"16", Answer("<a href=\"spieler.php?uid=7\">me</a> Maintenance\n")}};
    RoundServer server(villages, pages);
    context_.server.address = server.Address();
    const VillageRound round =
        RunVillageRound(context_, kCookie, AccountOf(villages), {0, 1, 2, 3, 4, 5, 6}, 6);
    EXPECT_FALSE(round.sessionEnded);
    ASSERT_EQ(round.readings.size(), 7u);
    EXPECT_EQ(round.readings.back().index, 6u);
    const struct {
        size_t index;
        FailureKind kind;
    } expected[] = {{0, FailureKind::None},         {1, FailureKind::SwitchFailed},
                    {2, FailureKind::UnusableLink}, {3, FailureKind::WrongVillage},
                    {4, FailureKind::Connection},   {5, FailureKind::ResourcesUnreadable},
                    {6, FailureKind::None}};
    for (const auto& e : expected) {
        const VillageReading* reading = ReadingOf(round, e.index);
        ASSERT_NE(reading, nullptr) << e.index;
        EXPECT_EQ(reading->failure.kind, e.kind) << villages[e.index].name;
    }
    // The detail names the village that was wanted, not the one the page showed.
    EXPECT_EQ(ReadingOf(round, 3)->failure.detail, "Elsewhere");
    const std::vector<std::string> asked = server.Asked();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "5"), 0) << "a hostile link is never sent";
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "15"), 2) << "a broken one twice, no more";
    // An answer that arrived whole is not asked for again, however little it says; the repeat is
    // for broken connections.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "16"), 1);
    EXPECT_EQ(asked.back(), "17");
}

TEST_F(VillageRoundTest, APageWhoseConnectionBrokeIsAskedForOnceMore) {
    // Each page's first answer is cut short, as when the server drops its connections.
    std::mutex mutex;
    // Counts the answers per page, under "overview" or the village number.
    std::map<std::string, int> answered;
    std::vector<std::string> lines;
    // The handler works on the locals by reference, so they are declared before the server and
    // outlive it.
    ScriptedServer server({ServerAction::Respond([&](const std::string& request) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(request.substr(0, request.find('\r')));
        const std::string id =
            request.rfind("GET /dorf3.php ", 0) == 0 ? "overview" : AskedId(request);
        // The increment yields the old count: the first request for a page sees 0 and gets the cut
        // answer, the second sees 1 and gets the whole page.
        if (answered[id]++ == 0)
            return std::string("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\nshort\n");
        return id == "overview" ? Overview(kFour) : ResourcePage(id, "1" + id);
    })});
    context_.server.address = server.Address();
    const VillageRound round =
        RunVillageRound(context_, kCookie, AccountOf(kFour), {0, 1, 2, 3}, 2);
    ASSERT_EQ(round.readings.size(), 4u);
    for (const VillageReading& reading : round.readings)
        EXPECT_TRUE(reading.Succeeded()) << reading.index << ": " << reading.failure.detail;
    EXPECT_EQ(round.readings.back().index, 2u);
    server.AllConnectionsEnd();
    std::lock_guard<std::mutex> lock(mutex);
    // The overview and four villages make five pages, each answered once cut and once whole.
    EXPECT_EQ(lines.size(), 10u) << "each page twice";
    EXPECT_EQ(lines.back(), "GET /dorf1.php?newdid=13 HTTP/1.1") << "the chosen one still last";
}

// Village 12, at index 1, answers with the login form. It lands in notRead together with the
// chosen index 3, while indexes 0 and 2 keep their readings.
TEST_F(VillageRoundTest, TheLoginFormEndsTheRoundBeforeTheChosenVillage) {
    RoundServer server(kFour, {{"12", SignedOutPage()}});
    context_.server.address = server.Address();
    const VillageRound round =
        RunVillageRound(context_, kCookie, AccountOf(kFour), {0, 1, 2, 3}, 3);
    EXPECT_TRUE(round.sessionEnded);
    // Sorted in a copy because the order of the unread villages is not part of what this test
    // fixes.
    std::vector<size_t> notRead = round.notRead;
    std::sort(notRead.begin(), notRead.end());
    EXPECT_EQ(notRead, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(round.readings.size(), 2u) << "what came before the end counts";
    for (const VillageReading& reading : round.readings) EXPECT_TRUE(reading.Succeeded());
    const std::vector<std::string> asked = server.Asked();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "14"), 0) << "the chosen one is not asked";
}

TEST_F(VillageRoundTest, AnOverviewShowingTheLoginFormReadsNothing) {
    RoundServer server(kFour, {}, SignedOutPage());
    context_.server.address = server.Address();
    const VillageRound round =
        RunVillageRound(context_, kCookie, AccountOf(kFour), {0, 1, 2, 3}, 1);
    EXPECT_TRUE(round.sessionEnded);
    EXPECT_TRUE(round.readings.empty());
    // Here the order is exact: no village was started, so the requested order stands with index 1
    // moved to the end.
    EXPECT_EQ(round.notRead, (std::vector<size_t>{0, 2, 3, 1})) << "the chosen one last";
    EXPECT_EQ(server.Lines().size(), 1u);
}

// Nothing is expected to listen on port 1. Without an overview the round still gives one reading
// per village, and since no login form was seen the session does not count as ended.
TEST_F(VillageRoundTest, AnUnreachableServerFailsEveryVillage) {
    context_.server.address = {"127.0.0.1", 1};
    const VillageRound round =
        RunVillageRound(context_, kCookie, AccountOf(kFour), {0, 1, 2, 3}, 1);
    EXPECT_FALSE(round.sessionEnded);
    ASSERT_EQ(round.readings.size(), 4u);
    for (const VillageReading& reading : round.readings)
        EXPECT_EQ(reading.failure.kind, FailureKind::Connection);
}

}  // namespace
