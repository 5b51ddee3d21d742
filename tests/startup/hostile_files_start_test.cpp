// The real program on the test display, started in a folder whose config.ini and
// settings file are FIFOs: neither is waited on, and the first window comes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// A loaded machine may take many seconds to start the program; only a failing run waits this long.
constexpr auto kWindowLimit = std::chrono::seconds(40);

/// The first line a command prints, "" when it prints nothing.
std::string FirstLine(const std::string& command) {
    std::string line;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, out)) line = buffer;
        ::pclose(out);
    }
    return line;
}

/// The program, started in a folder with a bare environment; stopped by its pid at the end.
class RunningBot {
public:
    RunningBot(const fs::path& folder, const std::string& display) {
        const std::string program = QUORVEL_BINARY_DIR "/quorvel-bot";
        std::vector<std::string> words{program, "--dir", folder.string()};
        std::vector<std::string> environment{"DISPLAY=" + display, "HOME=" + folder.string(),
                                             "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                             "NO_AT_BRIDGE=1"};
        if (const char* authority = std::getenv("XAUTHORITY"))
            environment.push_back(std::string("XAUTHORITY=") + authority);
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
    }
    ~RunningBot() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t Pid() const { return pid_; }

    /// True once a visible window of the program whose title starts with "Quorvel Bot"
    /// is on the display, within the limit; false at once when the program has ended.
    bool ShowsAWindow() {
        const auto deadline = std::chrono::steady_clock::now() + kWindowLimit;
        const std::string search = "xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                                   " --name '^Quorvel Bot' 2>/dev/null";
        while (std::chrono::steady_clock::now() < deadline) {
            if (!FirstLine(search).empty()) return true;
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

TEST(HostileFilesStart, FifosInPlaceOfTheSettingsAndConfigIniDoNotHoldTheStart) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs the test display";
    char pattern[] = "/tmp/quorvel-fifo-start-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    ASSERT_EQ(::mkfifo((folder / "quorvel-bot.settings").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "config.ini").c_str(), 0600), 0);
    {
        RunningBot bot(folder, display);
        ASSERT_GT(bot.Pid(), 0);
        EXPECT_TRUE(bot.ShowsAWindow()) << "the start waits on a FIFO";
    }
    // Both stay FIFOs: nothing replaced or removed them.
    EXPECT_TRUE(fs::is_fifo(folder / "quorvel-bot.settings"));
    EXPECT_TRUE(fs::is_fifo(folder / "config.ini"));
    fs::remove_all(folder);
}

}  // namespace
