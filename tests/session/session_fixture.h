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

/// Cancels the context once the server has accepted `connections` connections.
class CancelAtConnection {
public:
    CancelAtConnection(ScriptedServer& server, const CancelToken& cancel, size_t connections)
        : thread_([&server, cancel, connections] {
              const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              while (server.ConnectionCount() < connections &&
                     std::chrono::steady_clock::now() < giveUp)
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              std::this_thread::sleep_for(std::chrono::milliseconds(30));
              cancel.Cancel();
          }) {}
    ~CancelAtConnection() { thread_.join(); }

private:
    std::thread thread_;
};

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
        context_.server.limits.connectMs = 2000;
        context_.server.limits.receiveIdleMs = 5000;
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
