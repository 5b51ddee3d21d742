// The bot over HTTPS: a web server with a throwaway authority made at test
// time in front of the local game world.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "interop/game_flow.h"
#include "interop/interop_fixture.h"
#include "net/connection_pool.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/server_address.h"
#include "net/transport_error.h"
#include "support/scripted_server.h"
#include "support/test_certificates.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

/// Trusts only the given authority, as SSL_CERT_FILE makes OpenSSL do, for one test.
class TrustedAuthority {
public:
    explicit TrustedAuthority(const std::string& caFile) {
        const char* old = getenv("SSL_CERT_FILE");
        if (old) previous_ = old;
        hadPrevious_ = old != nullptr;
        setenv("SSL_CERT_FILE", caFile.c_str(), 1);
    }
    ~TrustedAuthority() {
        if (hadPrevious_)
            setenv("SSL_CERT_FILE", previous_.c_str(), 1);
        else
            unsetenv("SSL_CERT_FILE");
    }

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

/// The text of the TransportError the call throws, "" when it throws none.
template <typename Call>
std::string TransportErrorText(Call call) {
    try {
        call();
    } catch (const TransportError& error) {
        return error.what();
    }
    return "";
}

class HttpsTest : public InteropTest {
protected:
    void TearDown() override {
        RemoveTestCertificates(certificates_);
        InteropTest::TearDown();
    }

    /// An HTTPS front with the certificates made for it; nginx unless told otherwise.
    WebServerProcess& StartFront(const TestCertificates& certificates,
                                 WebServerKind kind = WebServerKind::Nginx, bool http2 = false) {
        certificates_ = certificates;
        front_ = std::make_unique<WebServerProcess>(kind, WorldPort(), certificates.certFile,
                                                    certificates.keyFile, http2);
        return *front_;
    }

