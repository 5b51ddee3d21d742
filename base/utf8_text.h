#pragma once
// Game text is kept as bytes and shown as UTF-8 when it is valid UTF-8, else as
// Latin-1. These read it character by character by the same rule.

#include <cstddef>
#include <string>
#include <string_view>

/// The length (1 to 4) of the valid UTF-8 sequence that starts at `at`, with its
/// code point; 0 when the bytes there are none (overlong forms and surrogates included).
size_t Utf8SequenceAt(std::string_view text, size_t at, char32_t& codePoint);
/// True when the whole text is valid UTF-8.
bool IsValidUtf8(std::string_view text);
/// The first `limit` characters of the text as the windows read it: code points
/// when the text is valid UTF-8, else one character per byte (Latin-1).
std::u32string DisplayCharacters(std::string_view text, size_t limit = std::u32string::npos);
/// The text as the windows read it, written in UTF-8: itself when it is valid
/// UTF-8, else each byte a Latin-1 character. Game text joined with a
/// translated sentence keeps both readable.
std::string DisplayUtf8(std::string_view text);
/// Appends the code point in UTF-8.
void AppendUtf8(std::string& text, char32_t codePoint);
/// C0 and C1 control characters, DEL, and the invisible characters that turn
/// the direction of text: U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069.
bool IsControlOrBidi(char32_t c);
