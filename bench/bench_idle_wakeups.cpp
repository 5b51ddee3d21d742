// What the account watch costs while it waits: the program logged in to the
// local world with its watch between rounds, beside a bare toolkit frame, both
// idle for the same minute. A wake-up is a context switch of any of the
// process's threads (voluntary and involuntary, from /proc/PID/task/*/status);
// both are printed side by side, the bare frame being the floor.
//
//     bench_idle_wakeups [SECONDS]   (60 by default; runs itself under xvfb-run
//                                     when there is no display)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_world_process.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A frame and nothing else: the toolkit's own idle cost.
class BareApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, "Bare frame", wxDefaultPosition, wxSize(320, 320));
        frame->Show();
        CallAfter([] {
            std::printf("ready\n");
            std::fflush(stdout);
        });
        return true;
    }
};

/// Context switches so far of each thread of the process, by thread id.
using Switches = std::map<std::string, long long>;

Switches SwitchesOf(pid_t pid) {
    Switches switches;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        long long& count = switches[task.path().filename().string()];
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                count += std::atoll(line.c_str() + line.find(':') + 1);
    }
    return switches;
}

/// Switches between the two samples: a thread that started meanwhile counts
/// all of its own; one that ended counts what it had at the first sample.
struct Difference {
    long long wakeUps = 0;
    int threads = 0;
    int started = 0;
    int ended = 0;
};

Difference Between(const Switches& before, const Switches& after) {
    Difference difference;
    difference.threads = static_cast<int>(after.size());
    for (const auto& [thread, count] : after) {
        const auto earlier = before.find(thread);
        difference.wakeUps += count - (earlier == before.end() ? 0 : earlier->second);
        difference.started += earlier == before.end();
    }
    for (const auto& [thread, count] : before) difference.ended += !after.count(thread);
    return difference;
}

void PrintRow(const char* name, const Difference& difference, double minutes) {
    std::printf("  %-44s %8.1f  (%d threads", name, difference.wakeUps / minutes,
                difference.threads);
    if (difference.started || difference.ended)
        std::printf("; %d started, %d ended meanwhile", difference.started, difference.ended);
    std::printf(")\n");
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& folder,
            const std::string& output) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        if (freopen(output.c_str(), "w", stdout) == nullptr) _exit(126);
        if (freopen((output + ".errors").c_str(), "w", stderr) == nullptr) _exit(126);
        std::vector<std::string> copies(arguments);
        std::vector<char*> argv;
        for (std::string& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Waits until the file holds `text`; false after the limit.
bool WaitForText(const std::string& path, const std::string& text, int limitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    while (ReadFile(path).find(text) == std::string::npos) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

int Measure(const std::string& self, int seconds) {
    const std::string folder =
        std::filesystem::temp_directory_path() / ("quorvel-idle-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string worldLog = folder + "/world.log";
    GameWorldProcess world(GameWorldFile("watch.json"), {"--frozen", "--log", worldLog});
    // Ten minutes between rounds: the measured minute falls between the login's and the first.
    std::ofstream(folder + "/config.ini")
        << "Username:cora;\nPassword:tended fields;\nAutologin:true;\nServer:127.0.0.1:"
        << world.port() << ";\nRefresh:10;\n";
    const pid_t bot = Spawn({QUORVEL_BINARY_DIR "/quorvel-bot"}, folder, folder + "/bot.out");
    const pid_t bare = Spawn({self, "--bare-frame"}, "", folder + "/bare.out");
    const bool ready = WaitForText(worldLog, "spieler.php", 30000) &&
                       WaitForText(folder + "/bare.out", "ready", 30000);
    if (!ready) {
        std::cerr << "the program or the bare frame did not come up:\n"
                  << ReadFile(folder + "/bot.out.errors") << ReadFile(folder + "/bare.out.errors");
        Stop(bot);
        Stop(bare);
        return 1;
    }
    // Let start-up's own work settle before the quiet minute.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Switches botBefore = SwitchesOf(bot);
    const Switches bareBefore = SwitchesOf(bare);
    const size_t requestsBefore = ReadFile(worldLog).size();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Switches botAfter = SwitchesOf(bot);
    const Switches bareAfter = SwitchesOf(bare);
    const bool quiet = ReadFile(worldLog).size() == requestsBefore;
    Stop(bot);
    Stop(bare);
    std::filesystem::remove_all(folder);

    const double minutes = seconds / 60.0;
    std::printf("idle wake-ups per minute (context switches of all threads, %d s side by side)\n",
                seconds);
    PrintRow("bare wx frame", Between(bareBefore, bareAfter), minutes);
    PrintRow("quorvel-bot, logged in, watch between rounds", Between(botBefore, botAfter), minutes);
    if (!quiet) std::printf("  (the program asked the world for pages meanwhile)\n");
    return 0;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BareApp);

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare-frame") return wxEntry(argc, argv);
    const std::string self = std::filesystem::canonical("/proc/self/exe");
    if (!std::getenv("DISPLAY")) {
        // Both windows need a display; a virtual one serves as well.
        std::vector<std::string> arguments = {"xvfb-run", "-a", "-s",
                                              "-screen 0 1600x1200x24 -noreset", self};
        for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
        std::vector<char*> words;
        for (std::string& argument : arguments) words.push_back(argument.data());
        words.push_back(nullptr);
        execvp("xvfb-run", words.data());
        std::perror("xvfb-run");
        return 2;
    }
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    if (seconds < 1) {
        std::cerr << "usage: bench_idle_wakeups [SECONDS]\n";
        return 2;
    }
    return Measure(self, seconds);
}
