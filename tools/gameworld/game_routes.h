#pragma once
// Maps the game's requests to pages: the login post, the session check and
// the page paths the bot asks for.

#include <atomic>
#include <chrono>
#include <map>
#include <string>

#include "countdown.h"
#include "http_server.h"
#include "page_hold.h"
#include "sessions.h"
#include "world.h"

class GameRoutes {
public:
    /// The world's clock starts at advanceHours; frozen keeps it there (for
    /// exact checks). A session lasts sessionLifetime after its login (zero: as
    /// long as the server runs).
    GameRoutes(World world, bool frozen, double advanceHours = 0.0,
               std::chrono::milliseconds sessionLifetime = std::chrono::milliseconds(0));

    /// The answer to one request; never throws for any request.
    HttpResponse Handle(const HttpRequest& request);
    /// Forgets every session; returns how many there were.
    size_t ForgetSessions() { return sessions_.ForgetAll(); }
    /// Forgets every session once `requests` more requests have been answered,
    /// so that a test can end a session in the middle of what a client does.
    void ForgetSessionsAfter(long requests) { forgetAfter_.Plan(requests); }
    /// Moves the world's clock on, frozen or not: the stocks grow and the
    /// sessions age by that much.
    void Advance(std::chrono::milliseconds time);
    /// Holds the build pages' answers while a test looks at what came before them.
    PageHold& BuildPageHold() { return buildPageHold_; }

private:
    HttpResponse Route(const HttpRequest& request);
    HttpResponse Login(const HttpRequest& request);
    HttpResponse Page(const HttpRequest& request, const std::string& sessionId, Session session);
    double HoursRunning() const;

    World world_;
    bool frozen_;
    double advanceHours_;
    std::chrono::steady_clock::time_point started_;
    std::atomic<int64_t> advancedMs_{0};
    SessionStore sessions_;
    Countdown forgetAfter_;
    PageHold buildPageHold_;
};

/// Decodes one application/x-www-form-urlencoded component ('+' and %XX).
std::string DecodeFormComponent(const std::string& text);
/// The name=value pairs of a form body or query; the first of a name wins.
std::map<std::string, std::string> ParseFormPairs(const std::string& text);
