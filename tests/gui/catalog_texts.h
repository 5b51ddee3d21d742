#pragma once
// What a language's catalog says, read from its .po file, so a test can tell a
// translated label from one that stayed English.

#include <set>
#include <string>

/// Every translation (msgstr, each plural form too) of the catalog, escapes read;
/// empty when the file cannot be read.
std::set<std::string> CatalogTranslations(const std::string& poPath);

/// Whether this run shows the program's catalogs: gui_tests --translate, which
/// installs the build's catalogs in the environment's language (gui_test_main.cpp).
bool TranslatedRun();
