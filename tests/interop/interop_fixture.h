#pragma once
// Shared set-up of the tests against real web servers: a frozen local game
// world that logs its requests, a scratch directory for the login log, and
// time limits that leave room for a loaded machine.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "net/net_fixture.h"
#include "support/event_limit.h"
#include "support/game_world_process.h"
#include "support/web_server_process.h"

/// The test world's account and its password.
inline const std::string kUserName = "alice";
inline const std::string kPassword = "s3cret pass&word";

class InteropTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        SetLimits(kEventLimitMs, kEventLimitMs);
        worldLog_ = std::filesystem::current_path() / "world.log";
        world_ = std::make_unique<GameWorldProcess>(
            GameWorldFile("small.json"), std::vector<std::string>{"--frozen", "--log", worldLog_});
    }
    void TearDown() override {
        world_.reset();
        NetTest::TearDown();
    }

    /// Skips the test when the server is not installed.
    static bool Installed(WebServerKind kind) { return !WebServerBinary(kind).empty(); }

    uint16_t WorldPort() const { return world_->port(); }
    std::string WorldLog() const { return worldLog_; }

    ScratchDirectory scratch_;  // made first: the world's log lives in it
    std::string worldLog_;
    std::unique_ptr<GameWorldProcess> world_;
};

/// Readable parameters in test output.
inline void PrintTo(WebServerKind kind, std::ostream* out) { *out << WebServerName(kind); }

/// Readable test names: Apache, nginx, lighttpd.
inline std::string KindName(const ::testing::TestParamInfo<WebServerKind>& info) {
    return WebServerName(info.param);
}
