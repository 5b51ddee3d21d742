// Select Village, Resources, Buildings and Units against scripted servers:
// results, typed failures, the parallel read, and Cancel at each request.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <regex>
#include <thread>

#include "game/fixture_pages.h"
#include "session/flows.h"
#include "session/session_check.h"
#include "session_fixture.h"

namespace {

const std::string kCookie = "sid=abc\r";

Account TwoVillages() {
    Account account;
    account.villages.resize(2);
    account.villages[0].name = "Hadrian's village";
    account.villages[1].name = "Second Town";
    return account;
}

std::string Overview() { return FixturePage("village_overview.html"); }

// Has a password field and no link to a player's page, the two signs ShowsLoginForm goes by.
std::string SignedOutPage() {
    return Answer(
        "<form action=\"dorf1.php\"><input type=\"text\" name=\"name\">"
        "<input type=\"password\" name=\"password\"></form>\n");
}

/// The number in "GET /build.php?id=N" of a request, or "".
std::string FieldNumber(const std::string& request) {
    std::smatch match;
    // The blank at the end of the pattern must follow the digits directly, so `id=3&c=upgrade`
    // gives no number, nor does the request for the resource page.
    if (std::regex_search(request, match, std::regex("GET /build\\.php\\?id=(\\d+) ")))
        return match[1];
    return "";
}

/// The fixture build page with the field's number as its current production.
std::string BuildPageFor(const std::string& request) {
    std::string page = FixturePage("build_page.html");
    const size_t at = page.find("<b>25</b>");
    // The marker is nine characters long. Field 7's page then says `<b>7</b>`, so its production
    // reads 7 and matches its query `id=7`; a page put on the wrong field would break that match.
    // Without the marker the page stays as it is.
    if (at != std::string::npos) page.replace(at, 9, "<b>" + FieldNumber(request) + "</b>");
    return page;
}

/// The resource page for the resource request, the numbered build page for the others.
ServerAction ResourcesServer(std::function<std::string(const std::string&)> build = BuildPageFor) {
    // One action answers each connection, so the order in which the flow asks for pages does not
    // matter. `build` is captured by value because the server keeps the function after this call
    // returns.
    return ServerAction::Respond([build](const std::string& request) {
        // The blank after dorf1.php leaves out switch requests, which carry a query.
        if (request.rfind("GET /dorf1.php ", 0) == 0) return FixturePage("resource_page.html");
        return build(request);
    });
}

using VillageFlowTest = SessionTest;

// Two requests make a switch: the overview, then the link found there for the village at index 1.
TEST_F(VillageFlowTest, SelectVillageSwitchesWithTheOverviewsLink) {
    ScriptedServer server(
        {ServerAction::AnswerAndClose(Overview()), ServerAction::AnswerAndClose(Answer("ok\n"))});
    context_.server.address = server.Address();
    auto result = RunSelectVillageFlow(context_, kCookie, TwoVillages(), 1, progress_);
    EXPECT_TRUE(result.Succeeded()) << result.failure.detail;
    EXPECT_EQ(server.Received(1).rfind("GET /dorf1.php?newdid=5 HTTP/1.1", 0), 0u);
    EXPECT_EQ(result.value.villageId, "5");  // the history file's name
}

// Both failures are found on the overview, so no switch request may follow.
TEST_F(VillageFlowTest, SelectVillageFailures) {
    struct Case {
        const char* name;
        std::string overview;
        FailureKind kind;
        size_t connections;
    };
    const Case cases[] = {
        {"NoLinkForTheVillage", Answer("<a href=\"spieler.php?uid=7\">me</a>\n"),
         FailureKind::SwitchFailed, 1},
        {"OverviewIsTheLoginForm", SignedOutPage(), FailureKind::SessionEnded, 1},
    };
    for (const Case& c : cases) {
        ScriptedServer server({ServerAction::AnswerAndClose(c.overview)});
        context_.server.address = server.Address();
        auto result = RunSelectVillageFlow(context_, kCookie, TwoVillages(), 0, progress_);
        EXPECT_EQ(result.failure.kind, c.kind) << c.name;
        server.AllConnectionsEnd();
        EXPECT_EQ(server.ConnectionCount(), c.connections) << c.name;
    }
}

/// Hostile links a page might carry in place of a village's or a field's query.
const std::string kHostileLinks[] = {
    "newdid=5 HTTP/1.1\r\nHost: elsewhere\r\n\r\nGET /build.php?a=1&c=upgrade",
    "newdid=5&c=upgrade#x",
    "newdid=5%0d%0aX-Injected:%20yes",
    "../admin.php?newdid=5",
};

// The query is checked before it is put into a request: a link that is more than a plain newdid
// number ends the flow after the overview.
TEST_F(VillageFlowTest, SelectVillageRequestsNothingWithAHostileLink) {
    for (const std::string& link : kHostileLinks) {
        std::string overview = Overview();
        // Ten characters skip `dorf1.php?`, and the eight of `newdid=5` are replaced, so the link
        // keeps its place in the page.
        overview.replace(overview.find("dorf1.php?newdid=5\"") + 10, 8, link);
        ScriptedServer server({ServerAction::AnswerAndClose(overview)});
        context_.server.address = server.Address();
        auto result = RunSelectVillageFlow(context_, kCookie, TwoVillages(), 1, progress_);
        EXPECT_EQ(result.failure.kind, FailureKind::UnusableLink) << link;
        EXPECT_EQ(result.failure.detail,
                  "The game server's link for this village could not be used.");
        server.AllConnectionsEnd(1000);
        EXPECT_EQ(server.ConnectionCount(), 1u) << link;
    }
}

// A field whose link cannot be used is left without details and the flow still succeeds, whereas
// selecting a village with such a link fails.
TEST_F(VillageFlowTest, ResourcesSkipsTheBuildPageOfFieldsWithHostileLinks) {
    std::string page = FixturePage("resource_page.html");
    const std::pair<std::string, std::string> rewrites[] = {
        {"id=1", "id=1 HTTP/1.1\r\nHost: elsewhere\r\n\r\nGET /build.php?a=1&c=upgrade"},
        {"id=3", "id=3&c=upgrade"},
        {"id=14", "id=14%0d%0a"}};
    // The closing quote in the search keeps `id=1` from matching the start of `id=14`. Ten
    // characters skip `build.php?`.
    for (const auto& [from, to] : rewrites)
        page.replace(page.find("build.php?" + from + "\"") + 10, from.size(), to);
    ScriptedServer server({ServerAction::Respond([page](const std::string& request) {
        if (request.rfind("GET /dorf1.php ", 0) == 0) return page;
        return BuildPageFor(request);
    })});
    context_.server.address = server.Address();
    context_.server.connections = 4;
    auto result = RunResourcesFlow(context_, kCookie, Village(), progress_);
    ASSERT_TRUE(result.Succeeded()) << result.failure.detail;
    ASSERT_EQ(result.value.fields.size(), 18u);
    int unread = 0;
    for (const ResourceField& field : result.value.fields) {
        // BuildPageFor puts the field's own number in the production, so a match means the page
        // was read. The three rewritten fields do not match and must have neither cost nor time.
        if (field.fieldQuery == "id=" + field.production) continue;  // read from its own page
        ++unread;
        EXPECT_EQ(field.upgradeCost, "") << field.fieldQuery;
        EXPECT_EQ(field.upgradeTime, "") << field.fieldQuery;
    }
    EXPECT_EQ(unread, 3);
    server.AllConnectionsEnd(1000);
    // One resource page and 18 - 3 = 15 build pages.
    ASSERT_EQ(server.ConnectionCount(), 16u);
    const std::regex requestLine("GET /(dorf1\\.php|build\\.php\\?id=\\d+) HTTP/1\\.1");
    for (size_t i = 0; i < server.ConnectionCount(); ++i) {
        const std::string request = server.Received(i);
        // The whole first line must match, so anything between the digits of the id and the HTTP
        // version is caught.
        EXPECT_TRUE(std::regex_match(request.substr(0, request.find("\r\n")), requestLine))
            << request;
        EXPECT_EQ(request.find("elsewhere"), std::string::npos) << request;
    }
}

TEST_F(VillageFlowTest, ResourcesReadsEveryFieldInFieldOrderOverSixConnections) {
    ScriptedServer server({ResourcesServer()});
    context_.server.address = server.Address();
    context_.server.connections = 6;
    Village village;
    village.name = "Alpha";
    auto result = RunResourcesFlow(context_, kCookie, village, progress_);
    ASSERT_TRUE(result.Succeeded()) << result.failure.detail;
    ASSERT_EQ(result.value.fields.size(), 18u);
    // With six connections the pages can land in any order; the comparison shows that each was
    // stored by its field, not by its arrival.
    for (const ResourceField& field : result.value.fields)
        EXPECT_EQ("id=" + field.production, field.fieldQuery) << "each page lands on its field";
    EXPECT_EQ(result.value.stocks.size(), 4u);
    EXPECT_EQ(result.value.name, "Alpha");

    // The resource page's fifth, each build page's share as it lands, the stock check.
    EXPECT_EQ(progress_.Values(), std::vector<int>({20, 23, 27, 31, 35, 39, 43, 47, 51, 55,
                                                    58, 62, 66, 70, 74, 78, 82, 86, 90, 90}));
    EXPECT_EQ(progress_.steps.front().second, "Reading the details of each field\u2026");
    EXPECT_EQ(progress_.steps.back().second, "Reading the stocks\u2026");
    // One resource page and 18 build pages, each on a connection of its own.
    EXPECT_EQ(server.ConnectionCount(), 19u);
}

/// What a Resources read told as it went.
class RecordingResources : public ResourcesObserver {
public:
    void PageRead(const Village& village) override {
        EXPECT_TRUE(fieldsRead.empty()) << "the page comes before any field";
        // Keeps a copy, so details filled in later do not show in it and a test can see what was
        // known at that moment.
        pages.push_back(village);
    }
    // The index counts from 0 and the game's field numbers from 1: index 5 is `id=6`. There is no
    // lock here, so the recorder relies on the flow making its calls one at a time, also with
    // several connections.
    void FieldRead(size_t fieldIndex, const ResourceField& field) override {
        fieldsRead.push_back(fieldIndex);
        EXPECT_EQ("id=" + field.production, field.fieldQuery) << "the field's own details";
        EXPECT_FALSE(field.upgradeTime.empty());
    }
    std::vector<Village> pages;
    std::vector<size_t> fieldsRead;
};

TEST_F(VillageFlowTest, ResourcesTellsThePageAtOnceAndEachFieldAsItsPageComes) {
    ScriptedServer server({ResourcesServer()});
    context_.server.address = server.Address();
    context_.server.connections = 6;
    Village village;
    village.name = "Alpha";
    RecordingResources told;
    auto result = RunResourcesFlow(context_, kCookie, village, progress_, told);
    ASSERT_TRUE(result.Succeeded()) << result.failure.detail;
    ASSERT_EQ(told.pages.size(), 1u);
    EXPECT_EQ(told.pages[0].name, "Alpha");
    EXPECT_EQ(told.pages[0].fields.size(), 18u) << "fields and levels";
    EXPECT_EQ(told.pages[0].fields[0].level, "2");
    EXPECT_EQ(told.pages[0].stocks.size(), 4u) << "and the stocks";
    EXPECT_TRUE(told.pages[0].fields[0].upgradeCost.empty()) << "no details yet";
    // Sorted before comparing, since six connections finish in no fixed order. Comparing each
    // entry with its index then finds both a missing and a repeated field.
    std::vector<size_t> fields = told.fieldsRead;
    std::sort(fields.begin(), fields.end());
    ASSERT_EQ(fields.size(), 18u);
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i], i) << "each field once";
}

