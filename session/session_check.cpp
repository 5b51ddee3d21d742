/*
 * Tells a login form from other pages by two substring searches.
 */
#include "session/session_check.h"

bool ShowsLoginForm(std::string_view page) {
    return page.find("spieler.php?uid=") == std::string_view::npos &&
           page.find("type=\"password\"") != std::string_view::npos;
}
