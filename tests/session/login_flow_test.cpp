// The login flow against a scripted server: the result, each typed failure,
// and Cancel at each of its three requests.
#include <gtest/gtest.h>

#include <ostream>

#include "session/flows.h"
#include "session_fixture.h"

namespace {

// The link carries the player number that the flow should pick up, and the header line brings its
// own line end because Answer puts headers straight before the blank line.
const std::string kWelcome =
    Answer("<a href=\"spieler.php?uid=7\">me</a>\n", "Set-Cookie: sid=abc; path=/\r\n");
const std::string kProfile = Answer("<html><body>profile of 7</body></html>\n");

using LoginFlowTest = SessionTest;

// Each request arrives on a connection of its own, so the script holds one action per request: the
// login page, the answer to the posted form, then the profile.
TEST_F(LoginFlowTest, SuccessGivesTheCookieAndTheFilledAccount) {
    ScriptedServer server({ServerAction::AnswerAndClose(LoginPage(6)),
                           ServerAction::AnswerAndClose(kWelcome),
                           ServerAction::AnswerAndClose(kProfile)});
    context_.server.address = server.Address();
    Account before;
    before.rank = "kept";
    FlowResult<LoginResult> result = RunLoginFlow(context_, "ada", "pw", before, progress_);
    ASSERT_TRUE(result.Succeeded()) << result.failure.detail;
    // The header's value is kept whole, attributes included, and not cut down to the name and
    // value pair.
    EXPECT_EQ(result.value.sessionCookie, "sid=abc; path=/");
    EXPECT_EQ(result.value.account.userName, "ada");
    EXPECT_EQ(result.value.account.password, "pw");
    EXPECT_EQ(result.value.account.playerId, "7");
    // The start at 0 is not reported. A step is told as it begins, so 10 means the login page has
    // arrived, 70 that the login answer was not a refusal, and 80 that a cookie was found.
    EXPECT_EQ(progress_.steps,
              (std::vector<std::pair<int, std::string>>{{10, "Logging in\u2026"},
                                                        {70, "Starting your session\u2026"},
                                                        {80, "Reading your profile\u2026"}}));
    // Index 2 is the third connection. The 7 occurs only in kWelcome's link, so finding it here
    // shows that the number was read from that answer, and the space after it rules out a longer
    // number.
    EXPECT_NE(server.Received(2).find("GET /spieler.php?uid=7 "), std::string::npos);
}

struct FailedLogin {
    const char* name;
    std::vector<ServerAction> script;
    FailureKind kind;
    // The progress values reported before the failure, which show how far the flow came.
    std::vector<int> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailedLogin. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailedLogin& c, std::ostream* out) { *out << c.name; }

class FailedLoginTest : public LoginFlowTest, public testing::WithParamInterface<FailedLogin> {};

// Besides the kind of failure, the result must hold no half-filled value: SessionNotKept, for one,
// fails after a cookie was received, yet the cookie must not come out.
TEST_P(FailedLoginTest, EndsWithItsFailureAndNoValue) {
    ScriptedServer server(GetParam().script);
    context_.server.address = server.Address();
    FlowResult<LoginResult> result = RunLoginFlow(context_, "ada", "pw", Account(), progress_);
    EXPECT_EQ(result.failure.kind, GetParam().kind) << result.failure.detail;
    EXPECT_EQ(progress_.Values(), GetParam().steps);
    EXPECT_TRUE(result.value.sessionCookie.empty());
    EXPECT_TRUE(result.value.account.userName.empty());
}

// The cases follow the order of the flow's checks only loosely, so go by the steps. LoginPage(5)
// still reports 10 because the page arrived before its form was judged, while a reset on the first
// request reports nothing. ProfileCutShort promises 900 bytes and sends 6, so the close counts as
// a broken connection and not as a short page.
INSTANTIATE_TEST_SUITE_P(
    Answers, FailedLoginTest,
    testing::Values(
        FailedLogin{"WrongPassword",
                    {ServerAction::AnswerAndClose(LoginPage(6)),
                     ServerAction::AnswerAndClose(Answer("Incorrect password\n"))},
                    FailureKind::WrongPassword,
                    {10}},
        FailedLogin{"UnknownUser",
                    {ServerAction::AnswerAndClose(LoginPage(6)),
                     ServerAction::AnswerAndClose(Answer("That name does not exist\n"))},
                    FailureKind::UnknownUser,
                    {10}},
        FailedLogin{"MissingCookie",
                    {ServerAction::AnswerAndClose(LoginPage(6)),
                     ServerAction::AnswerAndClose(Answer("welcome\n"))},
                    FailureKind::MissingCookie,
                    {10, 70}},
        // The world takes the login but never the cookie: an empty account is no success.
        FailedLogin{
            "SessionNotKept",
            {ServerAction::AnswerAndClose(LoginPage(6)), ServerAction::AnswerAndClose(kWelcome),
             ServerAction::AnswerAndClose(LoginPage(6))},
            FailureKind::SessionNotKept,
            {10, 70, 80}},
        FailedLogin{"LoginPageWithoutTheForm",
                    {ServerAction::AnswerAndClose(LoginPage(5))},
                    FailureKind::LoginPageUnreadable,
                    {10}},
        // A reset, not a quiet close: the whole request goes out in one send, so a
        // quiet close may reach the client as an empty answer or as a reset.
        FailedLogin{"ServerResetsTheConnection",
                    {ServerAction::AnswerAndReset("")},
                    FailureKind::Connection,
                    {}},
        FailedLogin{
            "ProfileCutShort",
            {ServerAction::AnswerAndClose(LoginPage(6)), ServerAction::AnswerAndClose(kWelcome),
             ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\nshort\n")},
            FailureKind::Connection,
            {10, 70, 80}}),
    [](const testing::TestParamInfo<FailedLogin>& info) { return info.param.name; });

TEST_F(LoginFlowTest, StoppedServerIsAConnectionFailureWithTheReason) {
    ServerAddress stopped;
    {
        // The server lives only in this block. Its address was real, but nobody listens there once
        // the block ends, so connecting is refused at once instead of running into a time limit.
        ScriptedServer gone({});
        stopped = gone.Address();
    }
    context_.server.address = stopped;
    FlowResult<LoginResult> result = RunLoginFlow(context_, "ada", "pw", Account(), progress_);
    EXPECT_EQ(result.failure.kind, FailureKind::Connection);
    EXPECT_NE(result.failure.detail.find("Connection refused"), std::string::npos);
}

// The parameter is the zero-based index of the request that gets no answer.
class CancelledLoginTest : public LoginFlowTest, public testing::WithParamInterface<size_t> {};

TEST_P(CancelledLoginTest, CancelDuringEachRequestEndsPromptlyAndClosesIt) {
    // The server answers the requests before the silent one, then stays silent.
    std::vector<ServerAction> script = {ServerAction::AnswerAndClose(LoginPage(6)),
                                        ServerAction::AnswerAndClose(kWelcome),
                                        ServerAction::AnswerAndClose(kProfile)};
    const size_t silent = GetParam();
    script[silent] = ServerAction::StaySilent();
    // Cutting the script off after the silent action leaves nothing for a later request. With
    // silent = 1 it is the login page, then silence, and two connections are expected.
    script.resize(silent + 1);
    ScriptedServer server(script);
    context_.server.address = server.Address();
    // The helper takes a count of connections, not an index, hence the 1 added. Its thread uses
    // the server by reference, so it must be declared after the server in order to be joined
    // before the server is destroyed.
    CancelAtConnection cancel(server, context_.cancel, silent + 1);
    FlowResult<LoginResult> result = RunLoginFlow(context_, "ada", "pw", Account(), progress_);
    // The limit of 5 seconds is well under the fixture's 20 second time limits, so a flow that
    // merely timed out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - cancel.CancelledAt(), kCancelEndsWithin);
    EXPECT_EQ(result.failure.kind, FailureKind::Cancelled);
    EXPECT_TRUE(result.value.sessionCookie.empty());
    EXPECT_TRUE(server.AllConnectionsEnd());
    EXPECT_EQ(server.ConnectionCount(), silent + 1) << "nothing is sent after Cancel";
}

// The table is indexed by the parameter, so a new value in the suite needs a name here too, made
// of characters GoogleTest allows in test names.
std::string RequestName(const testing::TestParamInfo<size_t>& info) {
    static const char* const kNames[] = {"LoginForm", "Post", "Profile"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Requests, CancelledLoginTest,
                         testing::Values(size_t{0}, size_t{1}, size_t{2}), RequestName);

}  // namespace
