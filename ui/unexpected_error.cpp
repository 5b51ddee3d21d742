/*
 * Wraps a caller's failure text in one translated error box, shown through the prompts it is
 * handed.
 */
#include "ui/unexpected_error.h"

#include <wx/defs.h>
#include <wx/toplevel.h>

#include "ui/gettext.h"
#include "ui/prompts.h"

// `what` is passed as an argument, not joined into the format, so a percent sign in it does no
// harm.
void ShowUnexpectedError(Prompts& prompts, const wxString& what) {
    // TRANSLATORS: %s says what went wrong.
    prompts.ShowMessage(wxString::Format(_("Something went wrong: %s\n\nNothing was changed. You "
                                           "can go on working; if it keeps happening, restart "
                                           "Quorvel Bot."),
                                         what),
                        _("Quorvel Bot - Error"), wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
}
