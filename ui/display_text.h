#pragma once
// Game text is kept as bytes; it becomes wxString only on its way to a control.

#include <wx/string.h>

#include <string>

/// The bytes as UTF-8 when they are valid UTF-8, else as Latin-1.
wxString ToDisplay(const std::string& bytes);
/// What the user typed, as UTF-8 bytes.
std::string FromUserInput(const wxString& text);
