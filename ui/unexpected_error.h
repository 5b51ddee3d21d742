#pragma once
// The box for a failure that no other box explains.

#include <wx/string.h>

class Prompts;

/// Shows "Something went wrong: " with `what`, and that nothing was changed.
void ShowUnexpectedError(Prompts& prompts, const wxString& what);
