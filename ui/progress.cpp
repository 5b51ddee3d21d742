#include "ui/progress.h"

#include <wx/gauge.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>

#include <utility>

#include "ui/accessibility.h"

namespace {

/// Names the bar after the operation; the step text names nothing, though the
/// toolkit would let it name the control made after it (the Cancel button).
void MakeReadable(wxWindow* window, const wxString& title) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* gauge = dynamic_cast<wxGauge*>(child)) SetAccessibleName(gauge, title);
        if (auto* text = dynamic_cast<wxStaticText*>(child)) UnrelateLabel(text);
        MakeReadable(child, title);
    }
}

class DialogProgress : public Progress {
public:
    DialogProgress(const wxString& title, const wxString& message, wxWindow* parent)
        : dialog_(new wxProgressDialog(title, message, 100, parent,
                                       wxPD_AUTO_HIDE | wxPD_SMOOTH | wxPD_CAN_ABORT)) {
        MakeReadable(dialog_, title);
        dialog_->SetFocus();
        dialog_->Centre(wxBOTH | wxCENTRE_ON_SCREEN);
        // Ours run first; the dialog's own handlers still mark it cancelled.
        dialog_->Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent& event) {
                event.Skip();
                TellCancel();
            },
            wxID_CANCEL);
        dialog_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            event.Skip();
            TellCancel();
        });
    }
    // Deleted at once rather than Destroy()ed: a dialog made before the main
    // loop runs (auto-login) would otherwise assert and leave windows disabled.
    ~DialogProgress() override { delete dialog_; }

    void Update(int value, const wxString& message) override {
        dialog_->Update(value, message);
        // A new step text is tied to the next control again.
        MakeReadable(dialog_, dialog_->GetTitle());
    }
    bool WasCancelled() const override { return dialog_->WasCancelled(); }
    void OnCancel(std::function<void()> cancelled) override { cancelled_ = std::move(cancelled); }

private:
    void TellCancel() {
        if (cancelled_) cancelled_();
    }

    wxProgressDialog* dialog_;
    std::function<void()> cancelled_;
};

}  // namespace

std::unique_ptr<Progress> DialogProgressFactory::Open(const wxString& title,
                                                      const wxString& message, wxWindow* parent) {
    return std::make_unique<DialogProgress>(title, message, parent);
}