// The window's way: the resource page alone, then the build pages as they come.
TEST_F(VillageFlowTest, ResourcesInTwoPartsAsksWhatTheWholeReadAsks) {
    // Guards `asked`, which the responder fills while the test's thread waits in the flow.
    std::mutex mutex;
    std::vector<std::string> asked;
    ScriptedServer server({ResourcesServer([&](const std::string& request) {
        std::lock_guard<std::mutex> lock(mutex);
        asked.push_back(FieldNumber(request));
        return BuildPageFor(request);
    })});
    context_.server.address = server.Address();
    context_.server.connections = 6;
    Village village;
    village.name = "Alpha";
    // The first part returns the fields and stocks without details; the second takes that village
    // and fills the details in.
    auto page = RunResourcePageFlow(context_, kCookie, village);
    ASSERT_TRUE(page.Succeeded()) << page.failure.detail;
    EXPECT_TRUE(asked.empty()) << "no build page before the window has the fields";
    ASSERT_EQ(page.value.fields.size(), 18u);
    EXPECT_EQ(page.value.stocks.size(), 4u);
    EXPECT_TRUE(page.value.fields[0].upgradeCost.empty());
    EXPECT_EQ(FieldsWithDetailPages(page.value).size(), 18u);

    RecordingResources told;
    auto details = RunFieldDetailsFlow(context_, kCookie, page.value, told);
    ASSERT_TRUE(details.Succeeded()) << details.failure.detail;
    EXPECT_TRUE(told.pages.empty()) << "the page was told by the first part";
    std::sort(told.fieldsRead.begin(), told.fieldsRead.end());
    ASSERT_EQ(told.fieldsRead.size(), 18u);
    for (size_t i = 0; i < 18; ++i) EXPECT_EQ(told.fieldsRead[i], i) << "each field once";
    EXPECT_EQ(asked.size(), 18u);
    EXPECT_EQ(details.value.fields[5].production, "6");
}

