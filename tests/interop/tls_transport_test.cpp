// The transport over TLS behaves as without it: the same request bytes, the
// same framing, the same time limits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <stdlib.h>

#include "interop/tls_test_server.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/net_fixture.h"
#include "net/transport_error.h"
#include "support/event_limit.h"
#include "support/test_certificates.h"

using ::testing::HasSubstr;

namespace {
const std::string kPage = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n<html>\n</>\n";

class TlsTransportTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        SetLimits(kEventLimitMs, kEventLimitMs);
        certificates_ = MakeTestCertificates();
        const char* old = getenv("SSL_CERT_FILE");
        hadTrust_ = old != nullptr;
        if (old) previousTrust_ = old;
        setenv("SSL_CERT_FILE", certificates_.caFile.c_str(), 1);
    }
    void TearDown() override {
        if (hadTrust_)
            setenv("SSL_CERT_FILE", previousTrust_.c_str(), 1);
        else
            unsetenv("SSL_CERT_FILE");
        RemoveTestCertificates(certificates_);
        NetTest::TearDown();
    }

    /// Points the client at the server, by name, over TLS.
    void Use(const TlsTestServer& server) {
        context_.server.address = {"localhost", server.Port(), true};
    }

    std::string HostLineValue(const TlsTestServer& server) {
        return "localhost:" + std::to_string(server.Port());
    }

    template <typename Call>
    static std::string TransportErrorText(Call call) {
        try {
            call();
        } catch (const TransportError& error) {
            return error.what();
        }
        return "";
    }

    ScratchDirectory scratch_;
    TestCertificates certificates_;
    std::string previousTrust_;
    bool hadTrust_ = false;
};

TEST_F(TlsTransportTest, RequestBytesInsideTlsAreThePlainOnes) {
    TlsTestServer server(certificates_, kPage, TlsTestServer::Then::AnswerAndClose);
    Use(server);
    EXPECT_EQ(FetchResourcePage(context_, "sid=abc; path=/\r"), kPage);
    PostLogin(context_, {"a", "b", "user", "pw", "e", "f"}, "Jo Doe&Co", "s3cret");
    const std::string host = HostLineValue(server);
    const std::string encodings = "\r\nAccept-Encoding: deflate, gzip, br, zstd";
    EXPECT_EQ(server.Received(0), "GET /dorf1.php HTTP/1.1\r\nHost: " + host + encodings +
                                      "\r\nCookie: sid=abc; path=/\r\n\r\n");
    EXPECT_EQ(server.Received(1), "POST /dorf1.php HTTP/1.1\r\nHost: " + host + encodings +
                                      "\r\nUser-Agent: Mozilla/4.0\r\nContent-Length: 38\r\n"
                                      "Content-Type: application/x-www-form-urlencoded\r\n\r\n"
                                      "a=&b=&user=Jo+Doe%26Co&pw=s3cret&e=&f=");
}

TEST_F(TlsTransportTest, HostNameWithATrailingDotIsTheSameHost) {
    addrinfo* found = nullptr;
    if (getaddrinfo("localhost.", nullptr, nullptr, &found) != 0)
        GTEST_SKIP() << "this machine's resolver does not know \"localhost.\"";
    freeaddrinfo(found);
    TlsTestServer server(certificates_, kPage, TlsTestServer::Then::AnswerAndClose);
    context_.server.address = {"localhost.", server.Port(), true};
    EXPECT_EQ(FetchResourcePage(context_, "c"), kPage);
}

TEST_F(TlsTransportTest, AnswerOfAServerKeepingTheConnectionEndsByItsFraming) {
    TlsTestServer server(certificates_, kPage, TlsTestServer::Then::AnswerAndKeepOpen);
    Use(server);
    SetLimits(kEventLimitMs, kEventLimitMs);  // the close never comes: only the framing ends it
    EXPECT_EQ(FetchResourcePage(context_, "c"), kPage);
}

TEST_F(TlsTransportTest, AnswerCutShortIsReportedNotTakenAsWhole) {
    const std::string cut = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort\n";
    TlsTestServer server(certificates_, cut, TlsTestServer::Then::AnswerAndClose);
    Use(server);
    EXPECT_EQ(TransportErrorText([this] { FetchResourcePage(context_, "c"); }),
              "The game server closed the connection before the answer was complete.");
}

TEST_F(TlsTransportTest, SilentServerAfterTheHandshakeEndsInTheAnswerTimeOut) {
    TlsTestServer server(certificates_, "", TlsTestServer::Then::StaySilent);
    Use(server);
    SetLimits(kEventLimitMs, 300);
    EXPECT_EQ(TransportErrorText([this] { FetchResourcePage(context_, "c"); }),
              "The game server did not answer within 300 milliseconds.");
}

TEST_F(TlsTransportTest, CloseWithoutTheClosingMessageCutsAnUnframedAnswerShort) {
    // Without a length the body ends with the connection; over TLS only the
    // closing message tells that end from a cut.
    TlsTestServer server(certificates_, "HTTP/1.1 200 OK\r\n\r\n<html>\n",
                         TlsTestServer::Then::AnswerAndDrop);
    Use(server);
    EXPECT_EQ(TransportErrorText([this] { FetchResourcePage(context_, "c"); }),
              "The game server closed the connection before the answer was complete.");
}

TEST_F(TlsTransportTest, LargePageArrivesWhole) {
    std::string body;
    while (body.size() < 300000)
        body += "<td class=\"r\">" + std::to_string(body.size()) + "</td>\n";
    const std::string page =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    TlsTestServer server(certificates_, page, TlsTestServer::Then::AnswerAndKeepOpen);
    Use(server);
    EXPECT_EQ(FetchResourcePage(context_, "c"), page);
}
}  // namespace
