/*
 * Decodes, checks and encodes UTF-8, with Latin-1 as the fallback for display. Utf8SequenceAt
 * holds the rules for a valid sequence, and the validity test and the display functions build on
 * it. The choice is made for a whole text: one bad byte makes every byte a character of its own.
 */
#include "base/utf8_text.h"

namespace {
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

size_t Utf8SequenceAt(std::string_view text, size_t at, char32_t& codePoint) {
    // 0 also stands for the end of the text; codePoint is written only on success.
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length = 0;
    char32_t code = 0;
    // The lowest code point that needs this length; anything below it is an overlong form.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        // A continuation byte or 0xF8 and above cannot start a sequence.
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives
        // 0xE9.
        code = (code << 6) | (byte & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    codePoint = code;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    char32_t code = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceAt(text, at, code);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::u32string DisplayCharacters(std::string_view text, size_t limit) {
    std::u32string characters;
    if (!IsValidUtf8(text)) {
        for (size_t i = 0; i < text.size() && characters.size() < limit; ++i)
            characters += static_cast<char32_t>(static_cast<unsigned char>(text[i]));
        return characters;
    }
    char32_t code = 0;
    for (size_t at = 0; at < text.size() && characters.size() < limit;) {
        // The text was found valid above, so the length is at least 1 and the loop moves on.
        at += Utf8SequenceAt(text, at, code);
        characters += code;
    }
    return characters;
}

std::string DisplayUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string utf8;
    // Latin-1 bytes equal their code points, so the byte E9 is written as C3 A9.
    for (const char32_t c : DisplayCharacters(text)) AppendUtf8(utf8, c);
    return utf8;
}

void AppendUtf8(std::string& text, char32_t c) {
    // The ranges mirror the decoder's smallest values, so the shortest form is chosen; c is not
    // checked for surrogates or the upper limit.
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsControlOrBidi(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
