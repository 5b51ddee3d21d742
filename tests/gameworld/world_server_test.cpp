// The game world server itself: bad requests, slow clients, framing, the log,
// stopping, and command lines and world files it must refuse.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gameworld/raw_connection.h"
#include "support/game_world_process.h"

namespace {

/// The session cookie pair of a login answer.
std::string LoginPair(uint16_t port) {
    // Bob's name and password contain nothing that needs URL encoding, so the form body can be
    // written out as it is.
    std::string body = "screen=&stamp=1&name=bob&password=hunter2&simple_view=&submit=";
    // The line feed after the body is not counted in Content-Length. "Connection: close" makes the
    // server end the connection in the keep-alive mode too, so Exchange returns without waiting
    // for silence.
    std::string answer =
        Exchange(port, "POST /dorf1.php HTTP/1.1\nConnection: close\nContent-Length: " +
                           std::to_string(body.size()) + "\n\n" + body + "\n");
    size_t at = answer.find("Set-Cookie: ");
    if (at == std::string::npos) return "";
    // Cuts out the pair between the header name, 12 characters long, and the first semicolon:
    // "Set-Cookie: sid=ab; Path=/" gives "sid=ab".
    return answer.substr(at + 12, answer.find(';', at) - at - 12);
}

std::string Lowered(std::string text) {
    // The cast matters for bytes above 127, such as those of UTF-8 names: as a negative char they
    // would be outside the range tolower accepts.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    // A file that cannot be opened gives an empty text and no error.
    text << in.rdbuf();
    return text.str();
}

TEST(WorldServer, BadRequestsAreAnsweredOrClosedAndTheServerGoesOn) {
    // A short time-out, so that requests the server waits on end quickly.
    GameWorldProcess world(GameWorldFile("small.json"), {"--timeout", "1"});
    // The first request begins with a zero byte, where a plain literal would end, so its length is
    // given: 3 + 7 + 1 + 4 = 15. The chunked request announces no total; its body of 65536 and
    // then 16 bytes has to be added up as the chunks arrive.
    struct Case {
        const char* what;
        std::string request;
        const char* status;  // "" when the connection is closed without an answer
    } cases[] = {
        {"binary garbage", std::string("\x00\x01\x02garbage\xff\r\n\r\n", 15), ""},
        {"text garbage", "garbage\r\n\r\n", ""},
        {"no target", "GET\n\n", ""},
        {"garbage with a blank", "gar bage\r\n\r\n", "400"},
        {"relative target", "GET dorf1.php HTTP/1.1\n\n", "400"},
        {"unknown version", "GET / HTTP/9.9\n\n", "505"},
        {"header without colon", "GET / HTTP/1.1\nHost x\n\n", "400"},
        {"huge header", "GET / HTTP/1.1\nX-Big: " + std::string(40000, 'a') + "\n\n", "431"},
        {"huge request line", "GET /" + std::string(40000, 'a') + " HTTP/1.1\n\n", "414"},
        {"huge body", "POST /dorf1.php HTTP/1.1\nContent-Length: 10000000\n\n", "413"},
        {"huge chunked body",
         "POST /dorf1.php HTTP/1.1\nTransfer-Encoding: chunked\n\n10000\n" +
             std::string(0x10000, 'a') + "\n10\n" + std::string(16, 'a') + "\n0\n\n",
         "413"},
        {"bad length", "POST /dorf1.php HTTP/1.1\nContent-Length: -5\n\n", "400"},
        {"two lengths", "POST /dorf1.php HTTP/1.1\nContent-Length: 1\nContent-Length: 2\n\nab",
         "400"},
        {"unknown method", "DELETE /dorf1.php HTTP/1.1\n\n", "405"},
        {"unknown page", "GET /nothing.php HTTP/1.1\nCookie: sid=x\n\n", "200"},  // login page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string answer = Exchange(world.port(), c.request);
        std::string expected = *c.status ? std::string("HTTP/1.1 ") + c.status : "";
        // Twelve characters cover "HTTP/1.1 " and the three digits of the status. A connection
        // closed without an answer gives an empty text, which equals the empty expectation.
        EXPECT_EQ(StatusLine(answer).substr(0, 12), expected) << StatusLine(answer);
        // Checked after every request, so that a server that ends is reported with the request
        // that caused it.
        EXPECT_TRUE(world.Running());
    }
    // Requests cut short, or not sent at all, must not disturb the server either.
    { RawConnection silent(world.port()); }
    {
        RawConnection partial(world.port());
        // Announces 100 bytes but sends 5; the end of the block then closes the connection in the
        // middle of the body.
        partial.Send("POST /dorf1.php HTTP/1.1\nContent-Length: 100\n\nname=");
    }
    EXPECT_EQ(StatusLine(Exchange(world.port(), "GET /dorf1.php HTTP/1.1\n\n")), "HTTP/1.1 200 OK");
    EXPECT_TRUE(world.Running());
}

TEST(WorldServer, SlowClientsAreServedOrTimedOutWithoutHoldingUpOthers) {
    // Pauses of 300 ms between the pieces leave a loaded machine ample room
    // within a time-out of 3 s.
    GameWorldProcess world(GameWorldFile("small.json"), {"--timeout", "3"});
    RawConnection silent(world.port());
    RawConnection trickle(world.port());
    // Stops in the middle of a header name, so the server holds an unfinished request while others
    // are served.
    trickle.Send("GET /dorf1.php HTTP/1.1\nHo");
    // Both unfinished connections are still open here, so an answer shows that neither holds up a
    // new client.
    EXPECT_EQ(StatusLine(Exchange(world.port(), "GET /dorf1.php HTTP/1.1\n\n")), "HTTP/1.1 200 OK");
    // A request sent in small pieces within the time-out is still answered.
    RawConnection slow(world.port());
    // The request is complete only with the last piece, after three pauses or about 0.9 s, well
    // inside the time-out.
    for (const char* piece : {"GET /dorf1.php", " HTTP/1.1\n", "Host: x\n", "\n"}) {
        slow.Send(piece);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_EQ(StatusLine(slow.ReadToClose()), "HTTP/1.1 200 OK");
    // Connections that fall silent are closed by the time-out.
    EXPECT_TRUE(silent.ClosedWithin());
    EXPECT_TRUE(trickle.ClosedWithin());
    EXPECT_TRUE(world.Running());
}

TEST(WorldServer, MoreConnectionsThanTheLimitAreTurnedAwayAndServingGoesOn) {
    // The long time-out keeps the idle connections from being closed early, so they hold their
    // places while the rest arrive.
    GameWorldProcess world(GameWorldFile("small.json"), {"--timeout", "30"});
    // Pointers are needed because a RawConnection can be neither copied nor moved into the vector.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 80; ++i) idle.push_back(std::make_unique<RawConnection>(world.port()));
    // The server takes connections in the order they came: the last is over the limit.
    EXPECT_TRUE(idle.back()->ClosedWithin()) << "the last connection is turned away";
    idle.clear();
    // Places come free as the idle connections close.
    std::string answer;
    // The server notices the closed connections in its own time, so a request may still be turned
    // away at first. The loop repeats it until it succeeds or the limit passes, and the check
    // below reports which.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventLimitMs);
    while (StatusLine(answer) != "HTTP/1.1 200 OK" && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        answer = Exchange(world.port(), "GET /dorf1.php HTTP/1.1\n\n");
    }
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
    EXPECT_TRUE(world.Running());
}

TEST(WorldServer, PostWithAStrayLineFeedAfterTheBodyKeepsTheConnectionUsable) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--keep-alive"});
    std::string body = "screen=&stamp=1&name=bob&password=hunter2&simple_view=&submit=";
    RawConnection connection(world.port());
    // The final line feed lies outside the announced length. The server has to pass over it, or it
    // would stand in front of the next request line.
    connection.Send("POST /dorf1.php HTTP/1.1\nContent-Length: " + std::to_string(body.size()) +
                    "\n\n" + body + "\n");
    // The connection stays open after this answer, so its end is found by its length; reading to
    // the close would wait for the whole silence limit.
    std::string login = connection.ReadFramedAnswer();
    EXPECT_NE(login.find("Set-Cookie: sid="), std::string::npos);
    // Asks for the close, so that the read below ends with the answer.
    connection.Send("GET /dorf1.php HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(StatusLine(connection.ReadToClose()), "HTTP/1.1 200 OK");
}

TEST(WorldServer, AcceptsLinesEndingInLineFeedOrCarriageReturnLineFeed) {
    GameWorldProcess world(GameWorldFile("small.json"));
    std::string pair = LoginPair(world.port());
    ASSERT_FALSE(pair.empty());
    for (const char* end : {"\n", "\r\n"}) {
        std::string e = end;
        // The Cookie line ends in "\r\n" in both rounds, so the first round also mixes the two
        // line ends within one request.
        std::string answer = Exchange(world.port(), "GET /dorf3.php HTTP/1.1" + e + "Host: x" + e +
                                                        "Cookie: " + pair + "; Path=/\r\n" + e);
        // This text is on the village overview and not on the login page, so finding it shows that
        // the Cookie line was understood.
        EXPECT_NE(answer.find("<td>Merchants</td>"), std::string::npos);
        EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos);
    }
}

TEST(WorldServer, KeepAliveServesSeveralRequestsOnOneConnection) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--keep-alive"});
    RawConnection connection(world.port());
    for (int i = 0; i < 3; ++i) {
        connection.Send("GET /dorf1.php HTTP/1.1\nHost: x\n\n");
        // Each answer is read to its full length before the next request goes out, so nothing of
        // one answer can be taken for the next.
        std::string answer = connection.ReadFramedAnswer();
        EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
        // Header names do not depend on case, so the answer is lowered before the search.
        EXPECT_NE(Lowered(answer).find("\r\nconnection: keep-alive\r\n"), std::string::npos);
        // The end of the page is present, so the announced length covers the whole body.
        EXPECT_NE(answer.find("</html>\n"), std::string::npos);
    }
}

