// quorvel-gameworld: a local game world for the bot, served on 127.0.0.1 (or --bind).

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "command_line.h"
#include "game_routes.h"
#include "http_server.h"
#include "request_log.h"
#include "sessions.h"
#include "world.h"

namespace {

/// The whole content of a certificate or key file; throws with the reason.
std::string ReadPemFile(const std::string& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read the ") + what + " " + path + ": " +
                                 std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().empty())
        throw std::runtime_error(std::string("the ") + what + " " + path + " is empty");
    return text.str();
}

int stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    char byte = 1;
    ssize_t ignored = write(stopPipe[1], &byte, 1);
    (void)ignored;
}

void InstallSignals() {
    if (pipe(stopPipe) != 0) throw std::runtime_error("cannot create the stop pipe");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, line, error)) {
        std::cerr << "quorvel-gameworld: " << error << " (--help lists the options)\n";
        return 2;
    }
    if (line.help) {
        std::cout << kUsage;
        return 0;
    }
    try {
        if (!line.tlsCertificateFile.empty()) {
            line.server.tlsCertificate = ReadPemFile(line.tlsCertificateFile, "certificate");
            line.server.tlsKey = ReadPemFile(line.tlsKeyFile, "key");
        }
        World world = LoadWorldFile(line.worldFile);
        std::string worldName = world.name;
        std::unique_ptr<RequestLog> log;
        if (!line.logFile.empty()) log = std::make_unique<RequestLog>(line.logFile);
        GameRoutes routes(std::move(world), line.frozen, line.advanceHours);
        HttpServer server(line.server, [&routes, &log](const HttpRequest& request) {
            HttpResponse response = routes.Handle(request);
            if (log)
                log->Write(request.method, request.target,
                           !SessionIdFromCookie(request.Header("cookie")).empty(), response.status);
            return response;
        });
        InstallSignals();
        uint16_t port = server.Start();
        std::printf("%u\n", static_cast<unsigned>(port));
        std::fflush(stdout);
        std::cerr << "quorvel-gameworld: " << worldName << " on "
                  << (line.server.tlsKey.empty() ? "http" : "https") << "://"
                  << (line.server.bindAddress.find(':') != std::string::npos
                          ? "[" + line.server.bindAddress + "]"
                          : line.server.bindAddress)
                  << ":" << port << "/\n";
        server.Run(stopPipe[0]);
        std::cerr << "quorvel-gameworld: stopped\n";
        return 0;
    } catch (const WorldFileError& e) {
        std::cerr << "quorvel-gameworld: bad world file " << line.worldFile << ": " << e.what()
                  << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "quorvel-gameworld: " << e.what() << "\n";
        return 1;
    }
}
