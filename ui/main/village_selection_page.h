#pragma once

class Account;
class wxBoxSizer;
class wxListCtrl;
class wxStaticText;
class wxWindow;

/// The village selection page's controls, children of the main panel.
class VillageSelectionPage {
public:
    /// Creates the controls from the account and returns the page sizer.
    wxBoxSizer* Build(wxWindow* panel, const Account& account);

    wxStaticText* userName = nullptr;
    wxStaticText* rank = nullptr;
    wxStaticText* tribe = nullptr;
    wxStaticText* alliance = nullptr;
    wxListCtrl* villageList = nullptr;
};

/// One row per village: label 1, 2, ..., name (with "*" for the capital),
/// population and coordinates.
void FillVillageList(wxListCtrl* list, const Account& account);
