// The game world server itself: bad requests, framing, the log, stopping, and
// world files it must refuse.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_world_process.h"

namespace {

/// A loopback connection to the world with a bounded wait on every read.
class RawConnection {
public:
    explicit RawConnection(uint16_t port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ADD_FAILURE() << "cannot connect";
    }
    ~RawConnection() { close(fd_); }

    void Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the server may close early on a bad request
            sent += static_cast<size_t>(n);
        }
    }
    /// Everything until the server closes (or stays silent for two seconds).
    std::string ReadToClose() {
        std::string text;
        while (ReadSome(text)) {
        }
        return text;
    }
    /// One answer framed by Content-Length, leaving the connection open.
    std::string ReadFramedAnswer() {
        std::string text;
        for (;;) {
            size_t end = text.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t at = text.find("Content-Length: ");
                size_t length = at == std::string::npos ? 0 : std::stoul(text.substr(at + 16));
                if (text.size() >= end + 4 + length) return text;
            }
            if (!ReadSome(text)) return text;
        }
    }

private:
    bool ReadSome(std::string& text) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) return false;
        char buffer[8192];
        ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        text.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int fd_ = -1;
};

std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

std::string Exchange(uint16_t port, const std::string& request) {
    RawConnection connection(port);
    connection.Send(request);
    return connection.ReadToClose();
}

/// The session cookie pair of a login answer.
std::string LoginPair(uint16_t port) {
    std::string body = "screen=&stamp=1&name=bob&password=hunter2&simple_view=&submit=";
    std::string answer =
        Exchange(port, "POST /dorf1.php HTTP/1.1\nConnection: close\nContent-Length: " +
                           std::to_string(body.size()) + "\n\n" + body + "\n");
    size_t at = answer.find("Set-Cookie: ");
    if (at == std::string::npos) return "";
    return answer.substr(at + 12, answer.find(';', at) - at - 12);
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WorldServer, BadRequestsAreAnsweredAndTheServerGoesOn) {
    GameWorldProcess world(GameWorldFile("small.json"));
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"binary garbage", std::string("\x00\x01\x02garbage\xff\r\n\r\n", 15), "400"},
        {"no target", "GET\n\n", "400"},
        {"relative target", "GET dorf1.php HTTP/1.1\n\n", "400"},
        {"unknown version", "GET / HTTP/9.9\n\n", "505"},
        {"header without colon", "GET / HTTP/1.1\nHost x\n\n", "400"},
        {"folded header", "GET / HTTP/1.1\nHost: x\n continued\n\n", "400"},
        {"huge header", "GET / HTTP/1.1\nX-Big: " + std::string(40000, 'a') + "\n\n", "431"},
        {"huge request line", "GET /" + std::string(40000, 'a') + " HTTP/1.1\n\n", "414"},
        {"huge body", "POST /dorf1.php HTTP/1.1\nContent-Length: 10000000\n\n", "413"},
        {"bad length", "POST /dorf1.php HTTP/1.1\nContent-Length: -5\n\n", "400"},
        {"two lengths", "POST /dorf1.php HTTP/1.1\nContent-Length: 1\nContent-Length: 2\n\nab",
         "400"},
        {"chunked upload", "POST /dorf1.php HTTP/1.1\nTransfer-Encoding: chunked\n\n0\n\n", "501"},
        {"unknown method", "DELETE /dorf1.php HTTP/1.1\n\n", "405"},
        {"unknown page", "GET /nothing.php HTTP/1.1\nCookie: sid=x\n\n", "200"},  // login page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string answer = Exchange(world.port(), c.request);
        EXPECT_EQ(StatusLine(answer).substr(9, 3), c.status) << StatusLine(answer);
        EXPECT_TRUE(world.Running());
    }
    // Requests cut short, or not sent at all, must not disturb the server either.
    { RawConnection silent(world.port()); }
    {
        RawConnection partial(world.port());
        partial.Send("POST /dorf1.php HTTP/1.1\nContent-Length: 100\n\nname=");
    }
    EXPECT_EQ(StatusLine(Exchange(world.port(), "GET /dorf1.php HTTP/1.1\n\n")), "HTTP/1.1 200 OK");
    EXPECT_TRUE(world.Running());
}