TEST_F(VillageFlowTest, ResourcePageAloneFailsWithoutStocksBeforeAnyBuildPage) {
    std::string page = FixturePage("resource_page.html");
    // Hides the first stock from the parser. Both texts are seven characters long, so the page
    // keeps its length. The fields are still there, but without all its stocks the page counts as
    // unreadable.
    page.replace(page.find("\"lres0\""), 7, "\"other\"");
    std::atomic<int> buildPages{0};
    ScriptedServer server({ServerAction::Respond([&](const std::string& request) {
        if (request.rfind("GET /dorf1.php ", 0) == 0) return page;
        ++buildPages;
        return BuildPageFor(request);
    })});
    context_.server.address = server.Address();
    auto result = RunResourcePageFlow(context_, kCookie, Village());
    EXPECT_EQ(result.failure.kind, FailureKind::ResourcesUnreadable);
    EXPECT_EQ(buildPages.load(), 0);
}

/// Cancels the read once it has been told of `after` fields.
class CancellingResources : public RecordingResources {
public:
    // Copies of a token share one state: cancelling this copy cancels the context it came from.
    CancellingResources(CancelToken cancel, size_t after) : cancel_(cancel), after_(after) {}
    // Records first, so the count includes the field just told. The cancel then comes from inside
    // the flow's own call to its observer.
    void FieldRead(size_t fieldIndex, const ResourceField& field) override {
        RecordingResources::FieldRead(fieldIndex, field);
        if (fieldsRead.size() == after_) cancel_.Cancel();
    }

private:
    CancelToken cancel_;
    size_t after_;
};

