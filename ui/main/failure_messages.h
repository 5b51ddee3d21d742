#pragma once
// The boxes that tell the player why a flow failed.

#include <wx/string.h>

#include "session/flow_result.h"

class Prompts;

/// An error box: no parent, error icon, stays on top.
void ShowErrorBox(Prompts& prompts, const wxString& message, const wxString& caption);
/// The box for a login page without the expected login form.
void ShowLoginPageUnreadable(Prompts& prompts);
/// The box for a failure every flow may end in: the connection, an answer too
/// large, the login page, an unreadable resource page, memory, anything else.
void ShowFlowFailure(Prompts& prompts, const FlowFailure& failure);
