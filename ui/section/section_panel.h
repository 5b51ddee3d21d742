#pragma once

#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

#include "game/records.h"
#include "game/section.h"
#include "game/ticker.h"
#include "ui/section/village_watch.h"

class BuildQueuePanel;
class OverviewPage;
class StocksPanel;
class UpgradesPanel;
struct UiContext;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxFrame;
class wxNotebook;
class wxSizer;
class wxStaticText;

/// The section window's content: village header, stock line, the overview and
/// build queue pages, Back and Exit, and the one-minute stock ticker. It scrolls
/// where large text makes it bigger than the screen.
class SectionPanel : public wxScrolledWindow {
public:
    /// Copies the account without its password; the section decides the pages.
    /// `frame` is the section window, closed by Back.
    SectionPanel(wxFrame* frame, const Account& account, Section section, UiContext& context);
    ~SectionPanel() override;

    /// The focused control itself is scrolled into view instead (ScrollToFocus).
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;

    /// Rebuilds the stock line from the selected village of the panel's account.
    void UpdateResourceText();
    /// Brings the store forecast and the next-upgrades list up to the stocks.
    void UpdateForecasts();
    /// Stops the ticker and the watch for good (the window is closing).
    void StopTicker();
    /// Starts reading the village's stocks again every few minutes, keeping its
    /// history and telling the desktop what the player waits for.
    void WatchVillage(const WatchSetup& setup);
    /// Takes the stocks and crop balance of a fresh reading; the ticker starts again from them.
    void TakeFreshStocks(const Village& fresh);

    void OnBackToSelectionMenu(wxCommandEvent& event);
    void OnExitButton(wxCommandEvent& event);
    /// Advances the stocks by one minute of production and shows them.
    void OnTimer(wxTimerEvent& event);
    /// Remembers the "Notify me" box in the program's settings.
    void OnNotifyBox(wxCommandEvent& event);

    const Account& GetAccount() const { return account_; }
    const TickCarry& Carry() const { return carry_; }
    wxTimer& Ticker() { return ticker_; }
    wxStaticText* VillageHeader() const { return villageHeader_; }
    /// Says that the section lists the stocks only; nullptr in the Resources section.
    wxStaticText* SectionNote() const { return sectionNote_; }
    wxStaticText* ResourceLine() const { return resourceLine_; }
    wxNotebook* Notebook() const { return notebook_; }
    /// The overview page; nullptr outside the Resources section.
    OverviewPage* Overview() const { return overviewPage_; }
    /// The build queue editor; nullptr outside the Resources section.
    BuildQueuePanel* QueuePage() const { return queuePage_; }
    /// The next-upgrades page; nullptr outside the Resources section.
    UpgradesPanel* UpgradesPage() const { return upgradesPage_; }
    /// The stocks chart page; nullptr for a section that is none of the three.
    StocksPanel* StocksPage() const { return stocksPage_; }
    /// The watch; nullptr until WatchVillage.
    VillageWatch* Watch() const { return watch_.get(); }
    wxCheckBox* NotifyBox() const { return notifyBox_; }
    /// Back to Build Options.
    wxButton* BackButton() const { return backButton_; }
    wxButton* ExitButton() const { return exitButton_; }
    /// The status line: what the watch is doing or has to tell.
    wxStaticText* StatusText() const { return statusText_; }
    /// "Last read at 14:05".
    wxStaticText* LastReadText() const { return lastReadText_; }

private:
    void CreateControls(Section section);
    void AddPages(Section section);
    wxSizer* CreateStatusRow();
    void SetStatus(const wxString& text);
    /// The stock line's entries on one line, or broken between them where the
    /// line would be wider than the screen allows.
    wxString ResourceLineFitting(const std::vector<std::string>& entries) const;

    wxFrame* frame_;
    UiContext& context_;
    wxBoxSizer* topSizer_ = nullptr;
    wxTimer ticker_;
    OverviewPage* overviewPage_ = nullptr;
    BuildQueuePanel* queuePage_ = nullptr;
    UpgradesPanel* upgradesPage_ = nullptr;
    StocksPanel* stocksPage_ = nullptr;
    Account account_;
    TickCarry carry_;
    wxStaticText* villageHeader_ = nullptr;
    wxStaticText* sectionNote_ = nullptr;
    wxStaticText* resourceLine_ = nullptr;
    wxNotebook* notebook_ = nullptr;
    wxCheckBox* notifyBox_ = nullptr;
    wxStaticText* statusText_ = nullptr;
    wxStaticText* lastReadText_ = nullptr;
    std::unique_ptr<VillageWatch> watch_;
    wxButton* backButton_ = nullptr;
    wxButton* exitButton_ = nullptr;
};
