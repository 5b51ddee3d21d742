#include "ui/main/build_options_page.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "ui/main/main_panel_ids.h"

wxBoxSizer* BuildOptionsPage::Build(wxWindow* panel) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(1, 0, 0);
    auto* backRow = new wxBoxSizer(wxHORIZONTAL);
    const wxSize size(120, 40);

    grid->Add(new wxButton(panel, ID_RESOURCES_BUTTON, "Resources", wxDefaultPosition, size), 0,
              wxALL, 10);
    grid->Add(new wxButton(panel, ID_BUILDINGS_BUTTON, "Buildings", wxDefaultPosition, size), 0,
              wxALL, 10);
    grid->Add(new wxButton(panel, ID_UNITS_BUTTON, "Units", wxDefaultPosition, size), 0, wxALL,
              10);
    backRow->Add(new wxButton(panel, ID_BACK_BUTTON, "Back", wxDefaultPosition, size), 0, wxALL,
                 5);

    page->Add(20, 20);
    page->Add(grid, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(20, 20);
    page->Add(backRow, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    return page;
}
