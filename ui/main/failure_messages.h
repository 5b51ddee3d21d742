#pragma once
// The boxes that tell the player why a flow failed.

#include <wx/string.h>

#include "session/flow_result.h"

/// An error box: no parent, error icon, stays on top.
void ShowErrorBox(const wxString& message, const wxString& caption);
/// The box for a login page without the expected login form.
void ShowLoginPageUnreadable();
/// The box for a failure every flow may end in: the connection, an answer too
/// large, the login page, an unreadable resource page, memory, anything else.
void ShowFlowFailure(const FlowFailure& failure);