TEST_F(VillageFlowTest, CancelStopsTheBuildPagesNotYetRead) {
    std::atomic<int> buildPages{0};
    ScriptedServer server({ResourcesServer([&](const std::string& request) {
        ++buildPages;
        return BuildPageFor(request);
    })});
    context_.server.address = server.Address();
    context_.server.connections = 1;  // one page after another: the count is exact
    auto page = RunResourcePageFlow(context_, kCookie, Village());
    ASSERT_TRUE(page.Succeeded()) << page.failure.detail;
    CancellingResources told(context_.cancel, 3);
    auto details = RunFieldDetailsFlow(context_, kCookie, page.value, told);
    EXPECT_EQ(details.failure.kind, FailureKind::Cancelled);
    // At most the page under way when the cancel came is read and told after it.
    EXPECT_GE(told.fieldsRead.size(), 3u);
    EXPECT_LE(told.fieldsRead.size(), 4u);
    EXPECT_LE(buildPages.load(), 4);
    // The cancelled read must let go of its connections as well.
    EXPECT_TRUE(server.AllConnectionsEnd());
}

// The page is checked for its stocks before the observer hears of it, so nobody is told of fields
// from a read that then fails.
TEST_F(VillageFlowTest, ResourcesTellsNothingOfAPageWithoutStocks) {
    std::string page = FixturePage("resource_page.html");
    page.replace(page.find("\"lres0\""), 7, "\"other\"");
    ScriptedServer server({ServerAction::Respond([&](const std::string& request) {
        return request.rfind("GET /dorf1.php ", 0) == 0 ? page : BuildPageFor(request);
    })});
    context_.server.address = server.Address();
    RecordingResources told;
    auto result = RunResourcesFlow(context_, kCookie, Village(), progress_, told);
    EXPECT_EQ(result.failure.kind, FailureKind::ResourcesUnreadable);
    EXPECT_TRUE(told.pages.empty());
    EXPECT_TRUE(told.fieldsRead.empty());
}

