#pragma once
// The program's catalog, set up once at start, before the command line is
// answered and before any other thread runs.

#include <string>
#include <vector>

/// The catalog's name: quorvel-bot.mo in <folder>/<language>/LC_MESSAGES.
extern const char* const CatalogName;

/// Where the program's catalogs are: beside the program in a build tree
/// (locale/), then the install prefix's share/locale. Needs the application
/// object to exist, since the toolkit asks it for the standard paths.
std::vector<std::string> ProgramCatalogFolders();

/// Reads the player's language from the environment and, when a catalog in
/// `folders` (or the toolkit's usual places) speaks it, makes _(), wxPLURAL,
/// Tr and TrPlural answer from it, along with the toolkit's own texts. No
/// catalog for the language: the texts stay English, without a word. Returns
/// the language chosen, "" for English.
std::string InstallTranslations(const std::vector<std::string>& folders);
