#include "ui/prompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
// after msgdlg.h, which declares the base class
#include <wx/generic/msgdlgg.h>

int DialogPrompts::ShowMessage(const wxString& message, const wxString& caption, long style,
                               wxWindow* parent) {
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
    wxGenericMessageDialog dialog(question.parent, question.message, question.caption,
                                  buttons | wxCANCEL_DEFAULT | wxICON_WARNING);
    if (twoWays)
        dialog.SetYesNoCancelLabels(question.affirmative, question.alternative, "&Cancel");
    else
        dialog.SetOKCancelLabels(question.affirmative, "&Cancel");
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
    return wxFileSelector(message, defaultDir, defaultFile, extension, wildcard, flags, parent);
}

/// Counts one prompt as open for as long as it lives.
class CountingPrompts::Open {
public:
    explicit Open(int& open) : open_(open) { ++open_; }
    ~Open() { --open_; }
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;

private:
    int& open_;
};

int CountingPrompts::ShowMessage(const wxString& message, const wxString& caption, long style,
                                 wxWindow* parent) {
    const Open open(open_);
    return shown_.ShowMessage(message, caption, style, parent);
}

Answer CountingPrompts::Ask(const Question& question) {
    const Open open(open_);
    return shown_.Ask(question);
}

wxString CountingPrompts::SelectFile(const wxString& message, const wxString& defaultDir,
                                     const wxString& defaultFile, const wxString& extension,
                                     const wxString& wildcard, int flags, wxWindow* parent) {
    const Open open(open_);
    return shown_.SelectFile(message, defaultDir, defaultFile, extension, wildcard, flags, parent);
}
