#pragma once
// Conversions between game texts and numbers.

#include <cstdint>
#include <string>
#include <string_view>

/// The atoi rule: leading blanks, optional sign, digits; 0 when there are none.
/// Values beyond the 32-bit range are clamped instead of overflowing.
int32_t AtoiText(std::string_view text);
/// Plain decimal text: "-" for negatives, no grouping, no padding.
std::string DecimalText(long long value);
