// Page text on its way into a desktop notice: the markup shows it literally, and
// a name capped where it is read stays short and whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/utf8_text.h"
#include "game/name_cap.h"
#include "game/notification_markup.h"

namespace {
/// True when every '&' starts one of the five entities the markup writes.
bool OnlyKnownEntities(const std::string& markup) {
    for (size_t at = markup.find('&'); at != std::string::npos; at = markup.find('&', at + 1)) {
        bool known = false;
        for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
            known = known || markup.compare(at, std::string_view(entity).size(), entity) == 0;
        if (!known) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string markup = NotificationMarkup(text);
    if (!IsValidUtf8(markup) || markup.find_first_of("<>\"'") != std::string::npos ||
        !OnlyKnownEntities(markup))
        std::abort();
    for (const char32_t c : DisplayCharacters(markup))
        if (IsControlOrBidi(c)) std::abort();

    const std::string name = CappedName(text);
    if (DisplayCharacters(name).size() > MaxNameCharacters) std::abort();
    if (name != text && (!IsValidUtf8(name) || name.size() < 3 ||
                         name.compare(name.size() - 3, 3, "\xE2\x80\xA6") != 0))
        std::abort();
    return 0;
}
