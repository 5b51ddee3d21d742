#include "ui/main/login_page.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/main/main_panel_ids.h"

wxBoxSizer* LoginPage::Build(wxWindow* panel) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);

    auto* userLabel = new wxStaticText(panel, wxID_ANY, "Username: ");
    userName = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(125, -1));
    auto* passwordLabel = new wxStaticText(panel, wxID_ANY, "Password: ");
    password = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                              wxSize(125, -1), wxTE_PASSWORD);
    loginButton = new wxButton(panel, ID_LOGIN_BUTTON, "Login");
    loginButton->SetDefault();

    grid->Add(userLabel, 0, wxALL, 5);
    grid->Add(userName, 0, wxALL, 5);
    grid->Add(passwordLabel, 0, wxALL, 5);
    grid->Add(password, 0, wxALL, 5);
    buttons->Add(loginButton, 0, wxALL, 10);

    page->Add(80, 80);
    page->Add(grid, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(100, 100);
    page->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 0);
    return page;
}