TEST_F(VillageFlowTest, ResourcesGivesTheSameVillageForEveryConnectionCount) {
    ScriptedServer server({ResourcesServer()});
    context_.server.address = server.Address();
    // One connection reads the pages strictly in turn; that result is the measure for two and
    // eight at once.
    context_.server.connections = 1;
    auto one = RunResourcesFlow(context_, kCookie, Village(), progress_);
    ASSERT_TRUE(one.Succeeded());
    for (int connections : {2, 8}) {
        context_.server.connections = connections;
        auto many = RunResourcesFlow(context_, kCookie, Village(), progress_);
        ASSERT_TRUE(many.Succeeded()) << connections;
        ASSERT_EQ(many.value.fields.size(), one.value.fields.size());
        for (size_t i = 0; i < one.value.fields.size(); ++i)
            EXPECT_EQ(many.value.fields[i].production, one.value.fields[i].production);
    }
}

// The resource page, kept for the whole flow, and a build page are each under the
// limit of one answer, together over the flow's; build pages read and let go one
// after the other never are.
TEST_F(VillageFlowTest, ResourcesHoldingMoreThanTheFlowsLimitAtOnceFailAsTooLarge) {
    // A comment of 92168 bytes, added to the pages as mere weight. Three on the resource page make
    // about 270 KiB, under the 300 KiB limit; a build page with one more brings what is held to
    // over 360 KiB. Both limits are equal, so it takes the sum to exceed them.
    const std::string padding = "<!--" + std::string(90 * 1024, 'p') + "-->\n";
    ScriptedServer server({ServerAction::Respond([&](const std::string& request) {
        if (request.rfind("GET /dorf1.php ", 0) == 0)
            return FixturePage("resource_page.html") + padding + padding + padding;
        return BuildPageFor(request) + padding;
    })});
    context_.server.address = server.Address();
    // With one connection at most one build page is held at a time.
    context_.server.connections = 1;
    context_.server.limits.maxAnswerBytes = 300 * 1024;
    context_.server.limits.maxFlowBytes = 300 * 1024;
    auto result = RunResourcesFlow(context_, kCookie, Village(), progress_);
    EXPECT_EQ(result.failure.kind, FailureKind::AnswerTooLarge);
    EXPECT_EQ(result.failure.detail,
              "The page could not be read: the game server's answers were too large (more than "
              "300 KiB at once).");
    // A failed flow hands back no partly read village.
    EXPECT_TRUE(result.value.fields.empty());
    EXPECT_LT(server.ConnectionCount(), 19u) << "the pages after the failed one are not read";

    // Eighteen pages of 90 KiB, 1.6 MiB in all, but never more than one held beside
    // the resource page: the flow's limit is what it holds, counted from nothing again.
    RequestContext next{context_.server, context_.pool, context_.cancel};
    // Enough for the resource page and one padded build page, but far too little for all 18 if
    // pages already let go still counted.
    next.server.limits.maxFlowBytes = 400 * 1024;
    result = RunResourcesFlow(next, kCookie, Village(), progress_);
    ASSERT_TRUE(result.Succeeded()) << result.failure.detail;
    ASSERT_EQ(result.value.fields.size(), 18u);
    for (const ResourceField& field : result.value.fields)
        EXPECT_EQ("id=" + field.production, field.fieldQuery) << "each page lands on its field";
    EXPECT_LT(next.answers->Bytes(), 400u * 1024);
}

