/*
 * Reads and writes the decimal numbers of game texts, giving a clamped number rather than an error
 * for odd input.
 */
#include "game/text_number.h"

#include <cctype>
#include <limits>

int32_t AtoiText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    // The limit is 2147483648, one above the 32-bit maximum, so that -2147483648 can still be
    // reached after the sign is applied; a positive value that high is brought down to 2147483647
    // below.
    const long long limit = static_cast<long long>(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;  // keep going through the digits, but never overflow
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

std::string DecimalText(long long value) { return std::to_string(value); }
