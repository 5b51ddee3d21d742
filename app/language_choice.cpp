/*
 * Picks a catalog name by comparing strings, without opening a catalog. CurrentLanguageEnvironment
 * copies the variables; ChooseLanguage works from that copy and the list it is given, so its
 * answer depends on nothing else. It settles the locale, splits the wanted languages into entries
 * without character sets, and returns the first catalog name that matches.
 */
#include "app/language_choice.h"

#include <algorithm>
#include <cstdlib>

namespace {

// An unset variable and an empty one look the same to the callers; a std::string must not be built
// from null.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// "de_DE.UTF-8@euro" -> "de_DE@euro": catalogs are named without the character set.
std::string WithoutCodeset(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return name;
    const size_t at = name.find('@', dot);
    return name.substr(0, dot) + (at == std::string::npos ? "" : name.substr(at));
}

/// "de_DE@euro", "de_DE", "de": the names a catalog for the entry may have.
std::vector<std::string> CatalogNames(const std::string& entry) {
    // The most exact name comes first, since the caller takes the first match. "de@euro" yields
    // "de" twice, which costs only a second look.
    std::vector<std::string> names{entry};
    const size_t at = entry.find('@');
    if (at != std::string::npos) names.push_back(entry.substr(0, at));
    const size_t end = entry.find_first_of("_@");
    if (end != std::string::npos) names.push_back(entry.substr(0, end));
    return names;
}

bool IsSourceLanguage(const std::string& entry) {
    const std::string language = entry.substr(0, entry.find_first_of("_@"));
    return language == "en" || language == "C" || language == "POSIX";
}

std::vector<std::string> Entries(const std::string& list) {
    std::vector<std::string> entries;
    size_t start = 0;
    // For "de::fr" the pieces end at 2, 3 and 6: the empty middle one is skipped, and start
    // becomes 7, past the size of 6, which ends the loop.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start) entries.push_back(WithoutCodeset(list.substr(start, end - start)));
        start = end + 1;
    }
    return entries;
}

}  // namespace

LanguageEnvironment CurrentLanguageEnvironment() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::string ChooseLanguage(const LanguageEnvironment& environment,
                           const std::vector<std::string>& available) {
    std::string locale = environment.lcAll;
    if (locale.empty()) locale = environment.lcMessages;
    if (locale.empty()) locale = environment.lang;
    if (locale.empty() || locale == "C" || locale == "POSIX") return "";
    const std::string wanted = environment.language.empty() ? locale : environment.language;
    for (const std::string& entry : Entries(wanted)) {
        // Tested before the catalogs: with "fr:en:de" and only "de" available, the answer is
        // English.
        if (IsSourceLanguage(entry)) return "";
        for (const std::string& name : CatalogNames(entry))
            if (std::find(available.begin(), available.end(), name) != available.end()) return name;
    }
    return "";
}
