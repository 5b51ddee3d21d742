#include "ui/main/failure_presenter.h"

#include <wx/toplevel.h>

#include "session/flow_result.h"
#include "session/session_model.h"
#include "ui/gettext.h"
#include "ui/main/failure_messages.h"
#include "ui/main/page_host.h"
#include "ui/ui_context.h"
#include "ui/watch_keeper.h"

void PresentFailure(const FlowFailure& failure, PageHost& host) {
    if (failure.kind == FailureKind::Cancelled) return;
    if (failure.kind == FailureKind::SessionEnded) {
        // The watch logs in again with the password it holds; only a watch
        // that cannot sends the player back to the login page.
        if (!host.Watch().SessionLost()) {
            host.EndSession(true);
            return;
        }
        host.Context().prompts.ShowMessage(
            _("The game server ended the session. Quorvel Bot is logging in again by itself; "
              "try again in a moment."),
            _("Quorvel Bot - Session Ended"), wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP,
            host.Window());
        return;
    }
    ShowFlowFailure(host.Context().prompts, failure, host.Model().ConfigNamesServer());
}
