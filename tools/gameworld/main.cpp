// quorvel-gameworld: a local game world for the bot, served on 127.0.0.1 (or --bind).

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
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
    // Binary mode keeps the bytes as they are on disk. The path goes into each message, so a
    // failure names the file as well as its role.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read the ") + what + " " + path + ": " +
                                 std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file opens without error and streams nothing, so it has to be caught here by its
    // length.
    if (text.str().empty())
        throw std::runtime_error(std::string("the ") + what + " " + path + " is empty");
    return text.str();
}

// The handlers write a byte to end 1, and ServeUntilStopped polls end 0. Both stay -1 until
// InstallSignals makes the pipes.
int stopPipe[2] = {-1, -1};
int forgetPipe[2] = {-1, -1};

// A handler may call only async-signal-safe functions. write is one of them; locking a mutex or
// printing to a stream is not, so the real work waits for the main loop.
void OnStopSignal(int) {
    char byte = 1;
    ssize_t ignored = write(stopPipe[1], &byte, 1);
    (void)ignored;
}

void OnForgetSignal(int) {
    char byte = 1;
    ssize_t ignored = write(forgetPipe[1], &byte, 1);
    (void)ignored;
}

void InstallSignals() {
    // The pipes have to exist before the handlers are set, or an early signal would write to
    // descriptor -1 and be lost.
    if (pipe(stopPipe) != 0 || pipe(forgetPipe) != 0)
        throw std::runtime_error("cannot create the signal pipes");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = OnForgetSignal;
    sigaction(SIGUSR1, &action, nullptr);
    // Without this, writing to a connection that the client has closed would end the whole
    // process; now the write fails with an error instead.
    signal(SIGPIPE, SIG_IGN);
}

