#include "ui/main/login_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/accessibility.h"
#include "ui/main/main_panel_ids.h"

namespace {
/// A text field in the two-column grid; made right after its label, so the
/// toolkit relates the two for screen readers.
wxTextCtrl* AddField(wxWindow* panel, wxFlexGridSizer* grid, const wxString& label,
                     const wxString& name, long style) {
    auto* text = new wxStaticText(panel, wxID_ANY, label);
    auto* field = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(125, -1),
                                 style | wxTE_PROCESS_ENTER);
    SetAccessibleName(field, name);
    grid->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    grid->Add(field, 0, wxALL, 5);
    return field;
}
}  // namespace

wxBoxSizer* LoginPage::Build(wxWindow* panel) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);

    userName = AddField(panel, grid, "&User name: ", "Username", 0);
    password = AddField(panel, grid, "&Password: ", "Password", wxTE_PASSWORD);
    server = AddField(panel, grid, "&Game server: ", "Game server", 0);
    server->SetMinSize(wxSize(server->GetTextExtent("https://game.example:8443").x + 24, -1));
    rememberPassword = new wxCheckBox(panel, wxID_ANY, "&Remember password");
    keyringNote = new wxBoxSizer(wxVERTICAL);
    keyringNoteText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    moveToKeyringButton = new wxButton(panel, wxID_ANY, "&Move to keyring", wxDefaultPosition,
                                       wxDefaultSize, wxBU_EXACTFIT);
    keyringNote->Add(keyringNoteText, 0, wxALL, 0);
    keyringNote->Add(moveToKeyringButton, 0, wxTOP, 6);
    loginButton = new wxButton(panel, ID_LOGIN_BUTTON, "&Login");
    loginButton->SetDefault();
    buttons->Add(loginButton, 0, wxALL, 10);

    // Enter in the user name goes on to the password; Enter there logs in.
    userName->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { password->SetFocus(); });
    auto logIn = [this](wxCommandEvent&) {
        wxCommandEvent click(wxEVT_BUTTON, ID_LOGIN_BUTTON);
        click.SetEventObject(loginButton);
        loginButton->ProcessWindowEvent(click);
    };
    password->Bind(wxEVT_TEXT_ENTER, logIn);
    server->Bind(wxEVT_TEXT_ENTER, logIn);

    // The free height is shared 80:100 above and below the fields, so the
    // page keeps its look and still fits a small window.
    page->AddStretchSpacer(80);
    page->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(rememberPassword, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 6);
    page->Add(keyringNote, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 6);
    page->Show(keyringNote, false, true);
    page->AddStretchSpacer(100);
    page->Add(buttons, 0, wxALIGN_RIGHT, 0);
    return page;
}

void LoginPage::Focus() {
    if (userName->IsEmpty())
        userName->SetFocus();
    else if (password->IsEmpty())
        password->SetFocus();
    else
        loginButton->SetFocus();
}
