#pragma once
// The boxes the selection flow shows.

#include <exception>

#include <wx/string.h>

/// An error box: no parent, error icon, stays on top.
void ShowSelectionError(const wxString& message, const wxString& caption);
/// A success box: no parent, information icon, stays on top.
void ShowSelectionInformation(const wxString& message, const wxString& caption);
/// The box for a game server that could not be reached or stopped answering.
void ShowServerUnreachable(const std::exception& error);
/// The box for a login page without the expected login form.
void ShowLoginPageUnreadable();