TEST(WorldServer, ChunkedBodiesAreSplitOnlyAfterLineEnds) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--chunked"});
    // Works in the chunked mode too, because the cookie is taken from the headers and the body is
    // not looked at.
    std::string pair = LoginPair(world.port());
    RawConnection connection(world.port());
    connection.Send("GET /dorf1.php HTTP/1.1\nConnection: close\nCookie: " + pair + "\n\n");
    std::string answer = connection.ReadToClose();
    ASSERT_NE(answer.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
    // Skips the blank line, so that the position is at the first size line.
    size_t pos = answer.find("\r\n\r\n") + 4;
    std::string body;
    int chunks = 0;
    for (;;) {
        size_t lineEnd = answer.find("\r\n", pos);
        // Leaves the test when a size line has no end; without this the loop would read on from a
        // meaningless position.
        ASSERT_NE(lineEnd, std::string::npos);
        // Chunk sizes are hexadecimal: "1f" means 31 bytes.
        size_t size = std::stoul(answer.substr(pos, lineEnd - pos), nullptr, 16);
        // A chunk of size zero marks the end of the body and carries no data.
        if (size == 0) break;
        std::string chunk = answer.substr(lineEnd + 2, size);
        EXPECT_EQ(chunk.back(), '\n');  // no marker or value is cut by the framing
        body += chunk;
        // Moves past the end of the size line, the data and the line end that closes the data, to
        // the next size line.
        pos = lineEnd + 2 + size + 2;
        ++chunks;
    }
    // With a single chunk the check on line ends would say nothing about where a page is split.
    EXPECT_GT(chunks, 1);
    EXPECT_EQ(body.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(body.find("<map name=\"rx\">"), std::string::npos);
}

TEST(WorldServer, HeadAnswersCarryNoBodyInEveryMode) {
    // The modes end a body in different ways, and none of them may leave anything after the
    // headers, not even a closing chunk. Reading to the close would bring such bytes to light.
    for (const char* mode : {"--frozen", "--keep-alive", "--chunked"}) {
        SCOPED_TRACE(mode);
        GameWorldProcess world(GameWorldFile("small.json"), {mode});
        std::string answer =
            Exchange(world.port(), "HEAD /dorf1.php HTTP/1.1\nConnection: close\n\n");
        EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
        size_t end = answer.find("\r\n\r\n");
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(answer.substr(end + 4), "");
    }
}

TEST(WorldServer, PagesAreFullSizedAndCarryEachMarkerOnce) {
    GameWorldProcess world(GameWorldFile("small.json"));
    // The login is bob's, so the markers below carry his player id 99 and his village id 777.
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
        // The size counts the headers as well as the page.
        EXPECT_GT(page.size(), 10000u);
        for (const std::string& marker : c.markers) {
            size_t first = page.find(marker);
            EXPECT_NE(first, std::string::npos) << marker;
            // The second search starts one character after the first hit. When the marker is
            // absent, the position wraps round to 0 and the search again finds nothing, so only
            // the check above fails.
            EXPECT_EQ(page.find(marker, first + 1), std::string::npos) << marker;
        }
    }
}

