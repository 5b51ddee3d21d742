#include "ui/unexpected_error.h"

#include <wx/defs.h>
#include <wx/toplevel.h>

#include "ui/prompts.h"

void ShowUnexpectedError(Prompts& prompts, const wxString& what) {
    prompts.ShowMessage("Something went wrong: " + what +
                            "\n\nNothing was changed. You can go on working; if it keeps "
                            "happening, restart Quorvel Bot.",
                        "Quorvel Bot - Error", wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
}
