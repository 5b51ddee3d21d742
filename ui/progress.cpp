#include "ui/progress.h"

#include <wx/progdlg.h>

namespace {

class DialogProgress : public Progress {
public:
    DialogProgress(const wxString& title, const wxString& message, wxWindow* parent)
        : dialog_(new wxProgressDialog(title, message, 100, parent,
                                       wxPD_AUTO_HIDE | wxPD_SMOOTH | wxPD_CAN_ABORT)) {
        dialog_->SetFocus();
        dialog_->Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    }
    // Deleted at once rather than Destroy()ed: a dialog made before the main
    // loop runs (auto-login) would otherwise assert and leave windows disabled.
    ~DialogProgress() override { delete dialog_; }

    void Update(int value, const wxString& message) override { dialog_->Update(value, message); }
    bool WasCancelled() const override { return dialog_->WasCancelled(); }

private:
    wxProgressDialog* dialog_;
};

class DialogProgressFactory : public ProgressFactory {
public:
    std::unique_ptr<Progress> Open(const wxString& title, const wxString& message,
                                   wxWindow* parent) override {
        return std::make_unique<DialogProgress>(title, message, parent);
    }
};

DialogProgressFactory realFactory;
ProgressFactory* currentFactory = &realFactory;

}  // namespace

ProgressFactory& GetProgressFactory() { return *currentFactory; }

void SetProgressFactory(ProgressFactory* factory) {
    currentFactory = factory ? factory : &realFactory;
}