TEST_F(VillageFlowTest, FailureInTheMiddleStopsTheRestAndGivesOneError) {
    // Promises 900 bytes but carries six, so the answer is cut short when the connection closes.
    const std::string shortAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\nshort\n";
    std::atomic<int> served{0};
    std::atomic<bool> failFirst{false};
    ScriptedServer server({ResourcesServer([&](const std::string& request) {
        // Build pages alone are counted: ResourcesServer answers the resource page before it would
        // call this.
        ++served;
        // exchange hands out the flag once, so a single request fails through it even when several
        // come together.
        if (FieldNumber(request) == "9" || failFirst.exchange(false)) return shortAnswer;
        return BuildPageFor(request);
    })});
    context_.server.address = server.Address();
    context_.server.connections = 1;
    auto result = RunResourcesFlow(context_, kCookie, Village(), progress_);
    EXPECT_EQ(result.failure.kind, FailureKind::Connection);
    EXPECT_EQ(result.failure.detail,
              "The game server closed the connection before the answer was complete.");
    EXPECT_TRUE(result.value.fields.empty());
    // With one connection the fields are asked for in order from 1, so the ninth build page is the
    // one that fails.
    EXPECT_EQ(served.load(), 9) << "one after another: nothing after the failed page";

    // Six at once, the first page answered fails: the pages under way with it
    // may still be answered, but the rest are never asked for. (The server
    // answers one connection after another in the order it takes them, which
    // need not be the order of the fields.)
    served = 0;
    failFirst = true;
    context_.server.connections = 6;
    result = RunResourcesFlow(context_, kCookie, Village(), progress_);
    EXPECT_EQ(result.failure.kind, FailureKind::Connection);
    EXPECT_TRUE(server.AllConnectionsEnd());
    EXPECT_LT(served.load(), 18) << "the first failure stops the other readers";
}

TEST_F(VillageFlowTest, SectionFlowsReportPagesThatAreNotTheirs) {
    struct Case {
        const char* name;
        std::string page;
        FailureKind kind;
    };
    const Case cases[] = {
        {"LoginForm", SignedOutPage(), FailureKind::SessionEnded},
        {"Maintenance", Answer("<html><body>Maintenance</body></html>\n"),
         FailureKind::ResourcesUnreadable},
    };
    Village village;
    village.name = "Alpha";
    for (const Case& c : cases) {
        ScriptedServer server({ServerAction::AnswerAndClose(c.page)});
        context_.server.address = server.Address();
        // These two share a signature without an observer and can run in one loop; Resources takes
        // the progress as well. The single scripted action answers all three.
        for (auto run : {&RunBuildingsFlow, &RunUnitsFlow}) {
            auto result = run(context_, kCookie, village);
            EXPECT_EQ(result.failure.kind, c.kind) << c.name;
        }
        auto resources = RunResourcesFlow(context_, kCookie, village, progress_);
        EXPECT_EQ(resources.failure.kind, c.kind) << c.name;
        if (c.kind == FailureKind::ResourcesUnreadable) {
            // For an unreadable page the detail is the village's name.
            EXPECT_EQ(resources.failure.detail, "Alpha");
        }
    }
}

// One login form among the 18 build pages fails the whole read, unlike an unusable link, which
// costs that field's details alone.
TEST_F(VillageFlowTest, BuildPageShowingTheLoginFormEndsTheSession) {
    ScriptedServer server({ResourcesServer([](const std::string& request) {
        return FieldNumber(request) == "5" ? SignedOutPage() : BuildPageFor(request);
    })});
    context_.server.address = server.Address();
    auto result = RunResourcesFlow(context_, kCookie, Village(), progress_);
    EXPECT_EQ(result.failure.kind, FailureKind::SessionEnded);
}