TEST(WorldServer, AcceptsLinesEndingInLineFeedOrCarriageReturnLineFeed) {
    GameWorldProcess world(GameWorldFile("small.json"));
    std::string pair = LoginPair(world.port());
    ASSERT_FALSE(pair.empty());
    for (const char* end : {"\n", "\r\n"}) {
        std::string e = end;
        std::string answer = Exchange(world.port(), "GET /dorf3.php HTTP/1.1" + e + "Host: x" + e +
                                                        "Cookie: " + pair + "; Path=/\r\n" + e);
        EXPECT_NE(answer.find("<td>Merchants</td>"), std::string::npos);
        EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos);
    }
}

TEST(WorldServer, KeepAliveServesSeveralRequestsOnOneConnection) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--keep-alive"});
    RawConnection connection(world.port());
    for (int i = 0; i < 3; ++i) {
        connection.Send("GET /dorf1.php HTTP/1.1\nHost: x\n\n");
        std::string answer = connection.ReadFramedAnswer();
        EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
        EXPECT_NE(answer.find("Connection: keep-alive\r\n"), std::string::npos);
        EXPECT_NE(answer.find("</html>\n"), std::string::npos);
    }
}

TEST(WorldServer, ChunkedBodiesAreSplitOnlyAfterLineEnds) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--chunked"});
    std::string pair = LoginPair(world.port());
    RawConnection connection(world.port());
    connection.Send("GET /dorf1.php HTTP/1.1\nConnection: close\nCookie: " + pair + "\n\n");
    std::string answer = connection.ReadToClose();
    ASSERT_NE(answer.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
    size_t pos = answer.find("\r\n\r\n") + 4;
    std::string body;
    int chunks = 0;
    for (;;) {
        size_t lineEnd = answer.find("\r\n", pos);
        ASSERT_NE(lineEnd, std::string::npos);
        size_t size = std::stoul(answer.substr(pos, lineEnd - pos), nullptr, 16);
        if (size == 0) break;
        std::string chunk = answer.substr(lineEnd + 2, size);
        EXPECT_EQ(chunk.back(), '\n');  // no marker or value is cut by the framing
        body += chunk;
        pos = lineEnd + 2 + size + 2;
        ++chunks;
    }
    EXPECT_GT(chunks, 1);
    EXPECT_EQ(body.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(body.find("<map name=\"rx\">"), std::string::npos);
}

TEST(WorldServer, PagesAreFullSizedAndCarryEachMarkerOnce) {
    GameWorldProcess world(GameWorldFile("small.json"));
    std::string cookie = "Cookie: " + LoginPair(world.port()) + "\n";
    struct Case {
        const char* target;
        std::vector<std::string> markers;
    } cases[] = {
        {"/dorf1.php", {"=\"lres0\"", "<map name=\"rx\">", "spieler.php?uid=99\""}},
        {"/spieler.php?uid=99",
         {"Rank:</td>", "<td>Tribe:</td>", "<td>Alliance:</td>", "<td>Villages:</td>",
          "<td>Population:</td>", ">Coordinates</td>", "(Capital)"}},
        {"/dorf3.php", {"<td>Merchants</td>", "<a href=\"dorf1.php?newdid=777\">"}},
        {"/build.php?id=4", {">Current", "<b>Costs</b>", "clock.gif\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::string page =
            Exchange(world.port(), std::string("GET ") + c.target + " HTTP/1.1\n" + cookie + "\n");
        EXPECT_GT(page.size(), 10000u);
        for (const std::string& marker : c.markers) {
            size_t first = page.find(marker);
            EXPECT_NE(first, std::string::npos) << marker;
            EXPECT_EQ(page.find(marker, first + 1), std::string::npos) << marker;
        }
    }
}

/// The resource bar entries "production>amount/capacity" of a village of alice.
std::vector<std::string> StockEntries(uint16_t port, int villageId) {
    std::string login =
        "screen=&stamp=1&name=alice&password=s3cret+pass%26word&simple_view=&submit=";
    std::string answer =
        Exchange(port, "POST /dorf1.php HTTP/1.1\nContent-Length: " + std::to_string(login.size()) +
                           "\n\n" + login);
    size_t at = answer.find("Set-Cookie: ");
    if (at == std::string::npos) return {};
    std::string cookie = answer.substr(at + 12, answer.find(';', at) - at - 12);
    std::string page = Exchange(port, "GET /dorf1.php?newdid=" + std::to_string(villageId) +
                                          " HTTP/1.1\nCookie: " + cookie + "\n\n");
    std::vector<std::string> entries;
    for (size_t p = page.find("lres0"); entries.size() < 4;) {
        p = page.find(" title=", p);
        if (p == std::string::npos) break;
        p += 7;
        if (page[p] != '"') entries.push_back(page.substr(p, page.find('<', p) - p));
    }
    return entries;
}

TEST(WorldServer, StocksGrowWithTheWorldsClockWithinZeroAndCapacity) {
    struct Case {
        std::vector<std::string> options;
        int village;
        std::vector<std::string> entries;
    } cases[] = {
        {{"--frozen"}, 301, {"30>750/800", "40>500/800", "36>120/900", "12>300/1000"}},
        {{"--frozen", "--advance", "1"},
         301,
         {"30>780/800", "40>540/800", "36>156/900", "12>312/1000"}},
        {{"--frozen", "--advance", "10"},
         301,
         {"30>800/800", "40>800/800", "36>480/900", "12>420/1000"}},
        {{"--frozen", "--advance", "1"},
         302,
         {"3600000000>5000/5000", "-3600000000>0/4000", "15>92/600", "-17>0/700"}},
        // A running clock adds less than one unit at these rates while a test runs.
        {{"--advance", "2"}, 301, {"30>800/800", "40>580/800", "36>192/900", "12>324/1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.back() + " village " + std::to_string(c.village));
        GameWorldProcess world(GameWorldFile("small.json"), c.options);
        EXPECT_EQ(StockEntries(world.port(), c.village), c.entries);
    }
}

TEST(WorldServer, LogHasOneLinePerRequestAndNoSecrets) {
    std::string log = "/tmp/quorvel-gameworld-test-" + std::to_string(getpid()) + ".log";
    {
        GameWorldProcess world(GameWorldFile("small.json"), {"--log", log});
        std::string pair = LoginPair(world.port());
        Exchange(world.port(), "GET /dorf3.php HTTP/1.1\nCookie: " + pair + "; Path=/\r\n\n");
        Exchange(world.port(), "GET /build.php?id=2 HTTP/1.1\n\n");
    }
    std::string text = ReadFileText(log);
    std::remove(log.c_str());
    std::istringstream lines(text);
    std::vector<std::string> entries;
    for (std::string line; std::getline(lines, line);)
        entries.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(entries, (std::vector<std::string>{"POST /dorf1.php cookie=no 200",
                                                 "GET /dorf3.php cookie=yes 200",
                                                 "GET /build.php?id=2 cookie=no 200"}));
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
}

TEST(WorldServer, StopsCleanlyOnTerminate) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--keep-alive"});
    RawConnection idle(world.port());  // an open connection must not hold the stop
    int status = world.Stop();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(WorldServer, CommandLineMistakesAreRefused) {
    std::vector<std::vector<std::string>> cases = {
        {"--port", "0"},
        {"--world", GameWorldFile("small.json"), "--port", "http"},
        {"--world", GameWorldFile("small.json"), "--bogus"},
        {"--world"},
    };
    for (const auto& arguments : cases) {
        GameWorldRun run = RunGameWorld(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errorOutput.find("usage:"), std::string::npos);
        EXPECT_EQ(run.output, "");
    }
}

TEST(WorldServer, BadWorldFilesAreRefusedWithTheKeyAndTheFault) {
    using nlohmann::json;
    json good = json::parse(ReadFileText(GameWorldFile("small.json")));
    struct Case {
        std::function<void(json&)> spoil;
        std::string message;
    } cases[] = {
        {[](json& w) { w.erase("accounts"); }, "\"accounts\": is missing"},
        {[](json& w) { w["fieldTypes"] = json::array(); },
         "\"fieldTypes\": must have at least one"},
        {[](json& w) { w["accounts"][0]["villages"][0]["fields"].erase(0); },
         "\"accounts[0].villages[0].fields\": must have 18 entries, has 17"},
        {[](json& w) { w["accounts"][1]["villages"][0]["stocks"].erase(3); },
         "\"accounts[1].villages[0].stocks\": must have 4 entries"},
        {[](json& w) { w["accounts"][0]["villages"][1]["fields"][4]["type"] = "Gold Mine"; },
         "\"accounts[0].villages[1].fields[4].type\": names no field type"},
        {[](json& w) { w["accounts"][0]["villages"][0]["fields"][0]["level"] = 6; },
         "\"accounts[0].villages[0].fields[0].level\": must be from 0 to 5, is 6"},
        {[](json& w) { w["accounts"][0]["villages"][0]["population"] = "many"; },
         "\"accounts[0].villages[0].population\": must be a whole number"},
        {[](json& w) { w["accounts"][0]["villages"][1]["capital"] = true; },
         "\"accounts[0].villages\": must have exactly one village with \"capital\": true, has 2"},
        {[](json& w) { w["accounts"][1]["villages"][0]["id"] = 301; },
         "\"accounts[1].villages[0].id\": is used twice: 301"},
        {[](json& w) { w["accounts"][1]["name"] = "alice"; },
         "\"accounts[1].name\": is used twice"},
        {[](json& w) { w["accounts"][0]["villages"][0]["name"] = "<b>Town</b>"; },
         "\"accounts[0].villages[0].name\": must not contain < > \" or &"},
        {[](json& w) { w["fieldTypes"][0]["name"] = "Wood land"; },
         "\"fieldTypes[0].name\": must not contain a blank followed by 'l'"},
        {[](json& w) { w["fieldTypes"][2]["levels"][1].erase("cost"); },
         "\"fieldTypes[2].levels[1].cost\": is missing"},
        {[](json& w) { w["accounts"][0]["villages"][0]["stocks"][0]["amount"] = 801; },
         "\"accounts[0].villages[0].stocks[0].amount\": must be from 0 to 800, is 801"},
    };
    std::string path = "/tmp/quorvel-bad-world-" + std::to_string(getpid()) + ".json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        json world = good;
        c.spoil(world);
        std::ofstream(path) << world.dump(2);
        GameWorldRun run = RunGameWorld({"--port", "0", "--world", path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errorOutput.find(c.message), std::string::npos) << run.errorOutput;
        EXPECT_EQ(run.output, "");  // no port: nothing was served
    }
    std::ofstream(path) << "{\"accounts\": [";
    GameWorldRun broken = RunGameWorld({"--port", "0", "--world", path});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.errorOutput.find("not valid JSON"), std::string::npos);
    std::remove(path.c_str());
    GameWorldRun missing = RunGameWorld({"--port", "0", "--world", path});
    EXPECT_NE(missing.errorOutput.find("bad world file " + path + ": cannot be read"),
              std::string::npos);
}

TEST(WorldServer, TheDemoWorldLoads) {
    GameWorldProcess world(DemoWorldFile());
    EXPECT_NE(world.port(), 0);
    EXPECT_EQ(StatusLine(Exchange(world.port(), "GET /dorf1.php HTTP/1.1\n\n")), "HTTP/1.1 200 OK");
}

}  // namespace
