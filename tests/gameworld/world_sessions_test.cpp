// How the world ends sessions and connections for the tests that need it: a
// session's lifetime, the admin port's requests, and SIGUSR1.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "gameworld/raw_connection.h"
#include "support/game_world_process.h"

namespace {

using Clock = std::chrono::steady_clock;

/// The session cookie pair of bob's login, "" when the login failed.
std::string LogIn(uint16_t port) {
    // Content-Length is counted from this body, so the fields can change without touching the
    // header.
    const std::string body = "screen=&stamp=1&name=bob&password=hunter2&simple_view=&submit=";
    const std::string answer =
        Exchange(port, "POST /dorf1.php HTTP/1.1\r\nConnection: close\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body);
    const size_t at = answer.find("Set-Cookie: ");
    if (at == std::string::npos) return "";
    // "Set-Cookie: " is 12 characters, so the pair starts at + 12 and runs to the first ';' after
    // it. With no ';' the length comes out huge and substr stops at the end of the answer.
    return answer.substr(at + 12, answer.find(';', at) - at - 12);
}

/// True when the page asked for with the cookie is a signed-in page, not the login form.
bool SignedIn(uint16_t port, const std::string& cookie) {
    const std::string answer = Exchange(
        port, "GET /dorf3.php HTTP/1.1\r\nConnection: close\r\nCookie: " + cookie + "\r\n\r\n");
    // The link to a player's page is the sign: an answer without it, an empty one included, counts
    // as not signed in.
    return answer.find("spieler.php?uid=") != std::string::npos;
}

TEST(WorldSessions, ASessionIsForgottenItsLifetimeAfterItsLogin) {
    // 0.03 minutes are 1.8 seconds, the 1800 ms here: the option and this value must change
    // together.
    const auto lifetime = std::chrono::milliseconds(1800);
    GameWorldProcess world(GameWorldFile("small.json"), {"--session-minutes", "0.03"});
    const Clock::time_point sent = Clock::now();
    const std::string cookie = LogIn(world.port());
    ASSERT_FALSE(cookie.empty());
    // The session began after `sent`: a page answered before sent + lifetime is signed in.
    const bool signedIn = SignedIn(world.port(), cookie);
    // The clock is read after the answer: on a slow machine the page may come after the session's
    // end, and then it proves nothing.
    if (Clock::now() < sent + lifetime) {
        EXPECT_TRUE(signedIn);
    }
    const Clock::time_point limit = sent + lifetime + std::chrono::milliseconds(kEventLimitMs);
    // Asking must not renew the session: if it did, this loop would run to the limit and the test
    // would fail.
    while (SignedIn(world.port(), cookie) && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(Clock::now(), sent + lifetime) << "never before its time";
    EXPECT_LT(Clock::now(), limit) << "the session was never forgotten";
    EXPECT_TRUE(SignedIn(world.port(), LogIn(world.port()))) << "a new login starts afresh";
}

TEST(WorldSessions, TheAdminPortForgetsEverySessionAtOnce) {
    GameWorldProcess world(GameWorldFile("small.json"));
    const std::string first = LogIn(world.port());
    // Both logins are bob's, and the second must leave the first session alive.
    const std::string second = LogIn(world.port());
    ASSERT_TRUE(SignedIn(world.port(), first));
    ASSERT_TRUE(SignedIn(world.port(), second));
    ASSERT_TRUE(world.ForgetSessions());
    // There is no wait here, so the sessions must be gone by the time the admin request has
    // returned.
    EXPECT_FALSE(SignedIn(world.port(), first));
    EXPECT_FALSE(SignedIn(world.port(), second));
    EXPECT_TRUE(SignedIn(world.port(), LogIn(world.port())));
}

TEST(WorldSessions, TheAdminPortForgetsSessionsAfterSomeRequests) {
    GameWorldProcess world(GameWorldFile("small.json"));
    const std::string cookie = LogIn(world.port());
    // The count starts after the login: the next two pages are answered signed in, and the third
    // finds no session.
    ASSERT_TRUE(world.ForgetSessionsAfter(2));
    EXPECT_TRUE(SignedIn(world.port(), cookie));
    EXPECT_TRUE(SignedIn(world.port(), cookie));
    EXPECT_FALSE(SignedIn(world.port(), cookie)) << "forgotten after the second answer";
    // If the count started over, the refused page and this login would be its two requests, and
    // the new session would be gone before the next line.
    const std::string again = LogIn(world.port());
    EXPECT_TRUE(SignedIn(world.port(), again)) << "once only";
}

TEST(WorldSessions, SigusrOneForgetsEverySession) {
    GameWorldProcess world(GameWorldFile("small.json"));
    const std::string cookie = LogIn(world.port());
    ASSERT_TRUE(SignedIn(world.port(), cookie));
    ASSERT_EQ(kill(world.pid(), SIGUSR1), 0);
    // The signal is taken in its own time: the log line says when.
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(kEventLimitMs);
    // kill can return before the world has acted. One login was made, hence the 1 in the log line;
    // after a timeout the expectations below decide.
    while (world.ErrorOutput().find("forgot 1 sessions") == std::string::npos &&
           Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(SignedIn(world.port(), cookie));
    // SIGUSR1 ends a process that does not handle it, and an ended world would show no signed-in
    // page either.
    EXPECT_TRUE(world.Running());
}

TEST(WorldSessions, TheAdminPortDropsOpenConnectionsAndServingGoesOn) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--keep-alive"});
    RawConnection idle(world.port());
    // No "Connection: close" is sent, so the connection stays open after its answer and the drop
    // has something to close.
    idle.Send("GET /dorf1.php HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(StatusLine(idle.ReadFramedAnswer()), "HTTP/1.1 200 OK");
    ASSERT_TRUE(world.DropConnections());
    EXPECT_TRUE(idle.ClosedWithin());
    RawConnection fresh(world.port());
    fresh.Send("GET /dorf1.php HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(StatusLine(fresh.ReadFramedAnswer()), "HTTP/1.1 200 OK");
}

TEST(WorldSessions, TheAdminPortDropsConnectionsAfterSomeRequests) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--keep-alive"});
    const std::string request = "GET /dorf1.php HTTP/1.1\r\nHost: x\r\n\r\n";
    RawConnection idle(world.port());
    idle.Send(request);
    EXPECT_EQ(StatusLine(idle.ReadFramedAnswer()), "HTTP/1.1 200 OK");
    // The idle connection was answered before this, so its request is not counted: the first one
    // on busy uses up the count of 1.
    ASSERT_TRUE(world.DropConnectionsAfter(1));
    RawConnection busy(world.port());
    busy.Send(request);
    EXPECT_EQ(StatusLine(busy.ReadFramedAnswer()), "HTTP/1.1 200 OK") << "one more is answered";
    busy.Send(request);
    EXPECT_EQ(busy.ReadToClose(), "") << "the next one is dropped, unanswered";
    EXPECT_TRUE(idle.ClosedWithin()) << "and every other connection with it";
    RawConnection fresh(world.port());
    fresh.Send(request);
    EXPECT_EQ(StatusLine(fresh.ReadFramedAnswer()), "HTTP/1.1 200 OK") << "once only";
}

TEST(WorldSessions, TheAdminPortTakesOnlyItsRequests) {
    GameWorldProcess world(GameWorldFile("small.json"));
    const std::string cookie = LogIn(world.port());
    // A wrong method, a path of the game's port, a count of zero and a count that is no number.
    const struct {
        const char* request;
        const char* status;
    } cases[] = {
        {"GET /forget-sessions HTTP/1.1\r\nConnection: close\r\n\r\n", "HTTP/1.1 405"},
        {"POST /dorf1.php HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 404"},
        {"POST /forget-sessions?after=0 HTTP/1.1\r\nContent-Length: 0\r\nConnection: close"
         "\r\n\r\n",
         "HTTP/1.1 400"},
        {"POST /reset-connections?after=x HTTP/1.1\r\nContent-Length: 0\r\nConnection: close"
         "\r\n\r\n",
         "HTTP/1.1 400"},
    };
    for (const auto& c : cases) {
        // The status line is cut to 12 characters, as in "HTTP/1.1 405", so the reason phrase does
        // not matter.
        EXPECT_EQ(StatusLine(Exchange(world.adminPort(), c.request)).substr(0, 12), c.status)
            << c.request;
        EXPECT_TRUE(SignedIn(world.port(), cookie)) << "nothing was forgotten";
    }
}

}  // namespace
