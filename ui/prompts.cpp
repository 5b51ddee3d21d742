#include "ui/prompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
// after msgdlg.h, which declares the base class
#include <wx/generic/msgdlgg.h>

#include "ui/player_busy.h"

namespace {

class RealDialogs : public Prompts {
public:
    int ShowMessage(const wxString& message, const wxString& caption, long style,
                    wxWindow* parent) override {
        wxASSERT_MSG(!(style & (wxYES | wxNO | wxCANCEL)), "questions go through Ask");
        // The native GTK box drops a caption equal to its own default "Message".
        if (caption == "Message") {
            wxGenericMessageDialog dialog(parent, message, caption, style);
            dialog.ShowModal();
            return wxOK;
        }
        return wxMessageBox(message, caption, style, parent);
    }

    Answer Ask(const Question& question) override {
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

    wxString SelectFile(const wxString& message, const wxString& defaultDir,
                        const wxString& defaultFile, const wxString& extension,
                        const wxString& wildcard, int flags, wxWindow* parent) override {
        return wxFileSelector(message, defaultDir, defaultFile, extension, wildcard, flags, parent);
    }
};

RealDialogs realPrompts;
Prompts* currentPrompts = &realPrompts;
int openPrompts = 0;

/// Counts the prompts under way, so background work knows to wait for the user.
class CountingPrompts : public Prompts {
public:
    int ShowMessage(const wxString& message, const wxString& caption, long style,
                    wxWindow* parent) override {
        const Open open;
        return currentPrompts->ShowMessage(message, caption, style, parent);
    }
    Answer Ask(const Question& question) override {
        const Open open;
        return currentPrompts->Ask(question);
    }
    wxString SelectFile(const wxString& message, const wxString& defaultDir,
                        const wxString& defaultFile, const wxString& extension,
                        const wxString& wildcard, int flags, wxWindow* parent) override {
        const Open open;
        return currentPrompts->SelectFile(message, defaultDir, defaultFile, extension, wildcard,
                                          flags, parent);
    }

private:
    struct Open {
        Open() { ++openPrompts; }
        ~Open() { --openPrompts; }
        PlayerBusy::Moment busy{PlayerMoments()};
    };
};

CountingPrompts countingPrompts;

}  // namespace

Prompts& GetPrompts() { return countingPrompts; }

bool PromptsOpen() { return openPrompts > 0; }

void SetPrompts(Prompts* prompts) { currentPrompts = prompts ? prompts : &realPrompts; }

Prompts& DialogPrompts() { return realPrompts; }
