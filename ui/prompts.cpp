#include "ui/prompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
// after msgdlg.h, which declares the base class
#include <wx/generic/msgdlgg.h>

namespace {

class DialogPrompts : public Prompts {
public:
    int ShowMessage(const wxString& message, const wxString& caption, long style) override {
        // The native GTK box drops a caption equal to its own default "Message".
        if (caption == "Message") {
            wxGenericMessageDialog dialog(nullptr, message, caption, style);
            return ToMessageBoxResult(dialog.ShowModal());
        }
        return wxMessageBox(message, caption, style);
    }

    wxString SelectFile(const wxString& message, const wxString& defaultDir,
                        const wxString& defaultFile, const wxString& extension,
                        const wxString& wildcard, int flags) override {
        return wxFileSelector(message, defaultDir, defaultFile, extension, wildcard, flags);
    }

private:
    static int ToMessageBoxResult(int id) {
        switch (id) {
            case wxID_YES: return wxYES;
            case wxID_NO: return wxNO;
            case wxID_CANCEL: return wxCANCEL;
            default: return wxOK;
        }
    }
};

DialogPrompts realPrompts;
Prompts* currentPrompts = &realPrompts;
int openPrompts = 0;

/// Counts the prompts under way, so background work knows to wait for the user.
class CountingPrompts : public Prompts {
public:
    int ShowMessage(const wxString& message, const wxString& caption, long style) override {
        const Open open;
        return currentPrompts->ShowMessage(message, caption, style);
    }
    wxString SelectFile(const wxString& message, const wxString& defaultDir,
                        const wxString& defaultFile, const wxString& extension,
                        const wxString& wildcard, int flags) override {
        const Open open;
        return currentPrompts->SelectFile(message, defaultDir, defaultFile, extension, wildcard,
                                          flags);
    }

private:
    struct Open {
        Open() { ++openPrompts; }
        ~Open() { --openPrompts; }
    };
};

CountingPrompts countingPrompts;

}  // namespace

Prompts& GetPrompts() { return countingPrompts; }

bool PromptsOpen() { return openPrompts > 0; }

void SetPrompts(Prompts* prompts) { currentPrompts = prompts ? prompts : &realPrompts; }
