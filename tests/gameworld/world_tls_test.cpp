// --tls-cert / --tls-key: the world speaks HTTPS with a throwaway authority's
// certificate, and plain HTTP to that port is turned away cleanly.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gameworld/raw_connection.h"
#include "support/game_world_process.h"
#include "support/run_program.h"
#include "support/test_certificates.h"

namespace {

// The certificates are made once for the suite, while each test starts a world of its own with
// them; they are removed only after the last test.
class WorldTls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certificates_ = MakeTestCertificates(); }
    static void TearDownTestSuite() { std::filesystem::remove_all(certificates_.dir); }

    void SetUp() override {
        world_ = std::make_unique<GameWorldProcess>(
            GameWorldFile("small.json"),
            std::vector<std::string>{"--tls-cert", certificates_.certFile, "--tls-key",
                                     certificates_.keyFile});
    }

    /// The page fetched with curl; trustAuthority adds the test authority.
    ProgramRun Fetch(const std::string& host, bool trustAuthority = true) {
        // The time limit turns a handshake that hangs into a failed run with a nonzero exit code.
        std::vector<std::string> arguments = {"curl", "--silent", "--show-error", "--max-time",
                                              "10"};
        // Without --cacert curl falls back on its usual authorities, which do not include the test
        // one.
        if (trustAuthority) arguments.insert(arguments.end(), {"--cacert", certificates_.caFile});
        arguments.push_back("https://" + host + ":" + std::to_string(world_->port()) +
                            "/dorf1.php");
        return RunProgram(arguments);
    }

    static TestCertificates certificates_;
    std::unique_ptr<GameWorldProcess> world_;
};

TestCertificates WorldTls::certificates_;

TEST_F(WorldTls, LoginPageComesOverHttpsForBothServerNames) {
    // curl checks the host against the certificate, so it must cover both the name and the IP
    // address.
    for (const char* host : {"localhost", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        ProgramRun run = Fetch(host);
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
        EXPECT_NE(run.output.find("name=\"password\""), std::string::npos);
        EXPECT_NE(run.output.find("</html>"), std::string::npos);
    }
}

TEST_F(WorldTls, ClientsThatDoNotTrustTheAuthorityRefuseTheCertificate) {
    ProgramRun run = Fetch("localhost", false);
    EXPECT_NE(run.exitCode, 0);
    // --show-error writes to the error output, so empty output here means that no page was handed
    // over.
    EXPECT_EQ(run.output, "");
}

TEST_F(WorldTls, PlainHttpIsClosedWithoutAnAnswerAndHttpsGoesOn) {
    // Repeated, since closing one such connection must not keep the world from taking the next.
    for (int i = 0; i < 3; ++i) {
        RawConnection plain(world_->port());
        plain.Send("GET /dorf1.php HTTP/1.1\nHost: localhost\n\n");
        EXPECT_TRUE(plain.ClosedWithin());
    }
    // This stays open during the fetch: a world that waited for its handshake before serving
    // others would let curl run into its 10 seconds.
    RawConnection silent(world_->port());  // no handshake at all
    ProgramRun run = Fetch("localhost");
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_NE(run.output.find("name=\"password\""), std::string::npos);
    EXPECT_TRUE(world_->Running());
}

}  // namespace
