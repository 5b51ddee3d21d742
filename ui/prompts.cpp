#include "ui/prompts.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include "ui/gettext.h"
// after msgdlg.h, which declares the base class
#include <wx/generic/msgdlgg.h>

namespace {
/// The window a box belongs to: the one named, else the one the player is
/// using, else the program's main window. A box with an owner stays above it
/// and the desktop knows whose it is; one without floats free on the screen.
wxWindow* OwnerOf(wxWindow* parent) {
    if (parent) return parent;
    if (wxWindow* active = wxGetActiveWindow()) return wxGetTopLevelParent(active);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
}  // namespace

int DialogPrompts::ShowMessage(const wxString& message, const wxString& caption, long style,
                               wxWindow* parent) {
    parent = OwnerOf(parent);
    wxASSERT_MSG(!(style & (wxYES | wxNO | wxCANCEL)), "questions go through Ask");
    // The native GTK box drops a caption equal to its own default "Message".
    if (caption == "Message") {
        wxGenericMessageDialog dialog(parent, message, caption, style);
        dialog.ShowModal();
        return wxOK;
    }
    return wxMessageBox(message, caption, style, parent);
}

Answer DialogPrompts::Ask(const Question& question) {
    // The generic box keeps the caption and the button labels on every desktop; with a
    // Cancel button present, Escape and the close box end it as Cancel.
    const bool twoWays = !question.alternative.empty();
    const long buttons = twoWays ? wxYES_NO | wxCANCEL : wxOK | wxCANCEL;
    wxGenericMessageDialog dialog(OwnerOf(question.parent), question.message, question.caption,
                                  buttons | wxCANCEL_DEFAULT | wxICON_WARNING);
    if (twoWays)
        dialog.SetYesNoCancelLabels(question.affirmative, question.alternative, _("&Cancel"));
    else
        dialog.SetOKCancelLabels(question.affirmative, _("&Cancel"));
    switch (dialog.ShowModal()) {
        case wxID_OK:
        case wxID_YES:
            return Answer::Affirmative;
        case wxID_NO:
            return twoWays ? Answer::Alternative : Answer::Cancel;
        default:
            return Answer::Cancel;
    }
}

wxString DialogPrompts::SelectFile(const wxString& message, const wxString& defaultDir,
                                   const wxString& defaultFile, const wxString& extension,
                                   const wxString& wildcard, int flags, wxWindow* parent) {
    return wxFileSelector(message, defaultDir, defaultFile, extension, wildcard, flags,
                          OwnerOf(parent));
}

// Each prompt is a moment the player is busy: the account watch waits for the box.
int CountingPrompts::ShowMessage(const wxString& message, const wxString& caption, long style,
                                 wxWindow* parent) {
    const PlayerBusy::Moment open(busy_);
    return shown_.ShowMessage(message, caption, style, parent);
}

Answer CountingPrompts::Ask(const Question& question) {
    const PlayerBusy::Moment open(busy_);
    return shown_.Ask(question);
}

wxString CountingPrompts::SelectFile(const wxString& message, const wxString& defaultDir,
                                     const wxString& defaultFile, const wxString& extension,
                                     const wxString& wildcard, int flags, wxWindow* parent) {
    const PlayerBusy::Moment open(busy_);
    return shown_.SelectFile(message, defaultDir, defaultFile, extension, wildcard, flags, parent);
}
