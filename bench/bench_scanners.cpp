// Throughput of the page scanners over generated pages of about 300 KB, laid out
// like the game's pages: a long head of navigation, scripts and tables before the
// part each scanner reads, so every scan walks most of the page.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "game/profile_parser.h"
#include "game/resource_parser.h"

namespace {
// Builds four synthetic pages in memory and times six scans over them. Each page is an HTTP head,
// a long run of filler rows and then the short part a scanner looks for, so the filler decides how
// much text lies ahead of that part. main passes Measure one lambda per scan, and each lambda adds
// the size of its result to a shared counter that sets the exit status. Two scans depend on state
// main prepares just before them: a field at index 0 and a named village.
constexpr size_t PageBytes = 300 * 1024;
constexpr double MinSeconds = 0.5;

/// Ordinary page markup: links, images with titles, table cells and script lines.
std::string Filler(size_t bytes) {
    std::string text;
    // The size is tested before each row, so the text ends on a whole row and can exceed bytes by
    // less than one row. Callers pass PageBytes minus room for their own markup; that room must
    // stay below PageBytes, because the unsigned subtraction would otherwise wrap to a huge size.
    // The row number makes every row different.
    for (int n = 0; text.size() < bytes; ++n) {
        const std::string i = std::to_string(n);
        // The lines follow the markup's cells, which the formatter would split mid-cell.
        // clang-format off
        text += "<tr class=\"row" + i + "\"><td class=\"ico\"><img class=\"unit u" + i +
                "\" src=\"img/blank.gif\" alt=\"Legionnaire\" title=\"Legionnaire\" /></td>"
                "<td class=\"desc\"><a href=\"karte.php?d=" + i + "&amp;c=3f\">Oasis (" + i +
                "|-" + i + ")</a> level " + i + "</td><td>" + i + "/800</td></tr>\n"
                "<script type=\"text/javascript\">var timer" + i + " = {id: " + i +
                ", left: 3600, url: 'build.php?gid=17'};</script>\n";
        // clang-format on
    }
    return text;
}

// Header lines end in a bare newline, and the empty line after Connection separates them from the
// body.
std::string HttpHead() {
    return "HTTP/1.1 200 OK\nContent-Type: text/html; charset=UTF-8\nConnection: close\n\n"
           "<!DOCTYPE html>\n<html><head><title>Village</title></head><body>\n";
}

// One page serves three scans: four stock cells, then 18 field areas with ids 1 to 18, and last
// the profile link with uid=42, which lies behind everything else.
std::string ResourcePage() {
    std::string page = HttpHead() + Filler(PageBytes - 4096);
    page += "<table id=\"lres0\"><tr>";
    const char* names[] = {"Wood", "Clay", "Iron", "Wheat"};
    for (const char* name : names)
        page += std::string("<td><img class=\"r\" src=\"img/blank.gif\" title=\"") + name +
                "\"></td><td title=30>750/800</td>";
    page +=
        "<td class=\"icon-upkeep\" title=\"Crop consumption\">16/28</td></tr></table>\n<map name=\"rx\">\n";
    for (int id = 1; id <= 18; ++id)
        page += "<area href=\"build.php?id=" + std::to_string(id) +
                "\" coords=\"101,33,28\" shape=\"circle\" title=\"Woodcutter level 2\"/>\n";
    page += "</map>\n<a href=\"spieler.php?uid=42\">Profile</a></body></html>\n";
    return page;
}

std::string BuildPage() {
    return HttpHead() + Filler(PageBytes - 1024) +
           "<table id=\"build_value\"><tr><th>Current production:</th><td><b>25</b> per hour</td></tr>"
           "</table><p id=\"contract\"><b>Costs</b> for upgrading to level 3:<br />"
           "<img class=\"icon-wood\" src=\"img/blank.gif\" title=\"Wood\" />120|<img class=\"icon-clay\" title=\"Clay\" />95|"
           "<img class=\"icon-iron\" title=\"Iron\" />60|<img class=\"icon-wheat\" title=\"Wheat\" />30 | "
           "<img class=\"clock\" src=\"img/un/a/clock.gif\" /> 0:08:20<br /></p></body></html>\n";
}

// The totals agree with the rows: 40 villages of 220 inhabitants make 8800. Change the loop count
// or the 220 and both figures in the first table need to follow. The filler also holds
// karte.php?d= links, so that text occurs long before the village rows.
std::string ProfilePage() {
    std::string page = HttpHead() + Filler(PageBytes - 8192);
    page +=
        "<table><tr><td>Rank:</td><td>1234</td></tr><tr><td>Tribe:</td><td>Romans</td></tr>"
        "<tr><td>Alliance:</td><td><a href=\"allianz.php?aid=17\">Wolves</a></td></tr>"
        "<tr><td>Villages:</td><td>40</td></tr><tr><td>Population:</td><td>8800</td></tr></table>"
        "<table><tr><td>Name</td><td>Inhabitants</td><td>Coordinates</td></tr>";
    for (int v = 0; v < 40; ++v)
        page += "<tr><td><a href=\"karte.php?d=" + std::to_string(v) + "\">Village " +
                std::to_string(v) + "</a></td><td>220</td><td>(" + std::to_string(v) +
                "|1)</td></tr>";
    return page + "</table></body></html>\n";
}

std::string OverviewPage() {
    std::string page = HttpHead() + Filler(PageBytes - 16384);
    page += "<table id=\"overview\"><tr><td>Village</td><td>Merchants</td></tr>";
    for (int v = 0; v < 40; ++v)
        page += "<tr><td class=\"vil fc\"><a href=\"dorf1.php?newdid=" + std::to_string(v) +
                "\">Village " + std::to_string(v) + "</a></td><td class=\"tra lc\">" +
                "<a href=\"build.php?newdid=" + std::to_string(v) +
                "&amp;gid=17\">3/3</a></td></tr>";
    return page + "</table></body></html>\n";
}

/// Runs scan over the page until MinSeconds have passed and prints MB/s.
double Measure(const char* name, const std::string& page, const std::function<void()>& scan) {
    using Clock = std::chrono::steady_clock;
    size_t runs = 0;
    const Clock::time_point start = Clock::now();
    double seconds = 0;
    // The scan runs at least once, and the clock is read after every run, so the last run may
    // carry the total past MinSeconds. Dividing by the measured time keeps the rate right.
    do {
        scan();
        ++runs;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < MinSeconds);
    // Megabytes here are 1e6 bytes, while the printed page size uses 1024. A 300,000 byte page
    // scanned 1000 times in 0.5 s gives 600 MB/s.
    const double mbPerSecond = static_cast<double>(page.size()) * runs / seconds / 1e6;
    std::printf("%-22s %8.1f MB/s  (%zu KB page, %zu runs)\n", name, mbPerSecond,
                page.size() / 1024, runs);
    return mbPerSecond;
}
}  // namespace

