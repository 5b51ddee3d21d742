// The village overview page: the first line names the village, the rest is the page.
#include <cstdint>
#include <string_view>

#include "game/profile_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    Account account;
    account.villages.emplace_back();
    account.villages[0].name = std::string(input.substr(0, lineEnd));
    const std::string_view page =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    FindVillageLink(account, 0, page);
    FindVillageLink(account, 1, page);
    return 0;
}
