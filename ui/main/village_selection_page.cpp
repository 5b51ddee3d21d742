#include "ui/main/village_selection_page.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "game/records.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/main/main_panel_ids.h"
#include "ui/main/village_list.h"

namespace {
/// Widest an account value may make its column; longer ones end in "...".
const int kValueWidth = 160;

wxStaticText* AddInfo(wxWindow* panel, wxFlexGridSizer* grid, const wxString& label) {
    grid->Add(new wxStaticText(panel, wxID_ANY, label), 0, wxALL, 5);
    auto* value = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    grid->Add(value, 0, wxALL | wxALIGN_RIGHT, 5);
    return value;
}

/// Shows the value whole when it fits, else shortened with the whole text as tool tip.
void SetValue(wxStaticText* value, const std::string& text) {
    const wxString shown = ToDisplay(text);
    value->SetLabelText(shown);
    value->SetMinSize(wxDefaultSize);
    const wxSize best = value->GetBestSize();
    value->SetMinSize(wxSize(std::min(best.x, kValueWidth), best.y));
    value->SetToolTip(best.x > kValueWidth ? shown : wxString());
}

wxButton* AddButton(wxWindow* panel, wxBoxSizer* row, wxWindowID id, const wxString& label) {
    auto* button = new wxButton(panel, id, label);
    row->Add(button, 0, wxALL, 10);
    return button;
}
}  // namespace

wxBoxSizer* VillageSelectionPage::Build(wxWindow* panel, const Account& account) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);

    userName = AddInfo(panel, grid, "Username: ");
    rank = AddInfo(panel, grid, "Rank: ");
    tribe = AddInfo(panel, grid, "Tribe: ");
    alliance = AddInfo(panel, grid, "Alliance: ");

    auto* caption = new wxStaticText(panel, wxID_ANY, "Villages:");
    villageList = new VillageList(panel, ID_VILLAGE_LIST);
    RelateLabel(caption, villageList);
    SetAccessibleName(villageList, "Villages");
    listColumn->Add(caption, 0, wxALL, 5);
    listColumn->Add(villageList, 1, wxALL | wxEXPAND, 5);

    selectVillageButton = AddButton(panel, buttons, ID_SELECT_VILLAGE_BUTTON, "&Select Village");
    logoutButton = AddButton(panel, buttons, ID_LOGOUT_BUTTON, "&Log out");
    exitButton = AddButton(panel, buttons, ID_EXIT_BUTTON, "E&xit");

    page->Add(20, 20);
    page->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(30, 30);
    page->Add(listColumn, 1, wxEXPAND, 0);
    page->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    Fill(account);
    return page;
}

void VillageSelectionPage::Fill(const Account& account) {
    SetValue(userName, account.userName);
    SetValue(rank, account.rank);
    SetValue(tribe, account.tribe);
    SetValue(alliance, account.allianceName);
    villageList->Fill(account);
    // Nothing is chosen in a freshly filled list.
    selectVillageButton->Disable();
}

void VillageSelectionPage::Focus() { villageList->FocusWithoutSelecting(); }
