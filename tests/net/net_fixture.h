#pragma once
// Shared set-up of the network tests: a request context with short limits,
// and a scratch working directory.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/request_context.h"
#include "net/server_address.h"

/// Gives each test a request context of its own.
class NetTest : public ::testing::Test {
protected:
    /// A limit that only a fault reaches, even on a loaded machine.
    static constexpr int kAmpleMs = 10000;

    NetTest() {
        // Limits that end a test waiting for a server that never answers, yet
        // leave a loaded machine room for the servers that do.
        SetLimits(kAmpleMs, kAmpleMs);
    }

    void SetLimits(int connectMs, int receiveIdleMs) {
        context_.server.limits.connectMs = connectMs;
        context_.server.limits.receiveIdleMs = receiveIdleMs;
    }

    /// An address where nothing can be reached: any attempt to connect throws.
    static ServerAddress Unreachable() { return ServerAddress{"nohost.invalid", 80}; }

    RequestContext context_;
};

/// Runs the test in a fresh empty directory and goes back afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() : previous_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvel-net-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

/// The whole content of a file, "" when it does not exist.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

/// The messages of the login log, without their time stamps.
inline std::vector<std::string> LoginLogMessages() {
    std::vector<std::string> messages;
    std::istringstream log(ReadWholeFile("Logs/Login.log"));
    for (std::string line; std::getline(log, line);) {
        size_t tab = line.find("]\t");
        messages.push_back(tab == std::string::npos ? line : line.substr(tab + 2));
    }
    return messages;
}
