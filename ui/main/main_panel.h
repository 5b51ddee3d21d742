#pragma once

#include <wx/panel.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "session/session_model.h"
#include "ui/main/build_options_page.h"
#include "ui/main/login_page.h"
#include "ui/main/main_page.h"
#include "ui/main/main_pages.h"
#include "ui/main/page_host.h"
#include "ui/main/village_selection_page.h"
#include "ui/watch/watch_keeper.h"

struct Config;
class wxBoxSizer;
class wxFrame;

/// The main window's content: the session model with the account's watch, and
/// the pages of the list in main_pages.h, one shown at a time.
class MainPanel : public wxPanel, public PageHost {
public:
    /// `config` is config.ini as read at start.
    MainPanel(wxFrame* frame, const Config& config, UiContext& context);
    ~MainPanel() override;

    void ShowPage(int page) override;
    void HidePage(int page) override;
    void MoveForward(int page) override;
    void MoveBack() override;
    void EndSession(bool announce) override;
    void FitToPage() override;
    KeyringNote& AfterLoginNote() override { return VillageSelection().Note(); }
    wxWindow* Window() override { return this; }
    wxFrame* Frame() override { return frame_; }
    SessionModel& Model() override { return model_; }
    UiContext& Context() override { return context_; }
    WatchKeeper& Watch() override { return watch_; }
    /// A notice's "Open": raises the village's section window, or else this
    /// window with the village's row in the list.
    void OpenVillage(size_t village);
    /// Raises the village's Resources window, or opens it as the player
    /// would: Enter on its row of the village list, then Resources.
    void OpenResources(size_t village);

    bool IsPageBuilt(int page) const;
    int CurrentPage() const { return model_.CurrentPage(); }
    const std::deque<int>& PageHistory() const { return model_.PageHistory(); }
    /// The page of the list that is a `Page`.
    template <typename Page>
    Page& PageOf() const;
    LoginPage& Login() const { return PageOf<LoginPage>(); }
    VillageSelectionPage& VillageSelection() const { return PageOf<VillageSelectionPage>(); }
    BuildOptionsPage& BuildOptions() const { return PageOf<BuildOptionsPage>(); }

private:
    /// A page of the list and, once it is built, its sizer.
    struct Slot {
        std::unique_ptr<MainPage> page;
        wxBoxSizer* sizer = nullptr;
    };
    /// The page's slot; nullptr for a number that is no page.
    const Slot* SlotOf(int page) const;

    wxFrame* frame_;
    UiContext& context_;
    wxBoxSizer* mainSizer_ = nullptr;
    SessionModel model_;
    /// After the model, so that it goes first.
    WatchKeeper watch_;
    std::vector<Slot> pages_;
};

template <typename Page>
Page& MainPanel::PageOf() const {
    for (const Slot& slot : pages_)
        if (auto* page = dynamic_cast<Page*>(slot.page.get())) return *page;
    throw std::logic_error("the main window has no such page");
}
