#pragma once

class wxBoxSizer;
class wxButton;
class wxTextCtrl;
class wxWindow;

/// The login page's controls, children of the main panel.
class LoginPage {
public:
    /// Creates the controls on the panel and returns the page sizer.
    wxBoxSizer* Build(wxWindow* panel);

    wxTextCtrl* userName = nullptr;
    wxTextCtrl* password = nullptr;
    wxButton* loginButton = nullptr;
};