/// The resource bar entries "production>amount/capacity" of a village of alice.
std::vector<std::string> StockEntries(uint16_t port, int villageId) {
    // The form encoding writes the blank as a plus sign and the ampersand as %26; a bare ampersand
    // would end the password field early.
    std::string login =
        "screen=&stamp=1&name=alice&password=s3cret+pass%26word&simple_view=&submit=";
    std::string answer =
        Exchange(port, "POST /dorf1.php HTTP/1.1\nContent-Length: " + std::to_string(login.size()) +
                           "\n\n" + login);
    size_t at = answer.find("Set-Cookie: ");
    if (at == std::string::npos) return {};
    std::string cookie = answer.substr(at + 12, answer.find(';', at) - at - 12);
    // Choosing the village and reading its page happen in one request. Exchange reads to the
    // close, so this helper suits worlds started without the keep-alive option.
    std::string page = Exchange(port, "GET /dorf1.php?newdid=" + std::to_string(villageId) +
                                          " HTTP/1.1\nCookie: " + cookie + "\n\n");
    std::vector<std::string> entries;
    // Starts at the resource bar and gathers up to four entries. With a missing bar or too few
    // titles it returns a shorter list, which the comparison then reports.
    for (size_t p = page.find("lres0"); entries.size() < 4;) {
        p = page.find(" title=", p);
        if (p == std::string::npos) break;
        p += 7;
        // Only a title without quotation marks is a stock entry. Its text runs up to the next tag,
        // so "title=30>750/800<" gives "30>750/800".
        if (page[p] != '"') entries.push_back(page.substr(p, page.find('<', p) - p));
    }
    return entries;
}

