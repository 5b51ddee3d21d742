#pragma once

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

/// The login page's controls, children of the main panel.
class LoginPage {
public:
    /// Creates the controls on the panel and returns the page sizer.
    wxBoxSizer* Build(wxWindow* panel);
    /// Focuses the first empty field, or the Login button when both are filled.
    void Focus();

    wxTextCtrl* userName = nullptr;
    wxTextCtrl* password = nullptr;
    /// The game server's address, checked before anything is sent.
    wxTextCtrl* server = nullptr;
    wxButton* loginButton = nullptr;
    /// Keep the password in the desktop's keyring after a successful login.
    wxCheckBox* rememberPassword = nullptr;
    /// The line under the box about a password in config.ini, hidden unless needed.
    wxBoxSizer* keyringNote = nullptr;
    wxStaticText* keyringNoteText = nullptr;
    wxButton* moveToKeyringButton = nullptr;
};
