#pragma once
// _() and wxPLURAL() for the windows: the player's language for an English
// text, from the catalog the program installed at start (base/translate.h).
// They stand in for the toolkit's own macros (WXINTL_NO_GETTEXT_MACRO), which
// read a text in the user's character set and so lose "…" under the C locale;
// these read the sources' UTF-8. `make pot` collects every text marked so.

#include <wx/string.h>

#include "base/translate.h"

/// The catalog's text for `english`.
inline wxString TranslatedText(const char* english) { return wxString::FromUTF8(Tr(english)); }

/// The catalog's form of a text that counts n things.
inline wxString TranslatedPlural(const char* singular, const char* plural, unsigned long n) {
    return wxString::FromUTF8(TrPlural(singular, plural, n));
}

#define _(english) TranslatedText(english)
#define wxPLURAL(singular, plural, n) TranslatedPlural(singular, plural, n)