TEST(WorldServer, StocksGrowWithTheWorldsClockWithinZeroAndCapacity) {
    // Amounts move by production times hours: 750 + 30 gives 780 after one hour, and 750 + 300 is
    // held at the capacity of 800 after ten. Negative production stops at 0. The rates of
    // 3600000000 do not fit a signed 32-bit number, so they also test the width of the arithmetic.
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
        // Each case starts a world of its own, so the clock and stocks of one case do not carry
        // over to another.
        GameWorldProcess world(GameWorldFile("small.json"), c.options);
        EXPECT_EQ(StockEntries(world.port(), c.village), c.entries);
    }
}

TEST(WorldServer, LogHasOneLinePerRequestAndNoSecrets) {
    // The process id keeps test programs that run at the same time from writing to the same log.
    std::string log = "/tmp/quorvel-gameworld-test-" + std::to_string(getpid()) + ".log";
    {
        // The world lives only in this block, so it is gone before the log is read.
        GameWorldProcess world(GameWorldFile("small.json"), {"--log", log});
        std::string pair = LoginPair(world.port());
        Exchange(world.port(), "GET /dorf3.php HTTP/1.1\nCookie: " + pair + "; Path=/\r\n\n");
        Exchange(world.port(), "GET /build.php?id=2 HTTP/1.1\n\n");
    }
    std::string text = ReadFileText(log);
    std::remove(log.c_str());
    std::istringstream lines(text);
    std::vector<std::string> entries;
    // Drops everything up to the first blank of each line and keeps the request, whether a cookie
    // came with it, and the status.
    for (std::string line; std::getline(lines, line);)
        entries.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(entries, (std::vector<std::string>{"POST /dorf1.php cookie=no 200",
                                                 "GET /dorf3.php cookie=yes 200",
                                                 "GET /build.php?id=2 cookie=no 200"}));
    // The password was sent in the body of the login request, so the whole log is searched for it,
    // including the part dropped above.
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
}

