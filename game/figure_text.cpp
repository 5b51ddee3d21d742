#include "game/figure_text.h"

#include <cctype>
#include <limits>

namespace {
constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
/// More hour digits than this cannot be a real duration and would overflow.
constexpr size_t MaxHourDigits = 12;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

size_t SkipBlanks(std::string_view text, size_t i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

/// Reads the digits from i on, clamped at the largest value; i ends after them.
std::optional<int64_t> ReadDigits(std::string_view text, size_t& i) {
    const size_t start = i;
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        value = value > (Largest - digit) / 10 ? Largest : value * 10 + digit;
    }
    if (i == start) return std::nullopt;
    return value;
}

/// True when the digits at i go on after a grouping mark or a decimal point.
bool FigureGoesOn(std::string_view text, size_t i) {
    return i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && IsDigit(text[i + 1]);
}

/// Exactly two digits below 60 at i, as minutes or seconds.
std::optional<int64_t> ReadSixtieth(std::string_view text, size_t& i) {
    if (i + 2 > text.size() || !IsDigit(text[i]) || !IsDigit(text[i + 1])) return std::nullopt;
    const int64_t value = (text[i] - '0') * 10 + (text[i + 1] - '0');
    i += 2;
    if (value >= 60) return std::nullopt;
    return value;
}
}  // namespace

std::optional<int64_t> ReadWholeNumber(std::string_view text) {
    size_t i = SkipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::optional<int64_t> value = ReadDigits(text, i);
    if (!value || FigureGoesOn(text, i)) return std::nullopt;
    return negative ? -*value : *value;
}

std::optional<int64_t> ReadCountNumber(std::string_view text) {
    const size_t i = SkipBlanks(text, 0);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return std::nullopt;
    return ReadWholeNumber(text);
}

std::optional<int64_t> ReadDurationSeconds(std::string_view text) {
    size_t i = SkipBlanks(text, 0);
    const size_t hoursStart = i;
    const std::optional<int64_t> hours = ReadDigits(text, i);
    if (!hours || i - hoursStart > MaxHourDigits) return std::nullopt;
    if (i >= text.size() || text[i++] != ':') return std::nullopt;
    const std::optional<int64_t> minutes = ReadSixtieth(text, i);
    if (!minutes || i >= text.size() || text[i++] != ':') return std::nullopt;
    const std::optional<int64_t> seconds = ReadSixtieth(text, i);
    if (!seconds || SkipBlanks(text, i) != text.size()) return std::nullopt;
    return *hours * 3600 + *minutes * 60 + *seconds;
}
