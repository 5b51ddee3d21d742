/*
 * Builds the game's HTML pages as strings. The page functions for a signed-in player make their
 * own content and pass it to Layout, which puts the shared frame around it; LoginPage puts its
 * frame together itself, because it has no viewer. The viewer carries the world, the account, the
 * index of the current village and the hours by which stocks have grown. The frame's tags are
 * split between functions: Header opens the wrapper that Footer closes, and SideNavigation opens
 * the middle block that its caller closes. Parts can therefore not be dropped or reordered on
 * their own.
 */
#include "pages.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "page_assets.h"

namespace {

std::string Num(int64_t value) { return std::to_string(value); }

std::string Coordinates(int64_t x, int64_t y) { return "(" + Num(x) + "|" + Num(y) + ")"; }

// Gives the computer's local time, whatever hours the viewer carries. localtime_r fills a buffer
// of the caller's own, so pages built at the same time do not disturb each other. The page script
// splits this text at its colons and needs all three parts.
std::string ServerTime() {
    char text[16];
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// Takes the world and not a viewer, so that the login page can use it too.
std::string Head(const World& world, const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"UTF-8\">\n"
           "<title>" +
           world.name + " - " + title +
           "</title>\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"robots\" content=\"noindex,nofollow\">\n"
           "<link rel=\"icon\" type=\"image/png\" href=\"img/favicon.png\">\n"
           "<link rel=\"stylesheet\" type=\"text/css\" href=\"css/game.css\">\n"
           "<style type=\"text/css\">" +
           StyleSheet() +
           "</style>\n"
           "<script type=\"text/javascript\">" +
           ClientScript() +
           "</script>\n"
           "</head>\n";
}

/// Top bar; the player link in it is the only player link of the page's chrome.
std::string Header(const Viewer* viewer, int selected) {
    // The order matters: a caller passes the index of its tab, 0 for Resources, and -1 marks none.
    // The loop below has the count of five written out, so a new tab needs a change there as well.
    static const char* const kTabs[][2] = {{"dorf1.php", "Resources"},
                                           {"village.php", "Village"},
                                           {"map.php", "Map"},
                                           {"statistics.php", "Statistics"},
                                           {"reports.php", "Reports"}};
    std::string out =
        "<body class=\"game\">\n<div class=\"wrapper\">\n<div id=\"header\">\n"
        "<div id=\"logo\">QUORVEL</div>\n<div id=\"top_menu\">\n";
    for (int i = 0; i < 5; ++i) {
        // Ids and access keys count from 1, so index 0 becomes tab1, the name the style sheet
        // uses.
        out += "<a id=\"tab" + Num(i + 1) + "\" href=\"" + kTabs[i][0] + "\"";
        if (i == selected) out += " class=\"selected\"";
        out += " accesskey=\"" + Num(i + 1) + "\">" + kTabs[i][1] + "</a>\n";
    }
    out += "</div>\n<div id=\"stime\">Server time: <span id=\"server_time\">" + ServerTime() +
           "</span></div>\n</div>\n";
    // The login page passes a null viewer and gets no such line.
    if (viewer) out += "<!-- signed in as " + viewer->account->name + " -->\n";
    return out;
}

std::string SideNavigation(const Viewer* viewer) {
    std::string out =
        "<div id=\"middle\">\n<div id=\"side_menu\">\n<p>\n"
        "<a href=\"index.php\">Homepage</a>\n";
    if (viewer) {
        // This is the only spieler.php link that the pages here contain, so the uid in it is the
        // signed-in player's, even on another player's profile.
        out += "<a href=\"spieler.php?uid=" + Num(viewer->account->playerId) +
               "\">Profile</a>\n"
               "<a href=\"dorf3.php\">Village overview</a>\n"
               "<a href=\"messages.php\">Messages</a>\n"
               "<a href=\"logout.php\">Logout</a>\n";
    } else {
        out += "<a href=\"index.php#login\">Login</a>\n<a href=\"register.php\">Register</a>\n";
    }
    // Closes the menu but leaves the middle block open for the content and the side panel.
    out +=
        "</p>\n<p>\n<a href=\"manual.php\">Game rules</a>\n<a href=\"faq.php\">FAQ</a>\n"
        "<a href=\"support.php\">Support</a>\n</p>\n</div>\n";
    return out;
}

/// The resource bar: four stocks and, fifth, the village's crop balance.
std::string ResourceBar(const Viewer& viewer) {
    // The index is not checked here: the account needs at least one village, and viewer.village
    // must point at one of them.
    const WorldVillage& village = viewer.account->villages[viewer.village];
    std::string out =
        "<div id=\"stock_bar\">\n<table cellpadding=\"1\" cellspacing=\"1\" id=\"lres0\">\n"
        "<tbody><tr>\n";
    for (size_t i = 0; i < village.stocks.size(); ++i) {
        const WorldStock& stock = village.stocks[i];
        // The page script reads these cells. It finds them by the ids stock1 to stock4, takes the
        // hourly production from the title and splits the text at the slash. A stock of 750 out of
        // 800 that gains 60 an hour is written with title=60 and the text 750/800.
        out += "<td><img class=\"icon res" + Num(i + 1) + "\" src=\"img/blank.gif\" title=\"" +
               stock.name + "\" alt=\"" + stock.name + "\"></td><td id=\"stock" + Num(i + 1) +
               "\" title=" + Num(stock.production) + ">" +
               Num(StockAmountAfter(stock, viewer.hours)) + "/" + Num(stock.capacity) + "</td>\n";
    }
    // This cell has no id, so the script leaves its numbers alone.
    out +=
        "<td class=\"cons\"><img class=\"icon res5\" src=\"img/blank.gif\" title=\"Crop "
        "consumption\" "
        "alt=\"Crop consumption\"> " +
        Num(village.population) + "/" + Num(village.cropProduction) +
        "</td>\n</tr></tbody>\n</table>\n</div>\n";
    return out;
}

std::string SideVillages(const Viewer& viewer) {
    std::string out =
        "<div id=\"side_panel\">\n<table id=\"village_list\" cellpadding=\"1\" "
        "cellspacing=\"1\">\n<thead><tr><th colspan=\"3\"><a href=\"dorf3.php\">"
        "Villages:</a></th></tr></thead>\n<tbody>\n";
    const std::vector<WorldVillage>& villages = viewer.account->villages;
    for (size_t i = 0; i < villages.size(); ++i) {
        const WorldVillage& village = villages[i];
        // A link that is only a query keeps the current path and replaces the query. From
        // build.php?id=3 it leads to build.php?newdid= with the village's id, and the field number
        // is dropped. The std::string at the front is needed because two character pointers cannot
        // be added.
        out += std::string("<tr") + (i == viewer.village ? " class=\"current\"" : "") +
               "><td class=\"dot\">&#9679;</td><td class=\"link\"><a href=\"?newdid=" +
               Num(village.id) + "\">" + village.name + "</a></td><td class=\"coords\">" +
               Coordinates(village.x, village.y) + "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n";
    return out;
}

/// Daily tasks and the help index, the same on every page.
std::string TasksAndHelp() {
    // Fixed text: the progress beside a task does not follow what the player does.
    static const char* const kTasks[][2] = {
        {"Raise a woodcutter", "1/1"},          {"Raise a clay pit", "1/1"},
        {"Raise an iron mine", "0/1"},          {"Raise a wheat field", "0/1"},
        {"Read the game rules", "1/1"},         {"Look at the map", "0/1"},
        {"Visit a neighbour's profile", "0/1"}, {"Fill a warehouse", "0/1"},
        {"Found a second village", "0/1"},      {"Join an alliance", "0/1"},
        {"Reach 100 inhabitants", "0/1"},       {"Reach 500 inhabitants", "0/1"}};
    static const char* const kHelp[][2] = {
        {"Woodcutter", "Cuts wood, needed for nearly every building."},
        {"Clay pit", "Digs clay; walls and homes are built from it."},
        {"Iron mine", "Mines iron for tools and weapons."},
        {"Wheat field", "Feeds the inhabitants; what they do not eat goes to the granary."},
        {"Warehouse", "Stores wood, clay and iron up to its capacity."},
        {"Granary", "Stores wheat up to its capacity."},
        {"Inhabitants", "Every level of a building adds people, and people eat wheat."},
        {"Crop balance", "Wheat grown minus wheat eaten; a negative balance empties the granary."},
        {"Capital", "The village that cannot be lost; its fields may grow highest."},
        {"Village overview", "All villages of the account side by side."},
        {"Coordinates", "A village's place on the map, written as (x|y)."},
        {"Alliance", "Players who help and defend each other."}};
    std::string out =
        "<div id=\"tasks\">\n<h2>Daily tasks</h2>\n<table class=\"tasks\" "
        "cellpadding=\"1\" cellspacing=\"1\">\n<tbody>\n";
    for (const auto& task : kTasks)
        out += std::string("<tr><td class=\"task\">") + task[0] + "</td><td class=\"progress\">" +
               task[1] + "</td></tr>\n";
    out += "</tbody>\n</table>\n</div>\n<div id=\"help\">\n<h2>Help</h2>\n<dl>\n";
    for (const auto& entry : kHelp)
        out += std::string("<dt>") + entry[0] + "</dt><dd>" + entry[1] + "</dd>\n";
    out += "</dl>\n</div>\n";
    return out;
}

// The last </div> before the help box closes the wrapper from Header. The box itself stays hidden
// until ShowHelp in the page script shows it.
std::string Footer() {
    return TasksAndHelp() +
           "<div id=\"footer\">\n<a href=\"imprint.php\">Imprint</a>|"
           "<a href=\"terms.php\">Terms</a>|<a href=\"privacy.php\">Privacy</a>|"
           "<a href=\"manual.php\">Game rules</a>\n<p>A world for trying the Quorvel bot. "
           "Everything here runs on this computer.</p>\n</div>\n</div>\n"
           "<div id=\"help_box\" style=\"display:none\"></div>\n</body>\n</html>\n";
}

// Here tab is an index into the list in Header, or -1 for a page without a tab. The lone </div>
// after the village list closes the middle block that SideNavigation opened.
std::string Layout(const Viewer& viewer, const std::string& title, int tab,
                   const std::string& content) {
    return Head(*viewer.world, title) + Header(&viewer, tab) + ResourceBar(viewer) +
           SideNavigation(&viewer) + "<div id=\"content\">\n" + content + "</div>\n" +
           SideVillages(viewer) + "</div>\n" + Footer();
}

/// Players of the world by population, without links: the login page has no session.
std::string WorldStatistics(const World& world) {
    // Pointers are sorted instead of accounts, so nothing large is copied and the world keeps its
    // order.
    std::vector<const WorldAccount*> players;
    size_t villages = 0;
    for (const WorldAccount& account : world.accounts) {
        players.push_back(&account);
        villages += account.villages.size();
    }
    // Largest population first. The stable sort keeps players with equal numbers in the world's
    // order: with 300, 500 and 300 the second player leads, followed by the first and then the
    // third.
    std::stable_sort(players.begin(), players.end(),
                     [](const WorldAccount* a, const WorldAccount* b) {
                         return a->Population() > b->Population();
                     });
    std::string out =
        "<h2>World statistics</h2>\n<table id=\"world_stats\" cellpadding=\"1\" "
        "cellspacing=\"1\">\n<tbody>\n<tr><th>Players</th><td>" +
        Num(static_cast<int64_t>(players.size())) +
        "</td></tr>\n<tr><th>Villages"
        "</th><td>" +
        Num(static_cast<int64_t>(villages)) +
        "</td></tr>\n</tbody>\n"
        "</table>\n<table id=\"top_players\" cellpadding=\"1\" cellspacing=\"1\">"
        "\n<thead><tr><th>#</th><th>Player</th><th>Tribe</th><th>Inhabitants</th>"
        "</tr></thead>\n<tbody>\n";
    // The table stops after ten rows, while the totals above count all players and villages.
    for (size_t i = 0; i < players.size() && i < 10; ++i)
        out += "<tr><td>" + Num(static_cast<int64_t>(i + 1)) + ".</td><td>" + players[i]->name +
               "</td><td>" + players[i]->tribe + "</td><td>" + Num(players[i]->Population()) +
               "</td></tr>\n";
    out += "</tbody>\n</table>\n";
    return out;
}

std::string News() {
    return "<div id=\"news\">\n<h3>Harvest festival</h3>\n<p>Fields produce as usual; "
           "warehouses still fill only up to their capacity.</p>\n<h3>Merchants</h3>\n"
           "<p>Markets stay closed in this world: no trade routes, no offers.</p>\n"
           "<h3>Quiet borders</h3>\n<p>No troops move here. Villages grow in peace.</p>\n</div>\n";
}

const FieldType& TypeOf(const World& world, const WorldField& field) {
    // The type is an index into the world's field types and is not checked here, so it must be in
    // range.
    return world.fieldTypes[field.type];
}

/// Area title as the field map writes it: type, " level ", level.
std::string AreaTitle(const World& world, const WorldField& field) {
    return TypeOf(world, field).name + " level " + Num(field.level);
}

// A point in pixels inside the village map box, counted from its top left corner.
struct Spot {
    int64_t x;
    int64_t y;
};

/// Where field i sits on the village map: six on an inner ring, twelve outside.
Spot FieldSpot(size_t i) {
    const double kPi = 3.14159265358979;
    bool inner = i < 6;
    // Each ring starts at the right and runs clockwise, because y grows downwards on the page.
    // Inner fields stand 60 degrees apart, outer ones 30. Field 0 lands at 343,150, field 6 at
    // 403,150 and field 7 at 385,211. A nineteenth field would complete the turn and cover field
    // 6.
    double angle = 2 * kPi * static_cast<double>(inner ? i : i - 6) / (inner ? 6 : 12);
    double radius = inner ? 75 : 135;
    // The factor 0.9 flattens the rings. The outer one reaches 121.5 pixels up and down from 150,
    // so with the click radius of 28 from FieldMap it just fits the height of 300. A full 135
    // would stick out.
    return {static_cast<int64_t>(std::lround(268 + radius * std::cos(angle))),
            static_cast<int64_t>(std::lround(150 + radius * 0.9 * std::sin(angle)))};
}

std::string FieldMap(const Viewer& viewer) {
    const World& world = *viewer.world;
    const WorldVillage& village = viewer.account->villages[viewer.village];
    // The name has to match the usemap of the image at the end, or the areas do nothing.
    std::string out = "<map name=\"rx\">\n";
    for (size_t i = 0; i < village.fields.size(); ++i) {
        std::string title = AreaTitle(world, village.fields[i]);
        Spot spot = FieldSpot(i);
        // Fields are numbered from 1 in links; BuildPage takes the 1 off again.
        out += "<area href=\"build.php?id=" + Num(i + 1) + "\" coords=\"" + Num(spot.x) + "," +
               Num(spot.y) + ",28\" shape=\"circle\" title=\"" + title + "\" alt=\"" + title +
               "\">\n";
    }
    out +=
        "<area href=\"village.php\" coords=\"144,131,36\" shape=\"circle\" title=\"Village "
        "centre\" alt=\"Village centre\">\n</map>\n";
    out += "<div id=\"village_map\">\n";
    // A second pass draws the level badges over the same spots. Taking 11 off, half a badge's
    // width, centres each one: the first field at 343,150 gets left 332 and top 139.
    for (size_t i = 0; i < village.fields.size(); ++i)
        out += "<img src=\"img/blank.gif\" class=\"field-level level" +
               Num(village.fields[i].level) + "\" style=\"left: " + Num(FieldSpot(i).x - 11) +
               "px; top: " + Num(FieldSpot(i).y - 11) + "px\" alt=\"" +
               Num(village.fields[i].level) + "\">\n";
    out += "<img id=\"field_map_image\" usemap=\"#rx\" src=\"img/blank.gif\" alt=\"\">\n</div>\n";
    return out;
}

std::string ProductionTable(const Viewer& viewer) {
    const WorldVillage& village = viewer.account->villages[viewer.village];
    std::string out =
        "<table id=\"production\" cellpadding=\"1\" cellspacing=\"1\">\n<thead>"
        "<tr><th colspan=\"3\">Production per hour:</th></tr></thead>\n<tbody>\n";
    // These are the plain hourly rates, so the viewer's hours do not matter here. The icon classes
    // count from 1, as in the resource bar.
    for (size_t i = 0; i < village.stocks.size(); ++i)
        out += "<tr><td class=\"icon\"><img class=\"icon res" + Num(i + 1) +
               "\" src=\"img/blank.gif\" alt=\"\"></td><td class=\"name\">" +
               village.stocks[i].name + ":</td><td class=\"num\">" +
               Num(village.stocks[i].production) + "</td></tr>\n";
    out += "</tbody>\n</table>\n";
    // Troops and movements are fixed text that does not depend on the village.
    out +=
        "<table id=\"troops\" cellpadding=\"1\" cellspacing=\"1\">\n<thead><tr><th colspan="
        "\"3\">Troops:</th></tr></thead>\n<tbody><tr><td class=\"none\" colspan=\"3\">none"
        "</td></tr></tbody>\n</table>\n";
    out +=
        "<table id=\"movements\" cellpadding=\"1\" cellspacing=\"1\">\n<thead><tr><th "
        "colspan=\"3\">Troop movements:</th></tr></thead>\n<tbody><tr><td class=\"none\" "
        "colspan=\"3\">none</td></tr></tbody>\n</table>\n";
    return out;
}

/// What stands on a map tile near the village, for the surroundings table.
std::string TileText(const World& world, int64_t x, int64_t y, std::string& cssClass) {
    // Looks through all villages for each tile, and the first match in account order wins. Both
    // ways out set cssClass, so the caller need not give it a value first.
    for (const WorldAccount& account : world.accounts)
        for (const WorldVillage& village : account.villages)
            if (village.x == x && village.y == y) {
                cssClass = "occupied";
                return village.name + "<br><span class=\"c\">" + account.name + "</span>";
            }
    // The kind depends on nothing but the coordinates, so a tile looks the same on each visit. The
    // cast makes the last product wrap as an unsigned number, and negative coordinates still give
    // a usable index. Tile 0,0 gives index 0, open land; tile 1,0 gives index 4, a forest.
    uint64_t hash = static_cast<uint64_t>(x * 7919 + y * 104729) * 2654435761u;
    // Open land is listed three times so that half of the six indexes lead to it.
    static const char* const kKinds[] = {"Open land", "Meadow", "Small lake",
                                         "Open land", "Forest", "Open land"};
    const char* kind = kKinds[(hash >> 7) % 6];
    // The first letter decides the class, and the lake is the one kind that starts with S. Another
    // kind with that letter would be shown as water too.
    cssClass = kind[0] == 'S' ? "water" : "free";
    return kind;
}

std::string Surroundings(const Viewer& viewer) {
    const WorldVillage& village = viewer.account->villages[viewer.village];
    std::string out =
        "<h2>Surroundings</h2>\n<table id=\"surroundings\" cellpadding=\"1\" "
        "cellspacing=\"1\">\n<tbody>\n";
    // Rows run from high y to low, so larger y values are at the top. The table has 9 by 9 tiles:
    // around a village at 10,-3 the first cell is 6,1 and the last is 14,-7.
    for (int64_t dy = 4; dy >= -4; --dy) {
        out += "<tr>";
        for (int64_t dx = -4; dx <= 4; ++dx) {
            int64_t x = village.x + dx;
            int64_t y = village.y + dy;
            std::string cssClass;
            std::string text = TileText(*viewer.world, x, y, cssClass);
            // Has to follow TileText, which finds the village on its own tile and marks it as
            // occupied.
            if (dx == 0 && dy == 0) cssClass = "own";
            out += "<td class=\"" + cssClass + "\"><a href=\"map.php?x=" + Num(x) +
                   "&amp;y=" + Num(y) + "\">" + text + "</a><br>" + Coordinates(x, y) + "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
    return out;
}

std::string CostIcons(const FieldLevel& level) {
    // The names follow the order of the cost array, which is read with the same index.
    static const char* const kNames[] = {"Wood", "Clay", "Iron", "Wheat"};
    std::string out;
    for (int r = 0; r < 4; ++r) {
        out += "<img class=\"icon res" + Num(r + 1) + "\" src=\"img/blank.gif\" alt=\"" +
               kNames[r] + "\" title=\"" + kNames[r] + "\">" + Num(level.cost[r]);
        // The last separator has spaces because BuildPage adds the crop consumption straight after
        // it. Costs of 40, 100, 50 and 60 read as 40|100|50|60 | with the icons in between.
        out += r < 3 ? "|" : " | ";
    }
    return out;
}

/// The upgrade table of a field type, below the contract.
std::string LevelTable(const FieldType& type, int current) {
    std::string out =
        "<h2>Levels</h2>\n<table id=\"level_table\" cellpadding=\"1\" "
        "cellspacing=\"1\">\n<thead><tr><th>Level</th><th>Production</th><th>Wood"
        "</th><th>Clay</th><th>Iron</th><th>Wheat</th><th>Duration</th></tr></thead>"
        "\n<tbody>\n";
    for (int level = 1; level <= type.MaxLevel(); ++level) {
        // An entry holds the cost and time of leaving its level but the production at that level.
        // Row 1 therefore takes its cost from entry 0 and its production from entry 1, and the
        // list needs one entry more than the highest level.
        const FieldLevel& from = type.levels[level - 1];
        // Marks the next upgrade. A field at its highest level has no such row, so nothing is
        // marked.
        out += std::string("<tr") + (level == current + 1 ? " class=\"current\"" : "") + "><td>" +
               Num(level) + "</td><td>" + Num(type.levels[level].production) + "</td>";
        for (int r = 0; r < 4; ++r) out += "<td>" + Num(from.cost[r]) + "</td>";
        out += "<td>" + FormatDuration(from.seconds) + "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
    return out;
}

}  // namespace

std::string LoginPage(const World& world, LoginProblem problem, const std::string& userName) {
    // At most one of these is filled; for any other value of problem both notes stay empty.
    std::string nameNote, passwordNote;
    if (problem == LoginProblem::kUnknownName) nameNote = "That name does not exist";
    if (problem == LoginProblem::kWrongPassword) passwordNote = "Incorrect password";
    // Stays empty when the test below refuses the name, so the visitor has to type it again: Tom &
    // Ann comes back as an empty field.
    std::string shownName;
    // The typed name goes back into the form only when it is safe to show as is.
    if (userName.find_first_of("<>\"&") == std::string::npos) shownName = userName;
    // The page script finds the form by its name and fills the hidden screen field with the
    // screen's size. The stamp is the time of building the page in seconds since 1970. A browser
    // sends simple_view only when the box is ticked.
    std::string content =
        "<h1>Login</h1>\n<p>Welcome to " + world.name +
        ". Log in with your account's name "
        "and password; cookies must be enabled.</p>\n"
        "<form method=\"post\" name=\"login_form\" action=\"dorf1.php\">\n"
        "<input type=\"hidden\" name=\"screen\" value=\"\">\n"
        "<input type=\"hidden\" name=\"stamp\" value=\"" +
        Num(static_cast<int64_t>(time(nullptr))) +
        "\">\n<table id=\"login_fields\" cellpadding=\"1\" cellspacing=\"1\">\n<tbody>\n"
        "<tr class=\"top\"><th>Name:</th><td><input class=\"text\" type=\"text\" name=\"name\" "
        "value=\"" +
        shownName + "\" maxlength=\"30\"> <span class=\"note\">" + nameNote +
        "</span></td></tr>\n"
        "<tr class=\"btm\"><th>Password:</th><td><input class=\"text\" type=\"password\" "
        "name=\"password\" value=\"\" maxlength=\"40\"> <span class=\"note\">" +
        passwordNote +
        "</span></td></tr>\n</tbody>\n</table>\n"
        "<p class=\"remember\"><input type=\"checkbox\" class=\"check\" name=\"simple_view\" "
        "value=\"1\"> Simple view</p>\n"
        "<p class=\"btn\"><input type=\"submit\" value=\"Login\" name=\"submit\" "
        "id=\"login_button\"></p>\n</form>\n"
        "<p>Forgot your password? Ask the person who runs this world: passwords stand in its "
        "world file.</p>\n" +
        News() + WorldStatistics(world);
    // Takes the place that the village list has on other pages.
    std::string side =
        "<div id=\"side_panel\">\n<div id=\"search\">\n<h2>Find a player</h2>\n"
        "<form action=\"statistics.php\" method=\"get\">\n"
        "<input class=\"text\" type=\"text\" name=\"player\" value=\"\">\n"
        "<input type=\"hidden\" name=\"page\" value=\"1\">\n"
        "<input type=\"submit\" name=\"go\" value=\"Search\">\n</form>\n</div>\n"
        "</div>\n";
    // The null viewer gives the menu with Login and Register, and -1 leaves all tabs unmarked. The
    // resource bar is left out because it cannot be built without a village.
    return Head(world, "Login") + Header(nullptr, -1) + SideNavigation(nullptr) +
           "<div id=\"content\" class=\"login\">\n" + content + "</div>\n" + side + "</div>\n" +
           Footer();
}

std::string ResourcePage(const Viewer& viewer) {
    const WorldVillage& village = viewer.account->villages[viewer.village];
    // All three parts show the viewer's current village, the same one as the resource bar in the
    // frame.
    std::string content = "<h1>" + village.name + "</h1>\n" + FieldMap(viewer) +
                          ProductionTable(viewer) + Surroundings(viewer);
    return Layout(viewer, village.name, 0, content);
}

// The table describes the shown account, while the frame around it still has the viewer's own
// stocks and villages. The two may be different players.
std::string ProfilePage(const Viewer& viewer, const WorldAccount& shown) {
    // Without an alliance the cell holds a plain dash, and the alliance id and name are not read.
    std::string alliance = shown.hasAlliance
                               ? "<a href=\"allianz.php?aid=" + Num(shown.allianceId) + "\">" +
                                     shown.allianceName + "</a>"
                               : "-";
    std::string content =
        "<h1>Player profile</h1>\n<table id=\"profile\" cellpadding=\"1\" cellspacing=\"1\">\n"
        "<thead><tr><th colspan=\"2\">Player " +
        shown.name +
        "</th></tr>\n"
        "<tr><td>Details</td><td>Description</td></tr></thead>\n<tbody>\n"
        "<tr><td class=\"details\">\n<table class=\"transparent\" cellpadding=\"0\" "
        "cellspacing=\"0\">\n"
        "<tr><th>Player:</th><td>" +
        shown.name +
        "</td></tr>\n"
        "<tr><td class=\"lbl\">Rank:</td><td class=\"val\">" +
        Num(shown.rank) +
        "</td></tr>\n"
        "<tr><td>Tribe:</td><td>" +
        shown.tribe +
        "</td></tr>\n"
        "<tr><td>Alliance:</td><td>" +
        alliance +
        "</td></tr>\n"
        "<tr><td>Villages:</td><td>" +
        Num(static_cast<int64_t>(shown.villages.size())) +
        "</td></tr>\n"
        "<tr><td>Population:</td><td>" +
        Num(shown.Population()) +
        "</td></tr>\n"
        "</table>\n</td>\n<td class=\"desc\">A player of " +
        viewer.world->name +
        ".<br>Peaceful farmer, open for trade once the markets open.</td></tr>\n"
        "</tbody>\n</table>\n"
        "<table id=\"villages\" cellpadding=\"1\" cellspacing=\"1\">\n<thead><tr><th colspan="
        "\"3\">Villages:</th></tr>\n<tr><td>Name</td><td>Inhabitants</td><td>Coordinates</td>"
        "</tr></thead>\n<tbody>\n";
    for (const WorldVillage& village : shown.villages) {
        content += "<tr><td class=\"name\"><a href=\"map.php?village=" + Num(village.id) + "\">" +
                   village.name + "</a>";
        // The mark stands outside the link, so the link's text is the bare village name.
        if (village.capital) content += " <span class=\"mark\">(Capital)</span>";
        content += "</td><td>" + Num(village.population) + "</td><td>" +
                   Coordinates(village.x, village.y) + "</td></tr>\n";
    }
    content += "</tbody>\n</table>\n";
    return Layout(viewer, "Player profile", -1, content);
}

std::string OverviewPage(const Viewer& viewer) {
    const WorldAccount& account = *viewer.account;
    std::string content =
        "<h1>Village overview</h1>\n<div id=\"overview_tabs\"><a class=\"selected\" "
        "href=\"dorf3.php\">Overview</a><a href=\"dorf3.php?view=resources\">Resources</a><a "
        "href=\"dorf3.php?view=warehouse\">Warehouse</a></div>\n"
        "<table id=\"overview\" cellpadding=\"1\" cellspacing=\"1\">\n<thead><tr><th colspan="
        "\"5\">Overview</th></tr>\n<tr><td>Village</td><td>Attacks</td><td>Building</td>"
        "<td>Troops</td><td>Merchants</td></tr></thead>\n<tbody>\n";
    for (size_t i = 0; i < account.villages.size(); ++i) {
        const WorldVillage& village = account.villages[i];
        // Unlike the side list, these links name dorf1.php, so they open the resource page of the
        // chosen village. The other cells are fixed text.
        content +=
            std::string("<tr") + (i == viewer.village ? " class=\"current\"" : "") +
            "><td class=\"village\"><a href=\"dorf1.php?newdid=" + Num(village.id) + "\">" +
            village.name +
            "</a></td><td class=\"attacks\"><span class=\"none\">-</span></td>"
            "<td class=\"building\"><span class=\"none\">-</span></td><td class=\"troops\"><span "
            "class=\"none\">-</span></td><td class=\"merchants\">0/0</td></tr>\n";
    }
    content +=
        "</tbody>\n</table>\n<h2>Warehouse</h2>\n<table id=\"warehouse\" cellpadding=\"1\" "
        "cellspacing=\"1\">\n<thead><tr><th>Village</th>";
    // The column names come from the first village, while each row below runs through its own
    // village's stocks. The columns fit only if all villages list the same stocks in the same
    // order. The test keeps an account without villages from reading a first entry that does not
    // exist.
    if (!account.villages.empty())
        for (const WorldStock& stock : account.villages[0].stocks)
            content += "<th>" + stock.name + "</th>";
    content += "</tr></thead>\n<tbody>\n";
    for (const WorldVillage& village : account.villages) {
        content += "<tr><th>" + village.name + "</th>";
        // Uses the same hours as the resource bar, so both show the same amount for the current
        // village.
        for (const WorldStock& stock : village.stocks)
            content += "<td>" + Num(StockAmountAfter(stock, viewer.hours)) + "/" +
                       Num(stock.capacity) + "</td>";
        content += "</tr>\n";
    }
    content += "</tbody>\n</table>\n";
    return Layout(viewer, "Village overview", -1, content);
}

std::string BuildPage(const Viewer& viewer, size_t fieldNumber) {
    const WorldVillage& village = viewer.account->villages[viewer.village];
    // Field numbers start at 1. at() throws std::out_of_range for a number past the end, and for 0
    // as well, because 0 - 1 wraps to the largest size_t. With 18 fields, 1 to 18 are valid.
    const WorldField& field = village.fields.at(fieldNumber - 1);
    const FieldType& type = TypeOf(*viewer.world, field);
    // Levels count from 0, so the level itself is the index of its entry.
    const FieldLevel& now = type.levels[field.level];
    std::string content =
        "<h1>" + type.name + " <span class=\"level\">level " + Num(field.level) +
        "</span></h1>\n"
        "<p class=\"field_description\"><a href=\"#\" onclick=\"return ShowHelp('fields');\" "
        "class=\"field_picture\">"
        "<img class=\"field-picture type" +
        Num(static_cast<int64_t>(field.type) + 1) + "\" src=\"img/blank.gif\" alt=\"" + type.name +
        "\"></a>\nEvery level of this field raises "
        "what the village gains each hour.</p>\n"
        "<table id=\"production_values\" cellpadding=\"1\" cellspacing=\"1\">\n"
        "<tr><th>Current production:</th><td><b>" +
        Num(now.production) + "</b> per hour</td></tr>\n";
    // At the highest level there is no next entry, and reading one would go past the end of the
    // list.
    if (field.level < type.MaxLevel()) {
        int next = field.level + 1;
        // The production comes from the next level's entry, but cost and duration come from the
        // current one, the same rule as in LevelTable.
        content += "<tr><th>Production at level " + Num(next) + ":</th><td><b>" +
                   Num(type.levels[next].production) +
                   "</b> per hour</td></tr>\n</table>\n"
                   "<p id=\"upgrade\"><b>Costs</b> for upgrading to level " +
                   Num(next) + ":<br>\n" + CostIcons(now) +
                   "<img class=\"icon res5\" src=\"img/blank.gif\" alt=\"Crop consumption\" "
                   "title=\"Crop consumption\">1 | <img class=\"clock\" src=\"img/clock.gif\" "
                   "alt=\"Duration\" title=\"Duration\"> " +
                   FormatDuration(now.seconds) +
                   "<br>\n<span class=\"none\">Building orders are not taken in this world."
                   "</span></p>\n";
    } else {
        content += "</table>\n<p class=\"none\">" + type.name + " is fully upgraded.</p>\n";
    }
    content += LevelTable(type, field.level);
    return Layout(viewer, type.name, 0, content);
}

// The title appears both in the browser's title and as the heading. Both strings go into the page
// as they stand, so a caller has to pass text that is already fit for HTML.
std::string MessagePage(const Viewer& viewer, const std::string& title, const std::string& text) {
    return Layout(viewer, title, -1,
                  "<h1>" + title + "</h1>\n<p class=\"error\">" + text + "</p>\n");
}
