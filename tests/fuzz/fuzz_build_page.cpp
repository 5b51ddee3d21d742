// A field's build page: production, upgrade cost and time.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/resource_parser.h"

// Parses the same bytes for field 1 and field 2 of a two-field village, then aborts unless the
// second field's cost text starts with "Wood: ".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    Village village;
    village.fields.resize(2);
    ParseFieldDetails(village, page, 1);
    ParseFieldDetails(village, page, 2);
    if (village.fields[1].upgradeCost.compare(0, 6, "Wood: ") != 0) std::abort();
    return 0;
}