/// Serves until SIGTERM or SIGINT; SIGUSR1 forgets every session meanwhile.
void ServeUntilStopped(GameRoutes& routes) {
    for (;;) {
        pollfd fds[2] = {{stopPipe[0], POLLIN, 0}, {forgetPipe[0], POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        // A signal broke off the wait. Its handler has already put a byte in the pipe, so the next
        // poll returns at once.
        if (ready < 0 && errno == EINTR) continue;
        // The stop pipe is looked at first: when both signals are pending, the loop ends without
        // forgetting sessions. A poll error other than EINTR ends serving too.
        if (ready < 0 || (fds[0].revents & POLLIN)) return;
        char byte;
        // One byte is taken each round, so further bytes still in the pipe make poll return again.
        if ((fds[1].revents & POLLIN) && read(forgetPipe[0], &byte, 1) == 1) {
            const size_t forgotten = routes.ForgetSessions();
            std::cerr << "quorvel-gameworld: forgot " << forgotten << " sessions\n";
        }
    }
}

HttpResponse PlainText(int status, const std::string& text) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=UTF-8";
    response.body = text + "\n";
    return response;
}

/// A count of requests from 1 to 999999, or 0.
long RequestCount(const std::string& text) {
    // Six digits at most keep stol far from overflow, and the digit test rules out signs and
    // spaces. "0042" gives 42; "1000000" and "-5" give 0. "000" gets through and also comes out as
    // 0.
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stol(text);
}

/// An admin deed done at once, or planned for after ?after=N more requests.
HttpResponse NowOrAfter(const HttpRequest& request, const std::function<std::string()>& now,
                        const std::function<void(long)>& after) {
    const std::map<std::string, std::string> query = ParseFormPairs(request.query);
    // Without after=, the deed runs before the answer is built, so its count can stand in the
    // text. A bad after= value does nothing but answer 400.
    if (!query.count("after")) return PlainText(200, now());
    const long requests = RequestCount(query.at("after"));
    if (requests < 1) return PlainText(400, "after= needs a number of requests from 1 to 999999");
    after(requests);
    return PlainText(200, "planned after " + std::to_string(requests) + " requests");
}

/// Moves the world's clock on by ?seconds=N (1 to 999999).
HttpResponse AdvanceClock(const HttpRequest& request, GameRoutes& routes) {
    const std::map<std::string, std::string> query = ParseFormPairs(request.query);
    // A missing and a malformed value both become 0 and get the same 400.
    const long seconds = query.count("seconds") ? RequestCount(query.at("seconds")) : 0;
    if (seconds < 1) return PlainText(400, "seconds= needs a number of seconds from 1 to 999999");
    routes.Advance(std::chrono::seconds(seconds));
    return PlainText(200, "advanced " + std::to_string(seconds) + " seconds");
}

/// The admin port's answers: what tests and the soak do to the world.
HttpResponse Administer(const HttpRequest& request, GameRoutes& routes, HttpServer& game) {
    // The method is checked before the path, so a GET to an unknown path gets 405, not 404.
    if (request.method != "POST") return PlainText(405, "use POST");
    // The lambdas capture by reference, which holds because NowOrAfter calls them before it
    // returns and keeps neither.
    if (request.path == "/forget-sessions")
        return NowOrAfter(
            request,
            [&] { return "forgot " + std::to_string(routes.ForgetSessions()) + " sessions"; },
            [&](long requests) { routes.ForgetSessionsAfter(requests); });
    if (request.path == "/reset-connections")
        return NowOrAfter(
            request,
            [&] { return "dropped " + std::to_string(game.DropConnections()) + " connections"; },
            [&](long requests) { game.DropConnectionsAfter(requests); });
    if (request.path == "/advance") return AdvanceClock(request, routes);
    if (request.path == "/hold-build-pages") {
        routes.BuildPageHold().Hold();
        return PlainText(200, "holding build pages");
    }
    if (request.path == "/release-build-pages")
        return PlainText(
            200, "released " + std::to_string(routes.BuildPageHold().Release()) + " build pages");
    return PlainText(404,
                     "POST /forget-sessions, /reset-connections, /advance?seconds=N, "
                     "/hold-build-pages or /release-build-pages");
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
        // Copied now because the world is moved into routes below, while the start message still
        // needs its name.
        std::string worldName = world.name;
        std::unique_ptr<RequestLog> log;
        if (!line.logFile.empty()) log = std::make_unique<RequestLog>(line.logFile);
        // Minutes become milliseconds: 30 minutes give 1800000.
        const auto sessionLifetime =
            std::chrono::milliseconds(static_cast<int64_t>(line.sessionMinutes * 60.0 * 1000.0));
        // Declared before both servers, whose handlers refer to it, so it is destroyed after them.
        GameRoutes routes(std::move(world), line.frozen, line.advanceHours, sessionLifetime);
        // The log gets only a yes or no about the session cookie, not its value. Without a log
        // file the pointer stays null and nothing is written.
        HttpServer server(line.server, [&routes, &log](const HttpRequest& request) {
            HttpResponse response = routes.Handle(request);
            if (log)
                log->Write(request.method, request.target,
                           !SessionIdFromCookie(request.Header("cookie")).empty(), response.status);
            return response;
        });
        // Only this computer may administer the world, whatever --bind says.
        HttpServerOptions adminOptions;
        // A negative port means that no admin port was asked for: the object is still built, but
        // Start is not called on it below.
        adminOptions.port = static_cast<uint16_t>(line.adminPort < 0 ? 0 : line.adminPort);
        HttpServer admin(adminOptions, [&routes, &server](const HttpRequest& request) {
            return Administer(request, routes, server);
        });
        // Set before the servers start, so a signal during start-up waits in its pipe and is
        // handled once the loop runs.
        InstallSignals();
        uint16_t port = server.Start();
        // Standard output carries just the port numbers, the game port first; messages go to
        // standard error.
        std::printf("%u\n", static_cast<unsigned>(port));
        if (line.adminPort >= 0) std::printf("admin %u\n", static_cast<unsigned>(admin.Start()));
        // Output to a pipe is fully buffered, so without the flush a program waiting for the port
        // would not see it.
        std::fflush(stdout);
        // A bind address with a colon is IPv6 and needs brackets in a URL: ::1 with port 8080
        // prints as [::1]:8080.
        std::cerr << "quorvel-gameworld: " << worldName << " on "
                  << (line.server.tlsKey.empty() ? "http" : "https") << "://"
                  << (line.server.bindAddress.find(':') != std::string::npos
                          ? "[" + line.server.bindAddress + "]"
                          : line.server.bindAddress)
                  << ":" << port << "/\n";
        ServeUntilStopped(routes);
        routes.BuildPageHold().Stop();  // held answers end with the world
        // The admin port goes first, since its handler uses the game server.
        admin.Stop();
        server.Stop();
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
