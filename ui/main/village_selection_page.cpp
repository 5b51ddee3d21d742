#include "ui/main/village_selection_page.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "game/records.h"
#include "ui/display_text.h"
#include "ui/main/main_panel_ids.h"

namespace {
wxStaticText* AddInfo(wxWindow* panel, wxFlexGridSizer* grid, const wxString& label,
                      const std::string& value) {
    grid->Add(new wxStaticText(panel, wxID_ANY, label), 0, wxALL, 5);
    auto* text = new wxStaticText(panel, wxID_ANY, ToDisplay(value));
    grid->Add(text, 0, wxALL | wxALIGN_RIGHT, 5);
    return text;
}
}  // namespace

wxBoxSizer* VillageSelectionPage::Build(wxWindow* panel, const Account& account) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);

    userName = AddInfo(panel, grid, "Username: ", account.GetUserName());
    rank = AddInfo(panel, grid, "Rank: ", account.GetRank());
    tribe = AddInfo(panel, grid, "Tribe: ", account.GetTribe());
    alliance = AddInfo(panel, grid, "Alliance: ", account.GetAllianceName());

    villageList = new wxListCtrl(panel, ID_VILLAGE_LIST, wxDefaultPosition, wxSize(285, 100),
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    villageList->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, 20);
    villageList->InsertColumn(1, "Village Name", wxLIST_FORMAT_LEFT, 120);
    villageList->InsertColumn(2, "Population", wxLIST_FORMAT_LEFT, 65);
    villageList->InsertColumn(3, "Coordinates", wxLIST_FORMAT_LEFT, 75);
    FillVillageList(villageList, account);
    listColumn->Add(new wxStaticText(panel, wxID_ANY, "Villages:"), 0, wxALL, 5);
    listColumn->Add(villageList, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    buttons->Add(new wxButton(panel, ID_SELECT_VILLAGE_BUTTON, "Select Village"), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 10);
    buttons->Add(new wxButton(panel, ID_EXIT_BUTTON, "Exit"), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 10);

    page->Add(20, 20);
    page->Add(grid, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(30, 30);
    page->Add(listColumn, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    return page;
}

void FillVillageList(wxListCtrl* list, const Account& account) {
    const std::vector<Village> villages = account.GetVillages();
    for (size_t i = 0; i < villages.size(); ++i) {
        const Village& village = villages[i];
        const long row = static_cast<long>(i);
        list->InsertItem(row, wxString::Format("%zu", i + 1), 0);
        list->SetItemData(row, row);
        wxString name = ToDisplay(village.name);
        if (village.isCapital) name += "*";
        list->SetItem(row, 1, name);
        list->SetItem(row, 2, ToDisplay(village.GetPopulation()));
        list->SetItem(row, 3, ToDisplay(village.GetCoordinates()));
    }
}
