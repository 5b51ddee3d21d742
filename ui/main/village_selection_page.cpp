/*
 * Shows the account with its villages and makes the chosen village the active one on the server.
 * The session model holds the choice: list events write it there, and the highlighted row and the
 * button's state are set from it. A button press or an activated row first waits for the watch to
 * be idle, then copies the session data and runs the switch through the runner. Success moves on
 * to the build options page; a failure is shown and the focus returns to the list if this page is
 * still current. Build must run before the methods that touch the controls.
 */
#include "ui/main/village_selection_page.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

#include "game/records.h"
#include "session/flows.h"
#include "session/program_settings.h"
#include "session/session_model.h"
#include "ui/accessibility.h"
#include "ui/busy_cursor.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/main/failure_messages.h"
#include "ui/main/failure_presenter.h"
#include "ui/main/main_pages.h"
#include "ui/main/page_host.h"
#include "ui/main/village_list.h"
#include "ui/program_exit.h"
#include "ui/ui_context.h"
#include "ui/watch_keeper.h"

namespace {
// wxTRANSLATE only marks the text for the catalogue. The lookup happens through _() at each use,
// because this constant is initialised before a translation can be loaded.
const char* const kSelectionErrorCaption = wxTRANSLATE("Quorvel Bot - Village");

/// Widest an account value may make its column; longer ones end in "...".
const int kValueWidth = 160;

// The value starts empty and does not resize itself when its text changes; SetValue sets its width
// instead.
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
    // SetLabelText shows an ampersand in a name as it is, where SetLabel would take it for a
    // mnemonic.
    value->SetLabelText(shown);
    value->SetMinSize(wxDefaultSize);
    const wxSize best = value->GetBestSize();
    // A best width of 200 gives a minimum of 160 and the whole text as tool tip. A best width of
    // 120 is kept, and the empty tool tip clears one left by an earlier, longer value.
    value->SetMinSize(wxSize(std::min(best.x, kValueWidth), best.y));
    value->SetToolTip(best.x > kValueWidth ? shown : wxString());
}

wxButton* AddButton(wxWindow* panel, wxBoxSizer* row, const wxString& label) {
    auto* button = new wxButton(panel, wxID_ANY, label);
    row->Add(button, 0, wxALL, 10);
    return button;
}
}  // namespace

VillageSelectionPage::VillageSelectionPage(PageHost& host)
    : host_(host),
      keyringNote_([&host] { host.FitToPage(); }),
      accountChanges_(host.Model().Events().Subscribe([this](const SessionChange& change) {
          // Before Build has run, villages_ is still null and the login is skipped here. Nothing
          // is lost, since Build ends by filling the page from the model.
          if (change.kind == SessionChangeKind::LoggedIn && villages_)
              Fill(host_.Model().GetAccount());
      })) {}

wxString VillageSelectionPage::Title() const { return _("Quorvel Bot - Village Selection"); }

wxBoxSizer* VillageSelectionPage::Build(wxWindow* panel) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    // Four columns hold two label and value pairs a row: username and rank, then tribe and
    // alliance.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);

    userName_ = AddInfo(panel, grid, _("Username: "));
    rank_ = AddInfo(panel, grid, _("Rank: "));
    tribe_ = AddInfo(panel, grid, _("Tribe: "));
    alliance_ = AddInfo(panel, grid, _("Alliance: "));

    auto* caption = new wxStaticText(panel, wxID_ANY, _("Villages:"));
    villages_ = new VillageList(panel, wxID_ANY);
    RelateLabel(caption, villages_);
    SetAccessibleName(villages_, _("Villages"));
    listColumn->Add(caption, 0, wxALL, 5);
    listColumn->Add(villages_, 1, wxALL | wxEXPAND, 5);
    wxSizer* note = keyringNote_.Build(panel, villages_);

    selectVillageButton_ = AddButton(panel, buttons, _("&Select Village"));
    logoutButton_ = AddButton(panel, buttons, _("&Log out"));
    exitButton_ = AddButton(panel, buttons, _("E&xit"));
    villages_->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED,
                    &VillageSelectionPage::OnVillageSelectionChanged, this);
    villages_->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &VillageSelectionPage::OnVillageActivated, this);
    selectVillageButton_->Bind(wxEVT_BUTTON, &VillageSelectionPage::OnSelectVillageButton, this);
    logoutButton_->Bind(wxEVT_BUTTON, &VillageSelectionPage::OnLogoutButton, this);
    exitButton_->Bind(wxEVT_BUTTON, &VillageSelectionPage::OnExitButton, this);

    page->Add(20, 20);
    page->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(30, 30);
    // The list column alone has a proportion, so it takes the spare height when the window grows.
    page->Add(listColumn, 1, wxEXPAND, 0);
    page->Add(note, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 6);
    page->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    // This comes last because Fill also sets the state of the Select Village button, so all
    // controls must exist by now.
    Fill(host_.Model().GetAccount());
    return page;
}

void VillageSelectionPage::Fill(const Account& account) {
    SetValue(userName_, account.userName);
    SetValue(rank_, account.rank);
    SetValue(tribe_, account.tribe);
    SetValue(alliance_, account.allianceName);
    villages_->Fill(account);
    // Refilling the list removed its rows and the selection with them, so the model's choice is
    // put back.
    ShowChosenRow();
}

// With no choice in the model the list is left as it is and the button is disabled.
void VillageSelectionPage::ShowChosenRow() {
    const std::optional<size_t> chosen = host_.Model().ChosenVillage();
    if (chosen) villages_->SelectWithCursor(static_cast<int>(*chosen));
    selectVillageButton_->Enable(chosen.has_value());
}

