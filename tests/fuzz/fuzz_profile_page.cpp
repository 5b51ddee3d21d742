// The post-login page and the profile page: player id, profile texts, villages.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/profile_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    Account account;
    ParsePlayerId(page, account.playerId);
    ParseProfilePage(page, account);
    if (account.villages.size() > size) std::abort();  // every row needs bytes of its own
    for (size_t i = 0; i < account.villages.size(); ++i) FindVillageLink(account, i, page);
    return 0;
}
