#pragma once
// The three scan steps every page scanner is made of. Positions beyond the end
// of the page behave like the end; nothing past the page is ever read.

#include <cstddef>
#include <string>
#include <string_view>

/// Position of the first occurrence of marker at or after from, or page.size().
size_t FindMarker(std::string_view page, size_t from, std::string_view marker);
/// Position of the first byte c at or after from, or page.size().
size_t SkipTo(std::string_view page, size_t from, char c);
/// The bytes from a up to, not including, b; empty when a is at or past the end.
std::string Cut(std::string_view page, size_t a, size_t b);
/// True when the page holds marker exactly at position p.
bool StartsAt(std::string_view page, size_t p, std::string_view marker);
