/*
 * Decodes the text into characters, drops or escapes each one and appends the rest as UTF-8, so "5
 * < 6" comes out as "5 &lt; 6".
 */
#include "game/notification_markup.h"

#include "base/utf8_text.h"

std::string NotificationMarkup(std::string_view text) {
    std::string markup;
    // Only a starting size: an entity is longer than the character it replaces.
    markup.reserve(text.size());
    for (const char32_t c : DisplayCharacters(text)) {
        if (IsControlOrBidi(c)) continue;
        switch (c) {
            case U'&':
                markup += "&amp;";
                break;
            case U'<':
                markup += "&lt;";
                break;
            case U'>':
                markup += "&gt;";
                break;
            case U'"':
                markup += "&quot;";
                break;
            case U'\'':
                markup += "&apos;";
                break;
            default:
                AppendUtf8(markup, c);
        }
    }
    return markup;
}
