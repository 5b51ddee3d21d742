#include "ui/main/failure_presenter.h"

#include "session/flow_result.h"
#include "session/session_model.h"
#include "ui/main/failure_messages.h"
#include "ui/main/page_host.h"
#include "ui/ui_context.h"

void PresentFailure(const FlowFailure& failure, PageHost& host) {
    if (failure.kind == FailureKind::Cancelled) return;
    if (failure.kind == FailureKind::SessionEnded) {
        host.EndSession(true);
        return;
    }
    ShowFlowFailure(host.Context().prompts, failure, host.Model().ConfigNamesServer());
}