int main() {
    const std::string resourcePage = ResourcePage();
    const std::string buildPage = BuildPage();
    const std::string profilePage = ProfilePage();
    const std::string overviewPage = OverviewPage();
    Village village;
    Account account;
    size_t sink = 0;

    Measure("ParseResourceStocks", resourcePage, [&] {
        ParseResourceStocks(village, resourcePage);
        sink += village.stocks.size();
    });
    Measure("ParseResourceFields", resourcePage, [&] {
        ParseResourceFields(village, resourcePage);
        sink += village.fields.size();
    });
    // The next scan fills the field at index 0 and its lambda reads fields[0], so one element must
    // exist whatever the previous scan left behind.
    village.fields.resize(1);
    Measure("ParseFieldDetails", buildPage, [&] {
        ParseFieldDetails(village, buildPage, 0);
        sink += village.fields[0].upgradeCost.size();
    });
    Measure("ParsePlayerId", resourcePage, [&] {
        ParsePlayerId(resourcePage, account.playerId);
        sink += account.playerId.size();
    });
    Measure("ParseProfilePage", profilePage, [&] {
        // A new account for every run keeps earlier results out of the count; creating and
        // destroying it is part of the measured time.
        Account fresh;
        ParseProfilePage(profilePage, fresh);
        sink += fresh.villages.size();
    });
    account.villages.assign(1, Village());
    account.villages[0].name = "Village 39";  // the last row
    Measure("FindVillageLink", overviewPage,
            [&] { sink += FindVillageLink(account, 0, overviewPage).size(); });
    return sink == 0 ? 1 : 0;  // keeps the scans from being optimised away
}
