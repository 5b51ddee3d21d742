#pragma once
// Which catalog speaks the player's language, read from the environment as
// gettext reads it, so the program follows the desktop like its other programs.

#include <string>
#include <vector>

/// The environment variables that name the language of messages.
struct LanguageEnvironment {
    std::string language;    ///< LANGUAGE: a list of languages, "de:fr"
    std::string lcAll;       ///< LC_ALL
    std::string lcMessages;  ///< LC_MESSAGES
    std::string lang;        ///< LANG
};

/// The variables of this process.
LanguageEnvironment CurrentLanguageEnvironment();

/// The language of `available` (catalog names such as "de" or "pt_BR") to show the
/// texts in, or "" for English, the texts' own language. The locale is the first of
/// LC_ALL, LC_MESSAGES and LANG that is set; under "C" or "POSIX" the texts stay
/// English and LANGUAGE is not read. LANGUAGE's entries then come in its order, else
/// the locale alone; an entry takes the first catalog of its full name, its name
/// without the country, and English ("en", "C") ends the search.
std::string ChooseLanguage(const LanguageEnvironment& environment,
                           const std::vector<std::string>& available);
