/*
 * Shows one row per upgrade that `UpgradeRows` works out for a village. The list is built once
 * with its columns and no rows. Each `ShowUpgrades` call then computes all rows afresh, adjusts
 * the row count if needed and writes the differing cells, so it can run on every tick.
 */
#include "ui/section/upgrades_panel.h"

#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "game/upgrade_rows.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/list_columns.h"

UpgradesPanel::UpgradesPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel") {
    CreateControls();
}

void UpgradesPanel::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(this, wxID_ANY, _("Next upgrade of every field:"));
    upgradeList_ = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxDV_SINGLE | wxDV_ROW_LINES);
    upgradeList_->SetName("Next upgrades");
    RelateLabel(label, upgradeList_);
    SetAccessibleName(upgradeList_, _("Next upgrades"));
    // The headings fix the column count, and `ShowUpgrades` fills by position: `RowCells` must not
    // give more cells than there are headings.
    for (const char* heading : UpgradeColumnHeadings)
        upgradeList_->AppendTextColumn(_(heading), wxDATAVIEW_CELL_INERT);
    EllipsizeColumns(upgradeList_);
    FitColumnsToContents(upgradeList_);
    column->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    column->Add(upgradeList_, 1, wxEXPAND | wxALL, 12);
    SetSizer(column);
}

void UpgradesPanel::ShowUpgrades(const Village& village, int minuteOfDay,
                                 const std::vector<bool>& reading) {
    const std::vector<UpgradeRow> rows = UpgradeRows(village, minuteOfDay);
    // Rows are rewritten in place on every tick, so selection and scrolling stay.
    if (upgradeList_->GetItemCount() != static_cast<int>(rows.size())) {
        upgradeList_->DeleteAllItems();
        // Blank rows only make room, since the loop below fills new and old rows alike.
        wxVector<wxVariant> empty(UpgradeColumnHeadings.size(), wxVariant(wxString()));
        for (size_t r = 0; r < rows.size(); ++r) upgradeList_->AppendItem(empty);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto cells = RowCells(rows[r]);
        // `reading` may be shorter than the rows, or empty. With {true}, row 0 shows the
        // placeholder from its third column on, while row 1 shows all its figures.
        const bool beingRead = r < reading.size() && reading[r];
        for (size_t c = 0; c < cells.size(); ++c) {
            // Field and levels come from the resource page; the rest from the build page.
            // TRANSLATORS: in a cell whose figure is still being read from the game.
            const wxString text = beingRead && c >= 2 ? _("reading…") : ToDisplay(cells[c]);
            if (upgradeList_->GetTextValue(r, c) != text) upgradeList_->SetTextValue(text, r, c);
        }
    }
    FitColumnsToContents(upgradeList_);
}