    TestCertificates certificates_;
    std::unique_ptr<WebServerProcess> front_;
};

struct FrontCase {
    WebServerKind kind;
    bool http2;
};

void PrintTo(const FrontCase& c, std::ostream* out) {
    *out << WebServerName(c.kind) << (c.http2 ? " HTTP/2" : " HTTP/1.1");
}

class HttpsFrontTest : public HttpsTest, public ::testing::WithParamInterface<FrontCase> {};

TEST_P(HttpsFrontTest, FlowReadsWhatTheWorldServesDirectly) {
    const FrontCase& c = GetParam();
    if (!Installed(c.kind)) GTEST_SKIP() << WebServerName(c.kind) << " is not installed";
    context_.server.address = {"127.0.0.1", WorldPort()};
    const std::string direct = ReadThroughFlow(context_, kUserName, kPassword);

    WebServerProcess& front = StartFront(MakeTestCertificates(), c.kind, c.http2);
    TrustedAuthority trust(certificates_.caFile);
    // By name (checked against the name and sent as SNI) and by address.
    for (const std::string host : {"localhost", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        context_ = RequestContext();
        SetLimits(5000, 5000);
        context_.server.address = {host, front.port(), true};
        EXPECT_EQ(ReadThroughFlow(context_, kUserName, kPassword), direct) << front.ErrorLog();
        const std::string page = FetchResourcePage(context_, "");
        EXPECT_EQ(page.compare(0, 7, "HTTP/2 ") == 0, c.http2) << page.substr(0, 20);
        // Over HTTP/2 the whole session, its parallel build pages included,
        // travels over one multiplexed connection.
        if (c.http2) {
            EXPECT_EQ(context_.pool->ConnectionsOpened(), 1u);
        }
        EXPECT_LE(context_.pool->ConnectionsOpened(), 6u);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, HttpsFrontTest,
                         ::testing::Values(FrontCase{WebServerKind::Apache, false},
                                           FrontCase{WebServerKind::Apache, true},
                                           FrontCase{WebServerKind::Nginx, false},
                                           FrontCase{WebServerKind::Nginx, true},
                                           FrontCase{WebServerKind::Lighttpd, false},
                                           FrontCase{WebServerKind::Lighttpd, true}),
                         [](const ::testing::TestParamInfo<FrontCase>& info) {
                             return WebServerName(info.param.kind) +
                                    (info.param.http2 ? "Http2" : "Http1");
                         });

struct FlawCase {
    const char* name;
    CertificateFlaw flaw;
    const char* reason;
};

const FlawCase kFlaws[] = {
    {"UntrustedAuthority", CertificateFlaw::UntrustedAuthority,
     "unable to get local issuer certificate"},
    {"OtherName", CertificateFlaw::OtherName, "hostname mismatch"},
    {"Expired", CertificateFlaw::Expired, "certificate has expired"},
    {"CommonNameOnly", CertificateFlaw::CommonNameOnly, "hostname mismatch"},
};

class UnverifiableServerTest : public HttpsTest, public ::testing::WithParamInterface<FlawCase> {};

TEST_P(UnverifiableServerTest, GetsNeitherTheFormRequestNorThePassword) {
    if (!Installed(WebServerKind::Nginx)) GTEST_SKIP() << "nginx is not installed";
    WebServerProcess& front = StartFront(MakeFlawedTestCertificates(GetParam().flaw));
    TrustedAuthority trust(certificates_.caFile);
    context_.server.address = {"localhost", front.port(), true};

    const std::string expected =
        "The game server's identity could not be verified: " + std::string(GetParam().reason) +
        " (localhost).";
    EXPECT_EQ(TransportErrorText([this] { FetchLoginFormFields(context_); }), expected);
    const std::vector<std::string> fields = {"a", "b", "name", "password", "e", "f"};
    EXPECT_EQ(TransportErrorText([&] { PostLogin(context_, fields, kUserName, kPassword); }),
              expected);
    // Not a single request, let alone the login form, came through.
    EXPECT_EQ(WorldRequestLog(WorldLog()), "");
}

INSTANTIATE_TEST_SUITE_P(Flaws, UnverifiableServerTest, ::testing::ValuesIn(kFlaws),
                         [](const ::testing::TestParamInfo<FlawCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HttpsTest, ParallelReadsEachGetTheWholePage) {
    if (!Installed(WebServerKind::Nginx)) GTEST_SKIP() << "nginx is not installed";
    WebServerProcess& front = StartFront(MakeTestCertificates());
    TrustedAuthority trust(certificates_.caFile);
    context_.server.address = {"localhost", front.port(), true};
    const std::string page = FetchResourcePage(context_, "");  // the login page: no session
    ASSERT_NE(page.find("<input"), std::string::npos);

    std::vector<std::string> answers(4 * 5);
    std::vector<std::thread> readers;
    for (size_t reader = 0; reader < 4; ++reader)
        readers.emplace_back([this, &answers, reader] {
            for (size_t i = 0; i < 5; ++i) {
                try {
                    answers[reader * 5 + i] = FetchResourcePage(context_, "");
                } catch (const TransportError& error) {
                    answers[reader * 5 + i] = error.what();
                }
            }
        });
    for (std::thread& reader : readers) reader.join();
    // The page carries the server's time, so compare what does not change: its
    // inputs and its end.
    const std::string end = page.substr(page.rfind('\n', page.size() - 2));
    for (const std::string& answer : answers) {
        EXPECT_EQ(ScanInputNames(answer), ScanInputNames(page)) << answer.substr(0, 200);
        EXPECT_EQ(answer.substr(answer.size() - std::min(answer.size(), end.size())), end);
    }
}

TEST_F(HttpsTest, PlainHttpToTheTlsPortGetsNoLoginForm) {
    if (!Installed(WebServerKind::Nginx)) GTEST_SKIP() << "nginx is not installed";
    WebServerProcess& front = StartFront(MakeTestCertificates());
    context_.server.address = {"127.0.0.1", front.port(), false};
    EXPECT_TRUE(FetchLoginFormFields(context_).empty());
    EXPECT_THROW(PostLogin(context_, {}, kUserName, kPassword), LoginPageError);
    EXPECT_EQ(WorldRequestLog(WorldLog()), "");
}

/// A plain HTTP server that answers whatever arrives with a 400 page and keeps
/// the connection until the client closes it: the answer can never be lost to
/// a reset, as it can be when a server closes with the hello unread.
class PlainAnswerServer {
public:
    PlainAnswerServer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        listen(listener_, 1);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~PlainAnswerServer() {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    uint16_t Port() const { return port_; }

private:
    void Serve() {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[4096];
        if (recv(client, buffer, sizeof buffer, 0) > 0) {
            const std::string answer =
                "HTTP/1.1 400 Bad Request\r\nContent-Length: 12\r\n\r\nBad Request\n";
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            while (recv(client, buffer, sizeof buffer, 0) > 0) {
            }
        }
        close(client);
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

TEST_F(HttpsTest, TlsToAPlainPortSaysTheServerAnswersInPlainHttp) {
    PlainAnswerServer plain;
    context_.server.address = {"127.0.0.1", plain.Port(), true};
    EXPECT_EQ(TransportErrorText([this] { FetchLoginFormFields(context_); }),
              "Could not set up a secure connection to 127.0.0.1:" + std::to_string(plain.Port()) +
                  ": the server answers in plain HTTP. Use an address that starts with "
                  "http:// instead.");
}

TEST_F(HttpsTest, SilentServerEndsTheHandshakeWithinTheConnectLimit) {
    ScriptedServer silent({ServerAction::StaySilent()});
    context_.server.address = {"127.0.0.1", silent.Port(), true};
    SetLimits(300, kEventLimitMs);
    EXPECT_THAT(TransportErrorText([this] { FetchResourcePage(context_, "c"); }),
                HasSubstr("did not answer within 300 milliseconds."));
}

TEST_F(HttpsTest, ServerClosingDuringTheHandshakeIsAClearFailure) {
    ScriptedServer closing({ServerAction::CloseAtOnce()});
    context_.server.address = {"127.0.0.1", closing.Port(), true};
    EXPECT_THAT(TransportErrorText([this] { FetchResourcePage(context_, "c"); }),
                StartsWith("Could not set up a secure connection to 127.0.0.1:"));
}
}  // namespace
