// The resource page: stocks, fields, both overview texts and a few ticks.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/resource_parser.h"
#include "game/ticker.h"

// The carry starts with four zeros, one for each stock the size check above allows at most, and
// the same object goes into all three ticks instead of a fresh one for each minute.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    Village village;
    ParseResourceStocks(village, page);
    ParseResourceFields(village, page);
    if (village.stocks.size() > 4 || village.fields.size() > 18) std::abort();
    village.FieldOverviewText();
    village.ProductionSummaryText();
    TickCarry carry(4, 0.0);
    for (int minute = 0; minute < 3; ++minute) AdvanceOneMinute(village, carry);
    return 0;
}
