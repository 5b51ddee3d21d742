#pragma once
// Texts that the layers below the windows build for the player go through the
// program's catalog, which the windows install at start. Texts that files,
// logs, requests or other programs rely on never do.

#include <functional>
#include <initializer_list>
#include <string>

/// The player's language for an English text a player reads; the text itself
/// until a catalog is installed.
std::string Tr(const char* english);
/// The same for a text that counts something: the singular or plural form for n.
std::string TrPlural(const char* singular, const char* plural, unsigned long n);

/// Marks a text for the catalog where it is translated later by Tr: where the
/// lookup must wait, e.g. until errno is read.
constexpr const char* TrMark(const char* english) { return english; }

/// The text with each "%s" replaced by the next value, "%1$s" by the first and so
/// on (a translation may put the values in another order), and "%%" by "%". A
/// placeholder without its value stays as written.
std::string Fill(const std::string& text, std::initializer_list<std::string> values);

/// Fill(Tr(english), {name, reason}) with the system's reason for the failure just
/// seen, read from errno before the catalog is; `english` marked with TrMark.
std::string TrWithSystemReason(const char* english, const std::string& name);

/// Where Tr and TrPlural look texts up.
struct Translator {
    std::function<std::string(const char* english)> one;
    std::function<std::string(const char* singular, const char* plural, unsigned long n)> plural;
};
/// Installs the catalog, once at start before any other thread runs; an empty
/// Translator brings back English.
void SetTranslator(Translator translator);
