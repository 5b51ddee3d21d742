#include "ui/main/build_options_page.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "game/records.h"
#include "ui/display_text.h"
#include "ui/main/main_panel_ids.h"

namespace {
/// Widest the village name makes the page; longer names end in "...".
const int kVillageWidth = 300;

/// A button at least 120x40, wider when its label needs it.
wxButton* MakeButton(wxWindow* panel, wxWindowID id, const wxString& label) {
    auto* button = new wxButton(panel, id, label);
    wxSize size(120, 40);
    size.IncTo(button->GetBestSize());
    button->SetMinSize(size);
    return button;
}
}  // namespace

wxBoxSizer* BuildOptionsPage::Build(wxWindow* panel) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(1, 0, 0);
    auto* backRow = new wxBoxSizer(wxHORIZONTAL);

    activeVillage = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_ELLIPSIZE_END);
    resourcesButton = MakeButton(panel, ID_RESOURCES_BUTTON, "&Resources");
    buildingsButton = MakeButton(panel, ID_BUILDINGS_BUTTON, "Bu&ildings");
    unitsButton = MakeButton(panel, ID_UNITS_BUTTON, "&Units");
    backButton = MakeButton(panel, ID_BACK_BUTTON, "&Back");
    grid->Add(resourcesButton, 0, wxALL, 10);
    grid->Add(buildingsButton, 0, wxALL, 10);
    grid->Add(unitsButton, 0, wxALL, 10);
    backRow->Add(backButton, 0, wxALL, 5);

    page->Add(activeVillage, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 12);
    page->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(20, 20);
    page->Add(backRow, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    return page;
}

void BuildOptionsPage::ShowVillage(const Village& village) {
    activeVillage->SetLabelText("Active village: " + ToDisplay(village.name));
    activeVillage->SetToolTip(activeVillage->GetLabelText());
    activeVillage->SetMinSize(wxDefaultSize);
    const wxSize best = activeVillage->GetBestSize();
    activeVillage->SetMinSize(wxSize(std::min(best.x, kVillageWidth), best.y));
}

void BuildOptionsPage::Focus() { resourcesButton->SetFocus(); }
