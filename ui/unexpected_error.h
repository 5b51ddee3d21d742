#pragma once
// The box for a failure that no other box explains.

#include <wx/string.h>

/// Shows "Something went wrong: " with `what`, and that nothing was changed.
void ShowUnexpectedError(const wxString& what);
