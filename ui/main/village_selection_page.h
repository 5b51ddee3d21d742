#pragma once

class Account;
class VillageList;
class wxBoxSizer;
class wxButton;
class wxStaticText;
class wxWindow;

/// The village selection page's controls, children of the main panel.
class VillageSelectionPage {
public:
    /// Creates the controls, fills them from the account and returns the page sizer.
    wxBoxSizer* Build(wxWindow* panel, const Account& account);
    /// Shows another account's texts and villages (after a new login).
    void Fill(const Account& account);
    /// Focuses the village list.
    void Focus();

    wxStaticText* userName = nullptr;
    wxStaticText* rank = nullptr;
    wxStaticText* tribe = nullptr;
    wxStaticText* alliance = nullptr;
    VillageList* villageList = nullptr;
    wxButton* selectVillageButton = nullptr;
    wxButton* logoutButton = nullptr;
    wxButton* exitButton = nullptr;
};
