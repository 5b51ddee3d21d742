#pragma once
// Names read from the game's pages are kept short: a page can send a name of
// megabytes, and every label, list and notice that shows it would pay for it.

#include <cstddef>
#include <string>
#include <string_view>

/// The most characters a village, tribe, alliance or stock name keeps.
constexpr size_t MaxNameCharacters = 100;

/// The name as read when it has at most MaxNameCharacters characters (counted
/// as the windows read it: code points of valid UTF-8, else Latin-1 bytes).
/// A longer one keeps its first MaxNameCharacters - 1 characters, cut between
/// characters, and ends in "…" (U+2026); the result is then UTF-8.
std::string CappedName(std::string_view text);
