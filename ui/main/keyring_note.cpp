#include "ui/main/keyring_note.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ui/accessibility.h"
#include "ui/gettext.h"

namespace {
// The note wraps at about the width of the login page's fields.
const int kNoteWidth = 280;
}  // namespace

KeyringNote::KeyringNote(std::function<void()> relayout) : relayout_(std::move(relayout)) {}

wxSizer* KeyringNote::Build(wxWindow* panel, wxWindow* onPage) {
    onPage_ = onPage;
    sizer_ = new wxBoxSizer(wxVERTICAL);
    text_ = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    button_ = new wxButton(panel, wxID_ANY, _("&Cancel"), wxDefaultPosition, wxDefaultSize,
                           wxBU_EXACTFIT);
    button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // A copy: the action may change the note.
        const std::function<void()> action = Current().action;
        if (action) action();
    });
    sizer_->Add(text_, 0, wxALL, 0);
    sizer_->Add(button_, 0, wxTOP, 6);
    Present();
    return sizer_;
}

void KeyringNote::SetMessage(const wxString& text, const wxString& button,
                             std::function<void()> action) {
    message_ = {text, button, std::move(action)};
    if (!waiting_) Present();
}

void KeyringNote::SetWaiting(const wxString& text, std::function<void()> cancel) {
    wait_ = {text, _("&Cancel"), std::move(cancel)};
    waiting_ = true;
    Present();
}

void KeyringNote::EndWaiting() {
    if (!waiting_) return;
    waiting_ = false;
    wait_ = Content();
    Present();
}

wxString KeyringNote::Shown() const { return text_ && text_->IsShown() ? Current().text : ""; }

void KeyringNote::Present() {
    if (!sizer_) return;
    const Content& content = Current();
    text_->SetLabelText(content.text);
    text_->Wrap(kNoteWidth);
    // The toolkit takes a text for the label of the control made after it;
    // this one tells something of its own.
    UnrelateLabel(text_);
    if (!content.button.empty()) button_->SetLabel(content.button);
    Restore();
    if (relayout_) relayout_();
}

void KeyringNote::Restore() {
    if (!sizer_) return;
    const Content& content = Current();
    // On a hidden page it waits for the page to be shown again.
    sizer_->ShowItems(!content.text.empty() && onPage_->IsShown());
    if (content.button.empty()) sizer_->Show(button_, false);
}
