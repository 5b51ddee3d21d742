#pragma once

#include <string_view>

/// True when a page that needs the session came back as the login form: it
/// lacks the player link every signed-in page carries and asks for a password.
bool ShowsLoginForm(std::string_view page);
