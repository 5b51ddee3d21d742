/*
 * Lists the account's villages and follows the session model's change events. Each village reading
 * makes `ShowVillages` compute the whole overview again and write what differs into the list.
 * Activating a row hands its stored index to the shared `openResources` callback. A login or
 * logout cuts the page off from the model, after which the rows stay as they were and can no
 * longer be activated.
 */
#include "ui/section/villages_panel.h"

#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <vector>

#include "base/clock.h"
#include "session/account_overview.h"
#include "session/session_model.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/list_columns.h"
#include "ui/ui_context.h"

namespace {
// `ShowVillages` indexes both the overview's headings and each row's cells up to this count, so a
// column added or removed there must be changed here too.
constexpr unsigned ColumnCount = 8;
}  // namespace

VillagesPanel::VillagesPanel(wxWindow* parent, SessionModel* model, UiContext& context)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "Villages"),
      model_(model),
      context_(context) {
    CreateControls();
    // Without a model the page still has its controls, but an empty list without headings, and it
    // subscribes to nothing.
    if (!model_) return;
    changes_ = model_->Events().Subscribe(
        [this](const SessionChange& change) { OnSessionChange(change); });
    ShowVillages();
}

// The subscribed handler captures `this`, so it must be gone before the page is.
VillagesPanel::~VillagesPanel() { changes_.Cancel(); }

void VillagesPanel::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    nextText_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                 "Next");
    villageList_ = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxDV_SINGLE | wxDV_ROW_LINES);
    villageList_->SetName("Villages");
    SetAccessibleName(villageList_, _("Villages"));
    // Every column has a heading: a screen reader names the column by it.
    for (unsigned c = 0; c < ColumnCount; ++c)
        villageList_->AppendTextColumn(wxEmptyString, wxDATAVIEW_CELL_INERT);
    EllipsizeColumns(villageList_);
    villageList_->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &VillagesPanel::OnRowActivated, this);
    column->Add(nextText_, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    column->Add(villageList_, 1, wxEXPAND | wxALL, 12);
    SetSizer(column);
}

void VillagesPanel::ShowVillages() {
    if (!model_) return;
    const std::vector<Village>& villages = model_->GetAccount().villages;
    std::vector<VillageStatus> statuses;
    // One status per village, in the same order, so that both lists can be read with one index.
    for (size_t i = 0; i < villages.size(); ++i) statuses.push_back(model_->StatusOf(i));
    const AccountOverview overview = OverviewOf(villages, statuses, WallClockNow());

    nextText_->SetLabelText(ToDisplay(overview.nextText));
    UnrelateLabel(nextText_);  // it tells the account's next moment; it names no control
    // The columns were created with blank titles; the headings come from the overview and are
    // compared on each pass, so only a changed one is set.
    for (unsigned c = 0; c < ColumnCount; ++c) {
        const wxString heading = ToDisplay(overview.headings[c]);
        if (villageList_->GetColumn(c)->GetTitle() != heading)
            villageList_->GetColumn(c)->SetTitle(heading);
    }
    // Rows are rewritten in place, so the selection and the scrolling stay.
    if (villageList_->GetItemCount() != static_cast<int>(overview.rows.size())) {
        villageList_->DeleteAllItems();
        const wxVector<wxVariant> empty(ColumnCount, wxVariant(wxString()));
        // Each row carries its own index as item data, and `OnRowActivated` passes that on as the
        // village's index. The overview's rows must therefore keep the order of the account's
        // villages.
        for (size_t r = 0; r < overview.rows.size(); ++r)
            villageList_->AppendItem(empty, static_cast<wxUIntPtr>(r));
    }
    for (size_t r = 0; r < overview.rows.size(); ++r) {
        const auto cells = OverviewCells(overview.rows[r]);
        for (unsigned c = 0; c < ColumnCount; ++c) {
            const wxString text = ToDisplay(cells[c]);
            if (villageList_->GetTextValue(r, c) != text) villageList_->SetTextValue(text, r, c);
        }
    }
    // New texts can change the widths needed, both in the columns and in the line above the list,
    // so both are measured again.
    FitColumnsToContents(villageList_);
    Layout();
}

void VillagesPanel::OnSessionChange(const SessionChange& change) {
    switch (change.kind) {
        case SessionChangeKind::LoggedIn:
        case SessionChangeKind::LoggedOut:
            // Another session's villages are not these rows'.
            changes_.Cancel();
            // From here on `ShowVillages` and `OnRowActivated` return at once. The page doesn't
            // attach itself to the new session, even after a login.
            model_ = nullptr;
            break;
        case SessionChangeKind::VillageRead:
            ShowVillages();
            break;
        default:
            break;
    }
}

void VillagesPanel::OnRowActivated(wxDataViewEvent& event) {
    // The callback is set by the main window and may be empty, and an activation can come without
    // a valid item.
    if (!model_ || !context_.openResources || !event.GetItem().IsOk()) return;
    context_.openResources(static_cast<size_t>(villageList_->GetItemData(event.GetItem())));
}
