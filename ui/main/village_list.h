#pragma once

#include <wx/dataview.h>

class Account;

/// The village selection page's list: one row per village with its number,
/// name (the capital marked in words), population and coordinates; one row at a time
/// can be selected, and a double click or Enter activates it.
class VillageList : public wxDataViewListCtrl {
public:
    VillageList(wxWindow* parent, wxWindowID id);

    /// Replaces the rows with the account's villages and sizes the list to them.
    void Fill(const Account& account);
    /// Takes the keyboard focus without selecting a row the user did not choose.
    void FocusWithoutSelecting();
    /// Selects the row and puts the keyboard's cursor on it, in view: Enter
    /// then opens it and the arrows move from it.
    void SelectWithCursor(int row);
    /// Hides the rows from screen readers too while the list is hidden.
    bool Show(bool show = true) override;

private:
    /// Wide enough for every column's heading and cells, high enough for a few rows.
    void FitToRows();
};
