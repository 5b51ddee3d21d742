#include "game/name_cap.h"

#include "base/utf8_text.h"

std::string CappedName(std::string_view text) {
    // A name of this many bytes or fewer cannot have more characters than the cap.
    if (text.size() <= MaxNameCharacters) return std::string(text);
    const std::u32string characters = DisplayCharacters(text, MaxNameCharacters + 1);
    if (characters.size() <= MaxNameCharacters) return std::string(text);
    std::string capped;
    for (size_t i = 0; i + 1 < MaxNameCharacters; ++i) AppendUtf8(capped, characters[i]);
    AppendUtf8(capped, U'\u2026');
    return capped;
}
