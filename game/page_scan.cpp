/*
 * A failed search gives page.size(), which the next step accepts as its start, so scanners can
 * chain these calls and test for the end once.
 */
#include "game/page_scan.h"

#include <cstring>

size_t FindMarker(std::string_view page, size_t from, std::string_view marker) {
    if (from >= page.size()) return page.size();
    if (marker.empty()) return from;
    const void* hit =
        ::memmem(page.data() + from, page.size() - from, marker.data(), marker.size());
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - page.data()) : page.size();
}

size_t SkipTo(std::string_view page, size_t from, char c) {
    if (from >= page.size()) return page.size();
    const void* hit = std::memchr(page.data() + from, c, page.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - page.data()) : page.size();
}

std::string Cut(std::string_view page, size_t a, size_t b) {
    // Checked before the subtraction, since b - a would wrap around if b were smaller.
    if (a >= page.size() || b <= a) return std::string();
    if (b > page.size()) b = page.size();
    return std::string(page.substr(a, b - a));
}

bool StartsAt(std::string_view page, size_t p, std::string_view marker) {
    // The first test keeps page.size() - p from wrapping when p is past the end.
    if (p > page.size() || page.size() - p < marker.size()) return false;
    return page.compare(p, marker.size(), marker) == 0;
}
