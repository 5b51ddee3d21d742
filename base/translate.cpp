#include "base/translate.h"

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

void SetTranslator(Translator translator) { Installed() = std::move(translator); }
