/*
 * Exercises the client's connection handling and answer reading over real sockets, mostly against
 * a scripted local server. Most tests point context_.server.address at a peer with one behaviour,
 * tighten a limit where a wait is expected, and then fetch a page or post a login. They check
 * either the returned text or the TransportError. Two parameterized suites cover how an answer is
 * cut into lines and how its end is found from Content-Length, chunks or the close.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "net/connection_pool.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/transport_error.h"
#include "net_fixture.h"
#include "support/free_port.h"
#include "support/scripted_server.h"

using ::testing::HasSubstr;

namespace {
/// The lines a whole answer holds: each up to its LF, a trailing piece dropped.
std::vector<std::string> SplitLines(const std::string& answer) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The length lf + 1 - start keeps the LF in its line, and the next search begins just after
    // it. "a\nbc" gives "a\n" alone, since no LF follows bc; an empty line gives "\n".
    for (size_t lf = answer.find('\n'); lf != std::string::npos; lf = answer.find('\n', start)) {
        lines.push_back(answer.substr(start, lf + 1 - start));
        start = lf + 1;
    }
    return lines;
}

/// A page of many lines of varying length, far larger than one receive block.
std::string LargePage(size_t lineCount) {
    std::string page;
    // The filler runs from 0 to 96 characters and starts over, so line ends fall at shifting
    // offsets, and the running number makes each line distinct: a lost or repeated piece shows up.
    // 6000 lines come to about 436 KB.
    for (size_t i = 0; i < lineCount; ++i)
        page +=
            "<td class=\"r" + std::to_string(i) + "\">" + std::string(i % 97, 'x') + "</td>\r\n";
    return page;
}

/// Open file descriptors of this process, to see that a failed connect leaves none behind.
size_t OpenDescriptorCount() {
    size_t count = 0;
    // The iteration holds a descriptor of its own, which is counted too. It adds the same amount
    // to each call, so compare two results and don't read one as an absolute number.
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

std::string TransportErrorText(const std::function<void()>& call) {
    try {
        // Other exception types pass through and fail the test. The text returned when nothing is
        // thrown matches no expected message, so a missing error fails the comparison too.
        call();
    } catch (const TransportError& error) {
        return error.what();
    }
    return "no TransportError";
}

struct LineCase {
    const char* name;
    std::string answer;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// With neither a length nor chunks announced, the body that follows ends only when the server
// closes.
const std::string kStatus = "HTTP/1.1 200 OK\r\n\r\n";

// Only LF ends a line: the lone CR in "b\rc\n" stays inside its line, and "abc" without an LF
// gives no line at all.
const LineCase kLineCases[] = {
    {"StatusBlankLineThenUnterminatedText", kStatus + "abc", {"HTTP/1.1 200 OK\r\n", "\r\n"}},
    {"LoneLineFeedIsALine",
     kStatus + "a\n\nb\n",
     {"HTTP/1.1 200 OK\r\n", "\r\n", "a\n", "\n", "b\n"}},
    {"CarriageReturnStaysInTheLine",
     kStatus + "a\r\nb\rc\n",
     {"HTTP/1.1 200 OK\r\n", "\r\n", "a\r\n", "b\rc\n"}},
    {"LineLongerThanABlock",
     kStatus + std::string(100000, 'y') + "\nz\n",
     {"HTTP/1.1 200 OK\r\n", "\r\n", std::string(100000, 'y') + "\n", "z\n"}},
};

class LineSplitTest : public NetTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineSplitTest, AnswerIsEveryLineUpToTheLastLineFeed) {
    ScriptedServer server({ServerAction::AnswerAndClose(GetParam().answer)});
    context_.server.address = server.Address();
    EXPECT_EQ(SplitLines(FetchResourcePage(context_, "c")), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Answers, LineSplitTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             return std::string(info.param.name);
                         });

using TransportTest = NetTest;

TEST_F(TransportTest, LargePageArrivesWhole) {
    const std::string page = "HTTP/1.1 200 OK\r\n\r\n" + LargePage(6000);
    ScriptedServer server({ServerAction::AnswerAndClose(page)});
    context_.server.address = server.Address();
    EXPECT_EQ(FetchResourcePage(context_, "c"), page);
}

TEST_F(TransportTest, RefusedConnectionSaysWhereAndWhy) {
    const uint16_t port = FreeLoopbackPort();
    context_.server.address = {"localhost", port};
    // Counted before the call so that a socket left open by the failed attempt shows as a
    // difference afterwards.
    const size_t descriptors = OpenDescriptorCount();
    EXPECT_EQ(TransportErrorText([&] { FetchResourcePage(context_, "c"); }),
              "Could not connect to localhost:" + std::to_string(port) + ": Connection refused");
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

TEST_F(TransportTest, UnknownHostSaysWhichHost) {
    context_.server.address = Unreachable();
    const size_t descriptors = OpenDescriptorCount();
    // The text after the colon comes from the resolver and differs between systems, so only the
    // part before it is compared. Names under .invalid are reserved and never resolve.
    EXPECT_THAT(TransportErrorText([&] { FetchResourcePage(context_, ""); }),
                HasSubstr("Could not find the game server nohost.invalid: "));
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

TEST_F(TransportTest, UnansweredConnectGivesUpAfterTheLimit) {
    // A listener with a full backlog leaves further connection attempts unanswered.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was zeroed, so the port is 0 and the kernel picks a free one; getsockname below
    // reads back which.
    bind(listener, reinterpret_cast<sockaddr*>(&address), length);
    listen(listener, 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because the connects that find the queue full would otherwise hang the
        // test itself. They take up the places in the queue and must stay open until the fetch is
        // over, or a place could come free.
        fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), length);
    }
    // The numeric address keeps the attempt on IPv4, the only family the listener is bound to;
    // localhost could also resolve to ::1, which would refuse at once.
    context_.server.address = {"127.0.0.1", ntohs(address.sin_port)};
    // The first value limits the connect, the second the idle wait. They differ so that the 200 in
    // the message shows which one ended the attempt.
    SetLimits(200, 1000);
    const std::string error = TransportErrorText([&] { FetchResourcePage(context_, "c"); });
    for (int filler : fillers) close(filler);
    close(listener);
    EXPECT_THAT(error, HasSubstr("did not answer within 200 milliseconds."));
}

TEST_F(TransportTest, SilentServerEndsInATimeOutNotAHang) {
    ScriptedServer server({ServerAction::StaySilent()});
    context_.server.address = server.Address();
    SetLimits(kAmpleMs, 200);
    EXPECT_EQ(TransportErrorText([&] { FetchResourcePage(context_, "c"); }),
              "The game server did not answer within 200 milliseconds.");
}

TEST_F(TransportTest, ServerGoingSilentMidAnswerIsAnError) {
    // A whole line has arrived, but without a length or chunks the body is not over until the
    // close, so the wait ends in an error and the half page is not returned.
    ScriptedServer server(
        {ServerAction::AnswerAndKeepOpen("HTTP/1.1 200 OK\r\n\r\nhalf a page\n")});
    context_.server.address = server.Address();
    SetLimits(kAmpleMs, 200);
    EXPECT_THAT(TransportErrorText([&] { FetchResourcePage(context_, "c"); }),
                HasSubstr("did not answer within"));
}

TEST_F(TransportTest, CloseBeforeTheAnnouncedLengthIsAnError) {
    // Only 6 of the announced 100 body bytes arrive. Without the length, the same close would be a
    // normal end.
    ScriptedServer server(
        {ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort\n")});
    context_.server.address = server.Address();
    EXPECT_EQ(TransportErrorText([&] { FetchResourcePage(context_, "c"); }),
              "The game server closed the connection before the answer was complete.");
}

TEST_F(TransportTest, CloseBeforeTheLastChunkIsAnError) {
    // The chunk itself is complete, 6 bytes and its CR LF; what is lacking is the zero-size chunk
    // that ends the body.
    ScriptedServer server({ServerAction::AnswerAndClose(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nshort\n\r\n")});
    context_.server.address = server.Address();
    EXPECT_THAT(TransportErrorText([&] { FetchResourcePage(context_, "c"); }),
                HasSubstr("closed the connection"));
}

TEST_F(TransportTest, ResetMidAnswerIsAnError) {
    // This answer has no length, so an orderly close would end it normally. A reset must not be
    // taken for that close.
    ScriptedServer server(
        {ServerAction::AnswerAndReset("HTTP/1.1 200 OK\r\n\r\n" + LargePage(200))});
    context_.server.address = server.Address();
    EXPECT_THAT(TransportErrorText([&] { FetchResourcePage(context_, "c"); }),
                HasSubstr("Could not receive from the game server: "));
}

TEST_F(TransportTest, SendingToAServerThatHungUpThrowsInsteadOfEndingTheProcess) {
    ScratchDirectory scratch;
    ScriptedServer server({ServerAction::CloseAtOnce()});
    context_.server.address = server.Address();
    const std::vector<std::string> fields = {"a", "b", "c", "d", "e", "f"};
    // 16 MiB is far more than socket buffers usually hold, so the send is still under way when the
    // peer is gone. Writing to such a socket raises SIGPIPE by default, which would end the whole
    // test run.
    EXPECT_THROW(PostLogin(context_, fields, std::string(16 * 1024 * 1024, 'x'), "pw"),
                 TransportError);
}

struct FramedCase {
    const char* name;
    std::string answer;
    std::string expected;  ///< "" for every line of the answer as it came
};

void PrintTo(const FramedCase& c, std::ostream* out) { *out << c.name; }

/// An answer whose body is framed by its Content-Length.
std::string WithLength(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Chunk sizes are hexadecimal: 7 for <html> and its LF, C for the 12 bytes of the next line. The
// result keeps the headers but loses the size lines and the trailer X-T.
// LengthBodyEndingWithoutLineFeed announces 22 bytes, yet 19 are expected back, because "end" has
// no LF.
const FramedCase kFramedCases[] = {
    {"LengthBody", WithLength("<html>\n<b>page</b>\n</>\n"), ""},
    {"LengthBodyEndingWithoutLineFeed", WithLength("<html>\n<b>page</b>\nend"), ""},
    {"ChunkedBody",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: "
     "chunked\r\n\r\n7\r\n<html>\n\r\nC\r\n<b>page</b>\n\r\n0\r\n\r\n",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n<html>\n<b>page</b>\n"},
    {"ChunkedBodyWithTrailer",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nIn\n\r\n0\r\nX-T: 1\r\n\r\n",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nIn\n"},
    {"LargeLengthBody", WithLength(LargePage(3000)), ""},
};

class KeepAliveTest : public NetTest, public ::testing::WithParamInterface<FramedCase> {};

// The idle limit of the fixture would turn waiting for the close into an error.
TEST_P(KeepAliveTest, AnswerEndsByItsFramingAndMatchesWhatAClosingServerGives) {
    // This server leaves the connection open after its answer, so the fetch can finish only by
    // reading the framing. The closing server supplies the result it has to match.
    ScriptedServer keepAlive({ServerAction::AnswerAndKeepOpen(GetParam().answer)});
    ScriptedServer closing({ServerAction::AnswerAndClose(GetParam().answer)});
    context_.server.address = closing.Address();
    const std::string closed = FetchResourcePage(context_, "c");
    context_.server.address = keepAlive.Address();
    EXPECT_EQ(FetchResourcePage(context_, "c"), closed);
    std::string expected = GetParam().expected;
    // An empty string is free to act as the marker, since a returned answer holds at least its
    // status line.
    if (expected.empty())
        for (const std::string& line : SplitLines(GetParam().answer)) expected += line;
    EXPECT_EQ(closed, expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, KeepAliveTest, ::testing::ValuesIn(kFramedCases),
                         [](const ::testing::TestParamInfo<FramedCase>& info) {
                             return std::string(info.param.name);
                         });
}  // namespace
