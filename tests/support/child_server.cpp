/*
 * Starts server processes for tests and observes them from outside, through a loopback connection
 * and the files they write. Starting does not wait for readiness, so a caller has to ask for the
 * port until it accepts.
 */
#include "support/child_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

pid_t StartInOwnGroup(std::vector<std::string> arguments, const std::string& outputPath) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        setpgid(0, 0);
        FILE* out = std::freopen(outputPath.c_str(), "w", stdout);
        // Sharing one open file gives both streams a common offset, so neither overwrites the
        // other.
        if (out) dup2(fileno(stdout), STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // The parent learns of a failed exec only through this exit status.
        _exit(127);
    }
    return pid;
}

bool AcceptsOnLoopback(uint16_t port) {
    int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return ok;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
