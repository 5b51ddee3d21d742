/*
 * Connects the message catalogs to both ways the program asks for texts: the toolkit's own lookup
 * and the translator behind Tr and TrPlural. InstallTranslations finds which languages have a
 * catalog, lets ChooseLanguage pick one and loads it; only then are both ways switched over. The
 * two lookup functions read the toolkit's installed catalogs and fall back to English.
 */
#include "app/program_translations.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include <memory>

#include "app/language_choice.h"
#include "base/translate.h"

const char* const CatalogName = "quorvel-bot";

namespace {

/// The catalog's text for an English one, or the English itself. Worker threads
/// call this: it only reads the catalogs loaded at start, and unlike
/// wxGetTranslation it keeps no copy of an untranslated text in a shared table.
std::string CatalogText(const char* english) {
    const wxTranslations* translations = wxTranslations::Get();
    const wxString* found =
        translations ? translations->GetTranslatedString(wxString::FromUTF8(english)) : nullptr;
    return found ? found->utf8_string() : std::string(english);
}

// The singular is the key, and the catalog picks the form for n. Without an entry the English rule
// holds: 1 takes the singular, 0 and 2 the plural.
std::string CatalogPlural(const char* singular, const char* plural, unsigned long n) {
    const wxTranslations* translations = wxTranslations::Get();
    const wxString* found = translations
                                ? translations->GetTranslatedString(wxString::FromUTF8(singular),
                                                                    static_cast<unsigned>(n))
                                : nullptr;
    if (found) return found->utf8_string();
    return n == 1 ? singular : plural;
}

}  // namespace

std::vector<std::string> ProgramCatalogFolders() {
    const wxStandardPaths& paths = wxStandardPaths::Get();
    // For a program at /src/build/quorvel-bot this gives /src/build/locale.
    const wxString beside = wxFileName(paths.GetExecutablePath()).GetPath() + "/locale";
    const wxString installed = paths.GetInstallPrefix() + "/share/locale";
    return {beside.utf8_string(), installed.utf8_string()};
}

std::string InstallTranslations(const std::vector<std::string>& folders) {
    // The folders must be known before GetAvailableTranslations below, which searches them.
    for (const std::string& folder : folders)
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(folder));
    auto translations = std::make_unique<wxTranslations>();
    std::vector<std::string> available;
    for (const wxString& name : translations->GetAvailableTranslations(CatalogName))
        available.push_back(name.utf8_string());
    const std::string language = ChooseLanguage(CurrentLanguageEnvironment(), available);
    // Leaving here drops the new object uninstalled, so neither lookup changes.
    if (language.empty()) return language;
    // The language comes before the catalogs, because adding a catalog loads the file for the
    // language set by then.
    translations->SetLanguage(wxString::FromUTF8(language));
    translations->AddStdCatalog();
    translations->AddCatalog(CatalogName);
    // The toolkit takes ownership, hence release. It comes before SetTranslator, whose functions
    // look up the installed object.
    wxTranslations::Set(translations.release());
    SetTranslator({CatalogText, CatalogPlural});
    return language;
}
