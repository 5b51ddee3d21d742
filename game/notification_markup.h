#pragma once
// Desktop notification servers read a subset of HTML in a notice's body (links,
// images, bold): a game text in a notice must reach them as plain text.

#include <string>
#include <string_view>

/// The text as notification markup that shows it literally: control characters
/// (C0, DEL, C1) and the characters that turn the direction of text are left
/// out, and & < > " ' become entities. Read as the windows read game text
/// (UTF-8 when valid, else Latin-1); the result is UTF-8.
std::string NotificationMarkup(std::string_view text);
