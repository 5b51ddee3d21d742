/*
 * Forks a program with its standard output and errors on two pipes, gathers both, then waits for
 * the exit status. One deadline covers reading and waiting together. The exit code stays -1 until
 * a normal exit is seen, so a killed or crashed program keeps it while the output read so far is
 * still returned. A program that cannot be executed ends with 127 from the child.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0 because poll takes a negative timeout as no limit at all. Less than a millisecond
// left also counts as 0.
int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

/// Reads both pipes until the program closes them or the deadline passes.
void Collect(int outFd, int errFd, ProgramRun& run, Clock::time_point deadline) {
    // Both pipes are watched together: reading one to its end first could leave the program
    // blocked on the other once that is full.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&run.output, &run.errorOutput};
    int open = 2;
    while (open > 0) {
        int left = MillisecondsLeft(deadline);
        if (left == 0 || poll(fds, 2, left) <= 0) return;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, int limitMs) {
    ProgramRun run;
    if (arguments.empty()) return run;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        throw std::runtime_error("cannot create a pipe");
    }
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // A program that reads its input meets the end of file instead of waiting on the test's
        // terminal.
        int nothing = open("/dev/null", O_RDONLY);
        if (nothing >= 0) dup2(nothing, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The pipes report their end only when no write end is left open, the parent's included.
    close(out[1]);
    close(err[1]);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    if (pid > 0) Collect(out[0], err[0], run, deadline);
    close(out[0]);
    close(err[0]);
    if (pid < 0) throw std::runtime_error("cannot fork");
    int status = 0;
    // A program may close its output and go on running, so the exit is awaited separately, within
    // what is left of the same deadline.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (MillisecondsLeft(deadline) == 0) {
            kill(pid, SIGKILL);  // still running after its time
            waitpid(pid, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}
