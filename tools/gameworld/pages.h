#pragma once
// The game's HTML pages, rendered from the world. Every value the bot reads
// stands between exactly the markers its scanners look for.

#include <string>

#include "world.h"

/// Who is looking: the logged-in account and its active village.
struct Viewer {
    const World* world = nullptr;
    const WorldAccount* account = nullptr;
    size_t village = 0;
    double hours = 0.0;  ///< time the world has run, for the stock amounts
};

/// Which message the login page shows next to its form.
enum class LoginProblem { kNone, kWrongPassword, kUnknownName };

/// The page a visitor without a session sees.
std::string LoginPage(const World& world, LoginProblem problem, const std::string& userName);
/// The resource page of the viewer's active village: resource bar and field map.
std::string ResourcePage(const Viewer& viewer);
/// The profile of an account (the viewer's own or another's).
std::string ProfilePage(const Viewer& viewer, const WorldAccount& shown);
/// The village overview with one switch link per village.
std::string OverviewPage(const Viewer& viewer);
/// The build page of field number (1 to 18) of the active village.
std::string BuildPage(const Viewer& viewer, size_t fieldNumber);
/// A page of the game layout with a short message, for unknown pages.
std::string MessagePage(const Viewer& viewer, const std::string& title, const std::string& text);
