// The catalog's language from the environment, as gettext reads it: the locale
// first (LC_ALL, LC_MESSAGES, LANG), then LANGUAGE's list unless the locale is C.
#include "app/language_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows fill the environment by position, so a value's place among the four decides which variable
// it stands for, and "" covers a variable with nothing in it.
struct LanguageCase {
    const char* name;
    LanguageEnvironment environment;  ///< LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    std::vector<std::string> available;
    std::string chosen;  ///< "" for English
};

// Test listings and failures show the case's name.
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

// Has to stand above the table: both are built at program start in order of definition, and the
// rows copy this list.
const std::vector<std::string> German{"de"};

// The close pairs mark the borders. Plain C shuts LANGUAGE out, yet C.UTF-8 lets "de" through. In
// "fr:it:de" the first two have no catalog and are passed over, giving "de"; in "en_GB:de" the
// English entry ends the search, giving "" although a German catalog is there.
const LanguageCase LanguageCases[] = {
    {"Lang", {"", "", "", "de_DE.UTF-8"}, German, "de"},
    {"LangWithoutCountry", {"", "", "", "de"}, German, "de"},
    {"LangWithModifier", {"", "", "", "de_DE.UTF-8@euro"}, German, "de"},
    {"AustrianTakesGerman", {"", "", "", "de_AT.UTF-8"}, German, "de"},
    {"CountryCatalogFirst", {"", "", "", "pt_BR.UTF-8"}, {"pt", "pt_BR"}, "pt_BR"},
    {"LcAllWinsOverLang", {"", "de_DE.UTF-8", "", "en_US.UTF-8"}, German, "de"},
    {"LcMessagesWinsOverLang", {"", "", "de_DE.UTF-8", "en_US.UTF-8"}, German, "de"},
    {"LcAllCKeepsEnglish", {"", "C", "", "de_DE.UTF-8"}, German, ""},
    {"LcMessagesPosixKeepsEnglish", {"", "", "POSIX", "de_DE.UTF-8"}, German, ""},
    {"NothingSet", {"", "", "", ""}, German, ""},
    {"CLocaleIgnoresLanguage", {"de", "", "", "C"}, German, ""},
    {"NoLocaleIgnoresLanguage", {"de", "", "", ""}, German, ""},
    {"CUtf8ReadsLanguage", {"de", "", "", "C.UTF-8"}, German, "de"},
    {"CUtf8AloneIsEnglish", {"", "", "", "C.UTF-8"}, German, ""},
    {"LanguageWinsOverLang", {"de", "", "", "fr_FR.UTF-8"}, German, "de"},
    {"LanguageListSkipsMissingCatalogs", {"fr:it:de", "", "", "fr_FR.UTF-8"}, German, "de"},
    {"LanguageListEmptyEntries", {"::de:", "", "", "fr_FR.UTF-8"}, German, "de"},
    {"EnglishFirstInTheListStaysEnglish", {"en_GB:de", "", "", "de_DE.UTF-8"}, German, ""},
    {"CFirstInTheListStaysEnglish", {"C:de", "", "", "de_DE.UTF-8"}, German, ""},
    {"NoCatalogForTheLanguage", {"", "", "", "fr_FR.UTF-8"}, German, ""},
    {"NoCatalogsAtAll", {"", "", "", "de_DE.UTF-8"}, {}, ""},
};

class LanguageChoiceTable : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoiceTable, FollowsTheEnvironmentAsGettextDoes) {
    const LanguageCase& c = GetParam();
    // Both inputs come from the row, so the result does not depend on the variables of the machine
    // running the test.
    EXPECT_EQ(ChooseLanguage(c.environment, c.available), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Environments, LanguageChoiceTable, testing::ValuesIn(LanguageCases),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             // Becomes part of the test's name, so a new row needs a distinct name
                             // of letters and digits.
                             return std::string(info.param.name);
                         });

}  // namespace
