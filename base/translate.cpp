/*
 * Looks texts up in one installed translator, falling back to English, and puts values into their
 * placeholders. Tr and TrPlural read the shared translator on each call, so a new one takes effect
 * from the next lookup. Fill walks the text once and leaves each placeholder to a helper that
 * picks the value and says where the text goes on.
 */
#include "base/translate.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace {
Translator& Installed() {
    static Translator translator;
    return translator;
}
}  // namespace

std::string Tr(const char* english) {
    const Translator& translator = Installed();
    return translator.one ? translator.one(english) : std::string(english);
}

std::string TrPlural(const char* singular, const char* plural, unsigned long n) {
    const Translator& translator = Installed();
    if (translator.plural) return translator.plural(singular, plural, n);
    return n == 1 ? singular : plural;
}

namespace {
/// The value a placeholder at `at` (just after its "%") names, and where the text goes on.
const std::string* Placeholder(const std::string& text, size_t& at,
                               std::initializer_list<std::string> values, size_t& next) {
    size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    size_t index = next;
    if (end > at) {
        // At most three digits, so the number cannot overflow.
        if (end - at > 3 || text.compare(end, 2, "$s") != 0) return nullptr;
        // "%2$s" gives index 1; "%0$s" wraps to the largest size_t, which the range test below
        // turns away.
        index = std::stoul(text.substr(at, end - at)) - 1;
        at = end + 2;
    } else {
        if (end >= text.size() || text[end] != 's') return nullptr;
        // Only a plain "%s" moves the running position; numbered ones leave it alone.
        ++next;
        at = end + 1;
    }
    return index < values.size() ? values.begin() + index : nullptr;
}
}  // namespace

std::string Fill(const std::string& text, std::initializer_list<std::string> values) {
    std::string filled;
    size_t next = 0;
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '%') {
            filled += text[at++];
        } else if (at + 1 < text.size() && text[at + 1] == '%') {
            filled += '%';
            at += 2;
        } else {
            size_t after = at + 1;
            const std::string* value = Placeholder(text, after, values, next);
            if (value) {
                // The value is appended without being scanned, so a "%s" inside a file name stays
                // as it is.
                filled += *value;
                at = after;
            } else {
                // Copies just the "%"; the characters after it then pass as ordinary text.
                filled += text[at++];
            }
        }
    }
    return filled;
}

std::string TrWithSystemReason(const char* english, const std::string& name) {
    const std::string reason = std::strerror(errno);
    return Fill(Tr(english), {name, reason});
}

void SetTranslator(Translator translator) { Installed() = std::move(translator); }
