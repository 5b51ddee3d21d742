#pragma once
// Shared pieces of the flow tests: scripted answers, a recording observer, a
// scratch directory with a Logs folder, and a helper that cancels a flow once
// the server has seen a given number of connections.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/request_context.h"
#include "session/progress_observer.h"
#include "support/scripted_server.h"

inline std::string Answer(const std::string& body, const std::string& headers = "") {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + headers + "\r\n" + body;
}

/// A login page with the given number of input elements.
inline std::string LoginPage(int inputs) {
    std::string body = "<html><body><form method=\"post\" action=\"dorf1.php\">\n";
    const char* names[] = {"form", "token", "user", "secret", "remember", "layout", "extra"};
    for (int i = 0; i < inputs; ++i)
        body += std::string("<input type=\"") + (i == 3 ? "password" : "text") + "\" name=\"" +
                names[i] + "\">\n";
    return Answer(body + "</form></body></html>\n");
}

/// Every step a flow reported.
class RecordingObserver : public ProgressObserver {
public:
    void Step(int value, const std::string& text) override { steps.emplace_back(value, text); }
    std::vector<int> Values() const {
        std::vector<int> values;
        for (const auto& step : steps) values.push_back(step.first);
        return values;
    }
    std::vector<std::pair<int, std::string>> steps;
};

/// Cancels the context once the request on the server's `connections`-th
/// connection has arrived, so that the flow is waiting for its answer.
class CancelAtConnection {
public:
    using Clock = std::chrono::steady_clock;

    CancelAtConnection(ScriptedServer& server, const CancelToken& cancel, size_t connections)
        : thread_([this, &server, cancel, connections] {
              server.ReceivesBytes(connections - 1);
              cancelledAt_ = Clock::now();
              cancel.Cancel();
          }) {}
    ~CancelAtConnection() { Join(); }

    /// Waits for the cancel; the moment it was given.
    Clock::time_point CancelledAt() {
        Join();
        return cancelledAt_;
    }

private:
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    Clock::time_point cancelledAt_;
    std::thread thread_;
};

/// How long a flow may take to end after Cancel: far under the fixture's limits,
/// so that only Cancel, not a limit, can end it in time.
constexpr std::chrono::seconds kCancelEndsWithin(5);

/// Runs the test in a fresh directory with a Logs folder for the login log.
class SessionTest : public ::testing::Test {
protected:
    SessionTest() : previous_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvel-session-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            std::filesystem::current_path(path_);
            mkdir("Logs", 0777);
        }
        context_.server.limits.connectMs = 20000;
        context_.server.limits.receiveIdleMs = 20000;
    }
    ~SessionTest() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }

    RequestContext context_;
    RecordingObserver progress_;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
