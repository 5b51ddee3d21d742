// The bounds every request keeps: the whole-request deadline, the answer size
// cap, the name lookup inside the connect limit, and Cancel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/transport_error.h"
#include "net_fixture.h"
#include "support/scripted_server.h"

using ::testing::HasSubstr;

namespace {

using Clock = std::chrono::steady_clock;

std::string ErrorText(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

using RequestLimitsTest = NetTest;

TEST_F(RequestLimitsTest, TricklingServerEndsAtTheRequestDeadline) {
    // One byte every 50 ms never trips the idle limit; only the whole-request deadline stops it.
    ScriptedServer server(
        {ServerAction::Trickle("HTTP/1.1 200 OK\r\n\r\n" + std::string(200, 'x'), 50)});
    context_.server.address = server.Address();
    context_.server.limits.requestMs = 400;
    EXPECT_EQ(ErrorText([&] { FetchResourcePage(context_, "c"); }),
              "The game server did not finish its answer within 400 milliseconds.");
    EXPECT_TRUE(server.AllConnectionsEnd()) << "the connection is closed";
}

TEST_F(RequestLimitsTest, AnswerOverTheCapIsRefusedWithAClearError) {
    const std::string body(3 * 64 * 1024, 'x');
    ScriptedServer server({ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\n\r\n" + body + "\n")});
    context_.server.address = server.Address();
    context_.server.limits.maxAnswerBytes = 100 * 1024;
    try {
        FetchResourcePage(context_, "c");
        ADD_FAILURE() << "no error";
    } catch (const AnswerTooLarge& error) {
        EXPECT_THAT(error.what(), HasSubstr("answer was too large (more than 100 KiB)"));
    }
}

TEST_F(RequestLimitsTest, AnswerOfExactlyTheCapIsRead) {
    const std::string answer = "HTTP/1.1 200 OK\r\n\r\n" + std::string(5000, 'y') + "\n";
    ScriptedServer server({ServerAction::AnswerAndClose(answer)});
    context_.server.address = server.Address();
    context_.server.limits.maxAnswerBytes = answer.size();
    EXPECT_EQ(FetchResourcePage(context_, "c"), answer);
}

TEST_F(RequestLimitsTest, CancelEndsAWaitAtOnceAndClosesTheConnection) {
    // Over TLS the wait is the handshake's: the silent server never answers the hello.
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        ScriptedServer server({ServerAction::StaySilent()});
        context_ = RequestContext();
        context_.server.address = {"127.0.0.1", server.Port(), tls};
        // Far beyond the time Cancel may take, so that only Cancel can end the wait in time.
        SetLimits(20000, 20000);
        Clock::time_point cancelled;
        std::thread canceller([&] {
            server.ReceivesBytes(0);  // the request or the hello is out: the client waits
            cancelled = Clock::now();
            context_.cancel.Cancel();
        });
        EXPECT_THROW(FetchResourcePage(context_, "c"), OperationCancelled);
        canceller.join();
        EXPECT_LT(SecondsSince(cancelled), 5.0);
        EXPECT_TRUE(server.AllConnectionsEnd());
    }
}

TEST_F(RequestLimitsTest, CancelledContextConnectsNowhere) {
    ScriptedServer server({ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\n\r\nok\n")});
    context_.server.address = server.Address();
    context_.cancel.Cancel();
    EXPECT_THROW(FetchResourcePage(context_, "c"), OperationCancelled);
    EXPECT_EQ(server.ConnectionCount(), 0u);
}

TEST_F(RequestLimitsTest, SendToAStalledServerEndsAtTheIdleLimit) {
    ScriptedServer server({ServerAction::NeverRead()});
    context_.server.address = server.Address();
    SetLimits(kAmpleMs, 200);
    ScratchDirectory scratch;
    // A server that never reads lets the send buffers fill up, then the send waits.
    const std::string userName(64 * 1024 * 1024, 'x');
    EXPECT_THAT(ErrorText([&] {
                    PostLogin(context_, {"a", "b", "c", "d", "e", "f"}, userName, "pw");
                }),
                HasSubstr("did not take the request within 200 milliseconds"));
}

TEST_F(RequestLimitsTest, CancelWhileWaitingForThePoolEndsAtOnce) {
    // Another request holds the pool; the cancelled one gives up its turn.
    ScriptedServer server({ServerAction::StaySilent()});
    context_.server.address = server.Address();
    SetLimits(10000, 10000);
    RequestContext other = context_;
    other.cancel = CancelToken();
    std::thread holder([&] { EXPECT_THROW(FetchResourcePage(other, "c"), OperationCancelled); });
    EXPECT_TRUE(server.ReceivesBytes(0));  // the holder's request is out and waits
    Clock::time_point cancelled;
    std::thread canceller([&] {
        cancelled = Clock::now();
        context_.cancel.Cancel();
    });
    EXPECT_THROW(FetchResourcePage(context_, "c"), OperationCancelled);
    canceller.join();
    // Only a fault comes near this bound; without Cancel the wait would last 10 s.
    EXPECT_LT(SecondsSince(cancelled), 5.0);
    other.cancel.Cancel();
    holder.join();
}

}  // namespace
