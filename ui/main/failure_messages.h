#pragma once
// The boxes that tell the player why a flow failed.

#include <wx/string.h>

#include "session/flow_result.h"

class Prompts;

/// An error box: no parent, error icon, stays on top.
void ShowErrorBox(Prompts& prompts, const wxString& message, const wxString& caption);
/// The box for a failure every flow may end in: the connection, an answer too
/// large, the login page, an unreadable resource page, memory, anything else.
/// Boxes about the game server's address name config.ini's Server: entry
/// only when `configNamesServer`.
void ShowFlowFailure(Prompts& prompts, const FlowFailure& failure, bool configNamesServer);
