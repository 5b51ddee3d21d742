/*
 * Collects the msgstr texts of a .po file in one pass over its lines. A msgstr line opens a
 * translation, quoted lines right after it are appended, and any other line or the end of the file
 * closes and stores it. Quoted takes each line's text out of its quotes.
 */
#include "gui/catalog_texts.h"

#include <fstream>

namespace {

/// The text between the first and the last quote of a .po line, escapes read.
std::string Quoted(const std::string& line) {
    const size_t first = line.find('"');
    const size_t last = line.rfind('"');
    std::string text;
    if (first == std::string::npos || last <= first) return text;
    for (size_t i = first + 1; i < last; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < last) {
            c = line[++i];
            if (c == 'n') c = '\n';
            if (c == 't') c = '\t';
        }
        text += c;
    }
    return text;
}

}  // namespace

std::set<std::string> CatalogTranslations(const std::string& poPath) {
    std::set<std::string> translations;
    std::ifstream in(poPath);
    std::string line;
    std::string current;
    bool inTranslation = false;
    auto finish = [&] {
        // An empty msgstr is an entry without a translation and is left out.
        if (inTranslation && !current.empty()) translations.insert(current);
        inTranslation = false;
        current.clear();
    };
    while (std::getline(in, line)) {
        if (inTranslation && !line.empty() && line[0] == '"') {
            current += Quoted(line);
            continue;
        }
        finish();
        // Only the prefix is tested, so msgstr[0] and msgstr[1] each open a translation too.
        if (line.rfind("msgstr", 0) == 0) {
            inTranslation = true;
            current = Quoted(line);
        }
    }
    finish();
    return translations;
}