void VillageSelectionPage::Shown() { keyringNote_.Restore(); }

// Without a choice, plain SetFocus would let the list select its first row, and the selection
// handler would then store a village the player never picked.
void VillageSelectionPage::Focus() {
    ShowChosenRow();
    if (host_.Model().ChosenVillage())
        villages_->SetFocus();
    else
        villages_->FocusWithoutSelecting();
}

// A row outside the list is ignored. The model and the button are set here directly, so the choice
// does not depend on the list sending a selection event.
void VillageSelectionPage::ShowRow(int row) {
    if (row < 0 || row >= villages_->GetItemCount()) return;
    villages_->SelectRow(static_cast<unsigned>(row));
    villages_->EnsureVisible(villages_->RowToItem(row));
    host_.Model().SetListSelection(row);
    selectVillageButton_->Enable();
    villages_->SetFocus();
}

// GetSelectedRow gives -1 when nothing is selected, so clearing the selection also clears the
// model's choice and disables the button.
void VillageSelectionPage::OnVillageSelectionChanged(wxDataViewEvent&) {
    host_.Model().SetListSelection(villages_->GetSelectedRow());
    selectVillageButton_->Enable(host_.Model().ListSelection() >= 0);
}

void VillageSelectionPage::OnVillageActivated(wxDataViewEvent& event) {
    // Enter on the cursor row activates it even when nothing was selected.
    const int row = villages_->ItemToRow(event.GetItem());
    if (row >= 0) host_.Model().SetListSelection(row);
    // The handler ignores its argument, so an empty event is enough to take the same path as a
    // button press.
    wxCommandEvent command(wxEVT_NULL, 0);
    OnSelectVillageButton(command);
}

void VillageSelectionPage::OnLogoutButton(wxCommandEvent&) { host_.EndSession(false); }

void VillageSelectionPage::OnExitButton(wxCommandEvent&) { host_.Context().exit.Quit(true); }

void VillageSelectionPage::AskToChoose() {
    std::unique_ptr<Progress> progress = host_.Context().progress.Open(
        _("Select Village Progress"), _("Making the village active…"), host_.Window());
    BusyCursor busy;
    progress->Update(100, _("Done"));
    // Progress and busy cursor are ended before the box opens, so neither is still up beside it.
    progress.reset();
    busy.End();
    ShowErrorBox(host_.Context().prompts, _("Please select a village from the list."),
                 _(kSelectionErrorCaption));
    Focus();
}

void VillageSelectionPage::OnSelectVillageButton(wxCommandEvent&) {
    if (!host_.Context().runner.IsIdle()) return;
    // The switch waits for a round under way, and then reads with the latest cookie.
    host_.Watch().WhenIdle([this] { SwitchToChosen(); });
}

void VillageSelectionPage::SwitchToChosen() {
    // Checked again because this may run well after the click, when another operation may have
    // started. The choice is likewise read only now, so a row picked during the wait counts.
    if (!host_.Context().runner.IsIdle()) return;
    const SessionModel& model = host_.Model();
    const std::optional<size_t> chosen = model.ChosenVillage();
    if (!chosen) {
        AskToChoose();
        return;
    }
    const size_t selection = *chosen;
    // The work captures these copies by value and so never reads the model, which may change while
    // it runs. Its copy of the shared pointer keeps the connection pool alive until the work is
    // done.
    const Account account = model.GetAccount();
    const std::string cookie = model.SessionCookie();
    const ServerSettings server = model.Server();
    const std::shared_ptr<ConnectionPool> pool = model.Pool();
    host_.Context().runner.Run<FlowResult<VillageSwitched>>(
        host_.Window(), {_("Select Village Progress"), _("Making the village active…")},
        [=](ProgressObserver& progress, const CancelToken& cancel) {
            return RunSelectVillageFlow({server, pool, cancel}, cookie, account, selection,
                                        progress);
        },
        [this, selection](FlowResult<VillageSwitched>& result, RunningOperation& operation) {
            PresentSwitch(result, selection, operation);
        });
}

void VillageSelectionPage::PresentSwitch(FlowResult<VillageSwitched>& result, size_t selection,
                                         RunningOperation& operation) {
    if (result.Succeeded()) {
        operation.Finish();
        // The index was captured together with the account copy when the switch began, so it names
        // the village the server was asked for even if the list selection has changed since.
        host_.Model().VillageMadeActive(selection, result.value);
        // The next login of this player starts on it.
        RememberVillage(host_.Model().GetAccount().villages[selection].name);
        // The next page names the active village: no box to dismiss.
        host_.MoveForward(BUILD_OPTIONS_PAGE);
    } else if (result.failure.kind == FailureKind::SwitchFailed) {
        operation.Finish();
        ShowErrorBox(host_.Context().prompts,
                     _("The village could not be made active: the game's village overview "
                       "has no link to it.\n\nLog out and log in again to read your "
                       "villages anew, then try again."),
                     _(kSelectionErrorCaption));
    } else if (result.failure.kind == FailureKind::UnusableLink) {
        operation.Finish();
        ShowErrorBox(host_.Context().prompts, ToDisplay(result.failure.detail),
                     _(kSelectionErrorCaption));
    } else {
        operation.Close();
        // This may end the session and leave the page, which is why the current page is tested
        // before the list gets the focus back.
        PresentFailure(result.failure, host_);
    }
    // Back to the list, to choose again, unless the failure ended the session.
    if (!result.Succeeded() && host_.Model().CurrentPage() == VILLAGE_SELECTION_PAGE) Focus();
}
