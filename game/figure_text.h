#pragma once
// Reading whole numbers and durations out of page texts, where an unreadable
// text gives no number at all instead of a zero that looks like a real value.

#include <cstdint>
#include <optional>
#include <string_view>

/// A whole number: leading blanks, an optional sign, digits; whatever follows
/// the digits is ignored unless it continues the figure ("1.200", "1,200"),
/// which is ambiguous and gives nothing. Values beyond 64 bits are clamped.
std::optional<int64_t> ReadWholeNumber(std::string_view text);
/// ReadWholeNumber without a sign: a cost or an amount that cannot be negative.
std::optional<int64_t> ReadCountNumber(std::string_view text);
/// A duration written H:MM:SS (hours of any width), in seconds; blanks around it
/// are allowed, anything else gives nothing.
std::optional<int64_t> ReadDurationSeconds(std::string_view text);