TEST(WorldServer, StopsCleanlyOnTerminate) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--keep-alive"});
    RawConnection idle(world.port());  // an open connection must not hold the stop
    int status = world.Stop();
    // The exit status has a meaning only when the process ended by itself, so that is settled
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(WorldServer, CommandLineMistakesAreRefusedInOneLine) {
    std::string world = GameWorldFile("small.json");
    // Where a case tests another option, it names a good world file, so that the mistake under
    // test is the only one that can be reported.
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--port", "0"}, "--world FILE is required"},
        {{"--world", world, "--port", "http"}, "--port needs a number from 0 to 65535"},
        {{"--world", world, "--port", "65536"}, "--port needs a number from 0 to 65535"},
        {{"--world", world, "--bogus"}, "unknown option --bogus"},
        {{"--world", world, "-x"}, "unknown option -x"},
        {{"--world"}, "--world needs a value"},
        {{"--world", world, "extra"}, "unexpected argument extra"},
        {{"--world", world, "--timeout", "0"}, "--timeout needs a number of seconds"},
        {{"--world", world, "--latency", "-5"}, "--latency needs a number of milliseconds"},
        {{"--world", world, "--latency=fast"}, "--latency needs a number of milliseconds"},
        {{"--world", world, "--advance", "soon"}, "--advance needs a number of hours"},
        {{"--world", world, "--tls-cert", "c.pem"}, "--tls-cert and --tls-key go together"},
        {{"--world", world, "--tls-key", "k.pem"}, "--tls-cert and --tls-key go together"},
        {{"--world", world, "--bind", "localhost"}, "--bind needs an IPv4 or IPv6 address"},
        {{"--world", world, "--session-minutes", "0"}, "--session-minutes needs a number"},
        {{"--world", world, "--session-minutes", "soon"}, "--session-minutes needs a number"},
        {{"--world", world, "--admin-port", "70000"}, "--admin-port needs a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GameWorldRun run = RunGameWorld(c.arguments);
        // Mistakes on the command line end with 2, while unusable files, as in the tests below,
        // end with 1.
        EXPECT_EQ(run.exitCode, 2);
        // Position 0 means that the output begins with the program name and the message; further
        // words may follow on the same line.
        EXPECT_EQ(run.errorOutput.find(std::string("quorvel-gameworld: ") + c.message), 0u)
            << run.errorOutput;
        EXPECT_EQ(std::count(run.errorOutput.begin(), run.errorOutput.end(), '\n'), 1);
        EXPECT_EQ(run.output, "");
    }
}

TEST(WorldServer, HelpListsEveryOption) {
    // Help is given without a world file, although one is required otherwise.
    GameWorldRun run = RunGameWorld({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--world", "--port", "--log", "--keep-alive", "--chunked",
                               "--frozen", "--advance", "--timeout", "--latency", "--tls-cert",
                               "--tls-key", "--bind", "--session-minutes", "--admin-port"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST(WorldServer, UnusableCertificateFilesAreRefused) {
    std::string missing = "/tmp/quorvel-no-such-certificate-" + std::to_string(getpid());
    std::string junk = "/tmp/quorvel-junk-certificate-" + std::to_string(getpid());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // server starts.
    std::ofstream(junk) << "not a certificate\n";
    // The first two cases fail on reading a file. In the third both files can be read but hold no
    // certificate or key, so the failure comes when serving is set up.
    struct Case {
        std::string certificate, key;
        const char* message;
    } cases[] = {
        {missing, junk, "cannot read the certificate"},
        {junk, missing, "cannot read the key"},
        {junk, junk, "cannot serve on 127.0.0.1:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GameWorldRun run = RunGameWorld({"--port", "0", "--world", GameWorldFile("small.json"),
                                         "--tls-cert", c.certificate, "--tls-key", c.key});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errorOutput.find(c.message), std::string::npos) << run.errorOutput;
        EXPECT_EQ(run.output, "");
    }
    std::remove(junk.c_str());
}

TEST(WorldServer, BadWorldFilesAreRefusedWithTheKeyAndTheFault) {
    using nlohmann::json;
    // The good world is parsed once and serves as the starting point for every spoiled one.
    json good = json::parse(ReadFileText(GameWorldFile("small.json")));
    // Each function spoils one thing, and the message must name the path to it. Some faults show
    // only by comparison: level 6 exceeds a top level of 5, amount 801 a capacity of 800, and id
    // 301 already belongs to a village of the other account.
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
        // Works on a copy, so that the faults do not add up from case to case.
        json world = good;
        c.spoil(world);
        // Replaces the file of the previous case and closes it before the server reads it.
        std::ofstream(path) << world.dump(2);
        GameWorldRun run = RunGameWorld({"--port", "0", "--world", path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errorOutput.find(c.message), std::string::npos) << run.errorOutput;
        EXPECT_EQ(run.output, "");  // no port: nothing was served
    }
    // A text cut off in the middle fails in the JSON parser, before any key can be checked.
    std::ofstream(path) << "{\"accounts\": [";
    GameWorldRun broken = RunGameWorld({"--port", "0", "--world", path});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.errorOutput.find("not valid JSON"), std::string::npos);
    // With the file removed, the same path serves for the case of a world file that does not
    // exist.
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
