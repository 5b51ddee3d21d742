#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <string>

#include "game/records.h"
#include "game/ticker.h"

class BuildQueuePanel;
class InformationPanel;
class TabFrame;
class UpgradesPanel;
class wxBoxSizer;
class wxNotebook;
class wxStaticText;

/// The section window's content: village header, stock line, the overview and
/// build queue pages, Back and Exit, and the one-minute stock ticker.
class TabPanel : public wxPanel {
public:
    /// Copies the account (without its password) and the cookie; section is 0 Resources, 1
    /// Buildings, 2 Units.
    TabPanel(TabFrame* frame, const Account& account, const std::string& sessionCookie,
             int section);
    ~TabPanel() override;

    /// Rebuilds the stock line from the selected village of the panel's account.
    void UpdateResourceText();
    /// Brings the store forecast and the next-upgrades list up to the stocks.
    void UpdateForecasts();
    /// Stops the ticker for good (the window is closing).
    void StopTicker();

    void OnBackToSelectionMenu(wxCommandEvent& event);
    void OnExitButton(wxCommandEvent& event);
    /// Advances the stocks by one minute of production and shows them.
    void OnTimer(wxTimerEvent& event);

    const Account& GetAccount() const { return account_; }
    const TickCarry& Carry() const { return carry_; }
    wxTimer& Ticker() { return ticker_; }
    int Section() const { return section_; }
    wxStaticText* VillageHeader() const { return villageHeader_; }
    wxStaticText* ResourceLine() const { return resourceLine_; }
    wxNotebook* Notebook() const { return notebook_; }
    InformationPanel* OverviewPage() const { return overviewPage_; }
    BuildQueuePanel* QueuePage() const { return queuePage_; }
    /// The next-upgrades page; nullptr outside the Resources section.
    UpgradesPanel* UpgradesPage() const { return upgradesPage_; }

private:
    void CreateControls();
    void AddPages();

    TabFrame* frame_;
    wxBoxSizer* topSizer_ = nullptr;
    wxTimer ticker_;
    InformationPanel* overviewPage_ = nullptr;
    BuildQueuePanel* queuePage_ = nullptr;
    UpgradesPanel* upgradesPage_ = nullptr;
    std::string sessionCookie_;
    Account account_;
    int section_;
    TickCarry carry_;
    wxStaticText* villageHeader_ = nullptr;
    wxStaticText* resourceLine_ = nullptr;
    wxNotebook* notebook_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
