// quorvel-gameworld: a local game world for the bot, served on 127.0.0.1.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "game_routes.h"
#include "http_server.h"
#include "request_log.h"
#include "sessions.h"
#include "world.h"

namespace {

struct CommandLine {
    std::string worldFile;
    std::string logFile;
    HttpServerOptions server;
    bool frozen = false;
    double advanceHours = 0.0;
};

const char kUsage[] =
    "usage: quorvel-gameworld --world FILE [--port N] [--log FILE] [--keep-alive | --chunked]\n"
    "                         [--frozen] [--advance HOURS] [--timeout SECONDS]\n"
    "  --world FILE      the world to serve (JSON, see tools/gameworld/README.md)\n"
    "  --port N          port on 127.0.0.1 (default 8080; 0 picks a free one);\n"
    "                    the port is printed as the first line of standard output\n"
    "  --log FILE        append one line per request to FILE\n"
    "  --keep-alive      keep connections open, bodies framed by Content-Length\n"
    "  --chunked         keep connections open, bodies sent chunked\n"
    "  --frozen          the world's clock stands still\n"
    "  --advance HOURS   start as if the world had already run that long\n"
    "  --timeout SECONDS idle limit of a connection (default 10)\n";

/// A whole number from min to max, or -1.
long ParseCount(const std::string& text, long min, long max) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    long value = std::stol(text);
    return value < min || value > max ? -1 : value;
}

bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
    line.server.port = 8080;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--keep-alive") {
            line.server.mode = ConnectionMode::kKeepAlive;
        } else if (arg == "--chunked") {
            line.server.mode = ConnectionMode::kChunked;
        } else if (arg == "--frozen") {
            line.frozen = true;
        } else if (arg == "--world" || arg == "--log" || arg == "--port" || arg == "--timeout" ||
                   arg == "--advance") {
            if (!hasValue) return error = arg + " needs a value", false;
            std::string value = argv[++i];
            if (arg == "--world") line.worldFile = value;
            if (arg == "--log") line.logFile = value;
            if (arg == "--port") {
                long port = ParseCount(value, 0, 65535);
                if (port < 0) return error = "--port needs a number from 0 to 65535", false;
                line.server.port = static_cast<uint16_t>(port);
            }
            if (arg == "--advance") {
                char* end = nullptr;
                line.advanceHours = std::strtod(value.c_str(), &end);
                if (value.empty() || *end != '\0' || !(line.advanceHours >= 0.0) ||
                    line.advanceHours > 1000000.0)
                    return error = "--advance needs a number of hours from 0 to 1000000", false;
            }
            if (arg == "--timeout") {
                long seconds = ParseCount(value, 1, 3600);
                if (seconds < 0)
                    return error = "--timeout needs a number of seconds from 1 to 3600", false;
                line.server.readTimeoutMs = static_cast<int>(seconds * 1000);
            }
        } else {
            return error = "unknown option " + arg, false;
        }
    }
    if (line.worldFile.empty()) return error = "--world FILE is required", false;
    return true;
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
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (!ParseCommandLine(argc, argv, line, error)) {
        std::cerr << "quorvel-gameworld: " << error << "\n" << kUsage;
        return 2;
    }
    try {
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
        uint16_t port = server.Listen();
        std::printf("%u\n", static_cast<unsigned>(port));
        std::fflush(stdout);
        std::cerr << "quorvel-gameworld: " << worldName << " on http://127.0.0.1:" << port << "/\n";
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
