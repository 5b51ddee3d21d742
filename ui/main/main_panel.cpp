/*
 * Switches the main window between its pages and keeps title, layout and focus in step.
 * MoveForward, MoveBack and EndSession hide the old page, let the session model change its current
 * page, then show the new one. ShowPage builds a page's controls on first use; after that, hiding
 * and showing only toggles its sizer inside the main sizer. Requests to open a village prefer a
 * section window already open for it and otherwise go through the village list.
 */
#include "ui/main/main_panel.h"

#include <wx/frame.h>
#include <wx/sizer.h>

#include "session/config_reader.h"
#include "ui/gettext.h"
#include "ui/main/failure_messages.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/section_windows.h"
#include "ui/ui_context.h"
#include "ui/window_fit.h"
#include "ui/window_placement.h"

MainPanel::MainPanel(wxFrame* frame, const Config& config, UiContext& context)
    : wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      frame_(frame),
      context_(context),
      model_(config),
      watch_(model_, context_, [this](size_t village) { OpenVillage(village); }) {
    // Slots keep the list's order, so a page's number stays its index; a null sizer marks a page
    // not built yet.
    for (std::unique_ptr<MainPage>& page : MakeMainPages(*this))
        pages_.push_back({std::move(page), nullptr});
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);
    mainSizer_->Layout();
    ShowPage(model_.CurrentPage());
    context_.openResources = [this](size_t village) { OpenResources(village); };
    // Comes after ShowPage because the login fields are null until the page is built.
    Login().Start(config);
}

// The callback captures this panel, so it must not stay in the context after the panel is gone.
MainPanel::~MainPanel() { context_.openResources = nullptr; }

const MainPanel::Slot* MainPanel::SlotOf(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return nullptr;
    return &pages_[static_cast<size_t>(page)];
}

bool MainPanel::IsPageBuilt(int page) const {
    const Slot* slot = SlotOf(page);
    return slot && slot->sizer;
}

void MainPanel::ShowPage(int page) {
    if (!SlotOf(page)) return;
    Slot& slot = pages_[static_cast<size_t>(page)];
    frame_->SetTitle(slot.page->Title());
    const bool building = !slot.sizer;
    if (building) {
        Hide();  // no half-built page is seen
        slot.sizer = slot.page->Build(this);
        mainSizer_->Add(slot.sizer, 1, wxEXPAND | wxALL, 0);
    }
    // Shows the page's controls recursively, even ones the page had hidden; Shown() then runs
    // before the layout so the page can correct that.
    mainSizer_->Show(slot.sizer, true, true);
    slot.page->Shown();
    mainSizer_->Layout();
    if (building) Show();
    FitWindowToSizer(frame_, mainSizer_);
    slot.page->Focus();
}

void MainPanel::HidePage(int page) {
    if (IsPageBuilt(page)) mainSizer_->Show(SlotOf(page)->sizer, false, true);
}

void MainPanel::FitToPage() {
    mainSizer_->Layout();
    // A window grown at the screen's edge moves back onto it.
    if (FitWindowToSizer(frame_, mainSizer_)) KeepOnScreen(frame_);
}

void MainPanel::MoveForward(int page) {
    HidePage(model_.CurrentPage());
    model_.MoveForward(page);
    ShowPage(page);
}

void MainPanel::MoveBack() {
    // Read first, because a successful model_.MoveBack() changes the current page; with no earlier
    // page nothing is hidden.
    const int leaving = model_.CurrentPage();
    if (!model_.MoveBack()) return;
    HidePage(leaving);
    ShowPage(model_.CurrentPage());
}

void MainPanel::EndSession(bool announce) {
    if (announce)
        ShowErrorBox(context_.prompts, _("Your game session has ended. Please log in again."),
                     _("Quorvel Bot - Session Ended"));
    // The old page is hidden while the model still names it.
    HidePage(model_.CurrentPage());
    watch_.Stop();
    model_.EndSession();
    ShowPage(model_.CurrentPage());
}

void MainPanel::OpenVillage(size_t village) {
    for (SectionWindow* window : context_.sectionWindows.Open())
        if (window->Panel()->VillageIndex() == village) {
            window->Show();
            window->Raise();
            return;
        }
    frame_->Show();
    frame_->Raise();
    // The index is checked against the current account's villages, as the request may name a row
    // the list lacks.
    if (model_.CurrentPage() == VILLAGE_SELECTION_PAGE &&
        village < model_.GetAccount().villages.size())
        VillageSelection().ShowRow(static_cast<int>(village));
}

void MainPanel::OpenResources(size_t village) {
    if (SectionWindow* open = context_.sectionWindows.ResourcesWindowOf(village)) {
        open->Show();
        open->Raise();
        return;
    }
    if (!context_.runner.IsIdle() || watch_.ReadWaiting()) return;
    // The row can only be opened from the village list, so the build options page is left first.
    if (model_.CurrentPage() == BUILD_OPTIONS_PAGE) MoveBack();
    if (model_.CurrentPage() != VILLAGE_SELECTION_PAGE) return;  // the session has ended
    VillageSelection().OpenRow(static_cast<int>(village), [this] {
        // After the switch's operation has ended, as a press of the button would come.
        CallAfter([this] { BuildOptions().OpenSection(Section::Resources); });
    });
}
