/*
 * Turns a parsed HTTP request into a page of the simulated world. Handle passes each request to
 * Route, which sends a login post to Login, answers a request without a live session with the
 * login page, and gives the rest to Page. Login and Page bundle world, account, village and
 * current hours into a Viewer for the page builders. Connection threads share the session store,
 * the advanced time, the countdown and the build page hold, while the world itself is only read
 * here. The helpers decode form text and turn bad numbers into -1, so malformed input ends in an
 * ordinary page and not an exception.
 */
#include "game_routes.h"

#include <cctype>

#include "pages.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// A whole decimal number without sign, or -1.
long long PlainNumber(const std::string& text) {
    // Fifteen digits at most, 999999999999999, fit in a long long, so std::stoll cannot throw on
    // what passes here. A sign, a space or an empty text gives -1.
    if (text.empty() || text.size() > 15 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(text);
}

// Every page goes out with no-store, since the same address shows other stocks a moment later.
HttpResponse Html(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

}  // namespace

// A '%' without two hex digits after it stays as it is: "50%" and "%4" come out unchanged. "%2B"
// becomes 2 * 16 + 11 = 43, a literal '+', and is not turned into a space because the index has
// moved past it.
std::string DecodeFormComponent(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at '&' and '=' before decoding, so an encoded "%26" or "%3D" stays inside its value.
// "a=1&a=2&b" gives a="1" and b="".
std::map<std::string, std::string> ParseFormPairs(const std::string& text) {
    std::map<std::string, std::string> pairs;
    size_t pos = 0;
    // The bound includes text.size() so that an empty text or a trailing '&' gives one last empty
    // pair, which is dropped for its empty name. After the last pair pos is size + 1 and the loop
    // ends.
    while (pos <= text.size()) {
        size_t end = text.find('&', pos);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(pos, end - pos);
        size_t equals = pair.find('=');
        std::string name = DecodeFormComponent(pair.substr(0, equals));
        std::string value =
            equals == std::string::npos ? "" : DecodeFormComponent(pair.substr(equals + 1));
        if (!name.empty()) pairs.emplace(name, value);
        pos = end + 1;
    }
    return pairs;
}

GameRoutes::GameRoutes(World world, bool frozen, double advanceHours,
                       std::chrono::milliseconds sessionLifetime)
    : world_(std::move(world)),
      frozen_(frozen),
      advanceHours_(advanceHours),
      started_(std::chrono::steady_clock::now()),
      sessions_(sessionLifetime) {}

// Adds the start offset, the time moved on by Advance and, unless frozen, the real time since
// construction. With an offset of 2, 1800000 ms advanced and 90 s elapsed it gives 2.525 hours, or
// 2.5 when frozen.
double GameRoutes::HoursRunning() const {
    const double advanced = static_cast<double>(advancedMs_.load()) / 3600000.0;
    if (frozen_) return advanceHours_ + advanced;
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
    return advanceHours_ + advanced + elapsed.count() / 3600.0;
}

// Clock and sessions must move together, or stocks would grow while logins stayed young. The
// counter is atomic because connection threads read it in HoursRunning.
void GameRoutes::Advance(std::chrono::milliseconds time) {
    advancedMs_ += time.count();
    sessions_.Advance(time);
}

// Ticks after routing, so the request that uses up the count is still answered with its session.
// With a plan of 2, the second request empties the store and the third one meets the login page.
// Logins and refused methods count too.
HttpResponse GameRoutes::Handle(const HttpRequest& request) {
    HttpResponse response = Route(request);
    if (forgetAfter_.Tick()) sessions_.ForgetAll();
    return response;
}

HttpResponse GameRoutes::Route(const HttpRequest& request) {
    if (request.method != "GET" && request.method != "HEAD" && request.method != "POST") {
        HttpResponse response = Html(405,
                                     "<!DOCTYPE html>\n<html><body><h1>Method Not Allowed"
                                     "</h1></body></html>\n");
        response.headers.emplace_back("Allow", "GET, HEAD, POST");
        return response;
    }
    // Login comes before the session check, so a client that is already logged in gets a new
    // session. A post to another path is treated like a GET.
    if (request.method == "POST" && request.path == "/dorf1.php") return Login(request);
    std::string sessionId = SessionIdFromCookie(request.Header("cookie"));
    std::optional<Session> session = sessionId.empty() ? std::nullopt : sessions_.Find(sessionId);
    // The path plays no part here: without a session even an unknown page gets the login form with
    // status 200, not a 404.
    if (!session) return Html(200, LoginPage(world_, LoginProblem::kNone, ""));
    return Page(request, sessionId, *session);
}

// Answers a good login with the resource page directly, without a redirect. A field missing from
// the form reads as an empty string.
HttpResponse GameRoutes::Login(const HttpRequest& request) {
    std::map<std::string, std::string> form = ParseFormPairs(request.body);
    std::string name = form["name"];
    const WorldAccount* account = world_.FindAccountByName(name);
    if (!account) return Html(200, LoginPage(world_, LoginProblem::kUnknownName, name));
    if (form["password"] != account->password)
        return Html(200, LoginPage(world_, LoginProblem::kWrongPassword, name));
    // The session stores an index, found by pointer distance; this needs account to point into
    // world_.accounts. Page uses the same index to get the account back.
    size_t index = static_cast<size_t>(account - world_.accounts.data());
    std::string sessionId = sessions_.Open(index, 0);
    Viewer viewer{&world_, account, 0, HoursRunning()};
    HttpResponse response = Html(200, ResourcePage(viewer));
    response.headers.emplace_back("Set-Cookie", "sid=" + sessionId + "; Path=/; HttpOnly");
    return response;
}

// Takes the session by value: a village switch has to be written both to the store, for later
// requests, and to this copy, for the present answer.
HttpResponse GameRoutes::Page(const HttpRequest& request, const std::string& sessionId,
                              Session session) {
    const WorldAccount& account = world_.accounts[session.account];
    std::map<std::string, std::string> query = ParseFormPairs(request.query);
    if (query.count("newdid")) {
        long long id = PlainNumber(query["newdid"]);
        // Only the account's own villages are searched, so a foreign, unknown or malformed id
        // leaves the current village selected.
        for (size_t i = 0; i < account.villages.size(); ++i)
            if (account.villages[i].id == id && sessions_.SetVillage(sessionId, i))
                session.village = i;
    }
    // The hours are read once, here, so a build page that is held below still shows the world as
    // of this moment.
    Viewer viewer{&world_, &account, session.village, HoursRunning()};
    const std::string& path = request.path;
    if (path == "/dorf1.php" || path == "/") return Html(200, ResourcePage(viewer));
    if (path == "/dorf3.php") return Html(200, OverviewPage(viewer));
    if (path == "/spieler.php") {
        if (!query.count("uid")) return Html(200, ProfilePage(viewer, account));
        const WorldAccount* shown = world_.FindAccountById(PlainNumber(query["uid"]));
        if (!shown) return Html(404, MessagePage(viewer, "Player profile", "No such player."));
        return Html(200, ProfilePage(viewer, *shown));
    }
    if (path == "/build.php") {
        long long id = PlainNumber(query.count("id") ? query["id"] : "");
        // Ids count from 1: with 18 fields, 1 to 18 pass and 0, 19 and the -1 of a malformed id
        // get the 404. The lower bound also keeps a negative id from reaching the cast to size_t.
        if (id < 1 || id > static_cast<long long>(account.villages[session.village].fields.size()))
            return Html(404, MessagePage(viewer, "Building site", "Nothing is built here."));
        // A hold nobody releases ends by itself, long after any test's limit.
        buildPageHold_.WaitWhileHeld(std::chrono::minutes(2));
        return Html(200, BuildPage(viewer, static_cast<size_t>(id)));
    }
    if (path == "/logout.php") {
        // The client keeps its cookie; the logout lies in closing the session in the store.
        sessions_.Close(sessionId);
        return Html(200, LoginPage(world_, LoginProblem::kNone, ""));
    }
    return Html(404, MessagePage(viewer, "Not found", "This page does not exist in this world."));
}
