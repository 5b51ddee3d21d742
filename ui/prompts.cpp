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

}  // namespace

Prompts& GetPrompts() { return *currentPrompts; }

void SetPrompts(Prompts* prompts) { currentPrompts = prompts ? prompts : &realPrompts; }