TEST_F(VillageFlowTest, BuildingsReadsTheStocksOnly) {
    ScriptedServer server({ServerAction::AnswerAndClose(FixturePage("resource_page.html"))});
    context_.server.address = server.Address();
    Village village;
    village.name = "Alpha";
    auto result = RunBuildingsFlow(context_, kCookie, village);
    ASSERT_TRUE(result.Succeeded());
    EXPECT_EQ(result.value.stocks.size(), 4u);
    // The page does list fields, since the Resources flow reads 18 from it; this flow leaves them
    // out and asks for no build page.
    EXPECT_TRUE(result.value.fields.empty());
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

struct CancelCase {
    const char* name;
    std::vector<ServerAction> script;  ///< the last action stays silent
    // Reduced to the failure kind so that flows with different parameters fit in one table.
    std::function<FailureKind(const RequestContext&, ProgressObserver&)> run;
};

// GoogleTest finds this by the argument's type and prints the name; without it a failing case
// shows as raw bytes.
void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class CancelledVillageFlowTest : public VillageFlowTest,
                                 public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledVillageFlowTest, CancelDuringTheRequestEndsPromptlyAndClosesIt) {
    ScriptedServer server(GetParam().script);
    context_.server.address = server.Address();
    // Set up before the flow starts, because the flow blocks this thread. The connection to cancel
    // at is the script's length: with three actions the first two are answered and the cancel
    // comes during the third, silent one.
    CancelAtConnection cancel(server, context_.cancel, GetParam().script.size());
    const FailureKind kind = GetParam().run(context_, progress_);
    // Measured from the cancel, not from the start, so the requests answered before it do not
    // count.
    EXPECT_LT(std::chrono::steady_clock::now() - cancel.CancelledAt(), kCancelEndsWithin);
    EXPECT_EQ(kind, FailureKind::Cancelled);
    EXPECT_TRUE(server.AllConnectionsEnd());
}

FailureKind SelectVillage(const RequestContext& context, ProgressObserver& progress) {
    return RunSelectVillageFlow(context, kCookie, TwoVillages(), 1, progress).failure.kind;
}
FailureKind Resources(const RequestContext& context, ProgressObserver& progress) {
    return RunResourcesFlow(context, kCookie, Village(), progress).failure.kind;
}
// The progress parameter goes unused but keeps the signature that CancelCase::run needs.
FailureKind Buildings(const RequestContext& context, ProgressObserver&) {
    return RunBuildingsFlow(context, kCookie, Village()).failure.kind;
}
FailureKind Units(const RequestContext& context, ProgressObserver&) {
    return RunUnitsFlow(context, kCookie, Village()).failure.kind;
}

// Each name becomes part of a test's name, so it has to be unique and free of blanks and
// punctuation. ResourcesBuildPage has one build page answered before the silence, so the cancel
// meets a read that is already under way.
INSTANTIATE_TEST_SUITE_P(
    Requests, CancelledVillageFlowTest,
    testing::Values(
        CancelCase{"SelectVillageOverview", {ServerAction::StaySilent()}, SelectVillage},
        CancelCase{"SelectVillageSwitch",
                   {ServerAction::AnswerAndClose(Overview()), ServerAction::StaySilent()},
                   SelectVillage},
        CancelCase{"ResourcesResourcePage", {ServerAction::StaySilent()}, Resources},
        CancelCase{"ResourcesBuildPage",
                   {ServerAction::AnswerAndClose(FixturePage("resource_page.html")),
                    ServerAction::AnswerAndClose(FixturePage("build_page.html")),
                    ServerAction::StaySilent()},
                   Resources},
        CancelCase{"Buildings", {ServerAction::StaySilent()}, Buildings},
        CancelCase{"Units", {ServerAction::StaySilent()}, Units}),
    [](const testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// Both signs count together: a password field makes a login form only when the page has no link to
// a player's page, so a signed-in page with a password field of its own is not taken for one. A
// page with neither sign is no login form.
TEST(SessionCheck, LoginFormWithoutThePlayerLinkMeansTheSessionEnded) {
    EXPECT_TRUE(ShowsLoginForm("<input type=\"password\" name=\"pw\">"));
    EXPECT_FALSE(ShowsLoginForm("<a href=\"spieler.php?uid=7\"> <input type=\"password\">"));
    EXPECT_FALSE(ShowsLoginForm("<html>Maintenance</html>"));
    // If these pages were taken for a login form, the flows that read them would end as
    // SessionEnded.
    EXPECT_FALSE(ShowsLoginForm(FixturePage("resource_page.html")));
    EXPECT_FALSE(ShowsLoginForm(FixturePage("build_page.html")));
}

}  // namespace
