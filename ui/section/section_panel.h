#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/records.h"
#include "game/section.h"
#include "game/ticker.h"
#include "session/session_events.h"
#include "session/stock_reading.h"
#include "ui/section/field_details_read.h"

class BuildQueuePanel;
class OverviewPage;
class ScrolledArea;
class StatusLine;
class SessionModel;
class StocksPanel;
class UpgradesPanel;
class VillagesPanel;
struct UiContext;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxFrame;
class wxNotebook;
class wxSizer;
class wxStaticText;

/// The section window's content: village header, stock line, the overview and
/// build queue pages, the status line, Back and Exit, and the one-minute stock
/// ticker. Where the window is smaller than the pages, the page area alone
/// scrolls; the header above it and the status and buttons below stay in place.
/// It shows the model's chosen village as the model tells it (each reading, the
/// watch's state) and never closes by itself; once the session it came from
/// ends it keeps what it shows.
class SectionPanel : public wxPanel {
public:
    /// Shows the model's chosen village; the section decides the pages.
    /// `frame` is the section window, closed by Back. The model must outlive
    /// the panel, or tell it LoggedOut first.
    SectionPanel(wxFrame* frame, SessionModel& model, Section section, UiContext& context);
    ~SectionPanel() override;

    /// The least client size: header, status, buttons and a few lines of the pages.
    wxSize LeastSize() const;
    /// The client size that shows every page whole.
    wxSize WholeSize() const;
    /// Rebuilds the stock line from the selected village of the panel's account.
    void UpdateResourceText();
    /// Brings the store forecast and the next-upgrades list up to the stocks.
    void UpdateForecasts();
    /// Stops the ticker and hears nothing more from the model (the window is closing).
    void StopTicker();
    /// Takes the stocks and crop balance of a fresh reading; the ticker starts again from them.
    void TakeFreshStocks(const Village& fresh);
    /// The index of the shown village in the account's villages; none once the
    /// session the window came from has ended.
    std::optional<size_t> VillageIndex() const;
    /// Resources: shows the read of the fields' build pages started for this
    /// window; each field's cost and time fill in as its page arrives.
    void ShowFieldDetailsRead(const std::shared_ptr<FieldDetailsRead::EarlyRead>& read);
    /// The read of the build pages and its line; nullptr outside the Resources section.
    FieldDetailsRead* DetailsRead() const { return detailsRead_; }
    /// A notice's sentence for the status line.
    void ShowNotice(const wxString& sentence);
    /// Says beside "Notify me", once, that desktop notices cannot be shown.
    void NoticesCannotShow();

    void OnBackToSelectionMenu(wxCommandEvent& event);
    void OnExitButton(wxCommandEvent& event);
    /// Advances the stocks by one minute of production and shows them.
    void OnTimer(wxTimerEvent& event);
    /// Remembers the "Notify me" box in the program's settings.
    void OnNotifyBox(wxCommandEvent& event);

    /// The village as shown: the last reading, advanced by the ticker.
    const Village& ShownVillage() const { return village_; }
    const TickCarry& Carry() const { return carry_; }
    wxTimer& Ticker() { return ticker_; }
    wxStaticText* VillageHeader() const { return villageHeader_; }
    /// Says that the section lists the stocks only; nullptr in the Resources section.
    wxStaticText* SectionNote() const { return sectionNote_; }
    wxStaticText* ResourceLine() const { return resourceLine_; }
    /// The part that scrolls: the notebook with its pages.
    ScrolledArea* PageArea() const { return pageArea_; }
    wxNotebook* Notebook() const { return notebook_; }
    /// The overview page; nullptr outside the Resources section.
    OverviewPage* Overview() const { return overviewPage_; }
    /// The build queue editor; nullptr outside the Resources section.
    BuildQueuePanel* QueuePage() const { return queuePage_; }
    /// The next-upgrades page; nullptr outside the Resources section.
    UpgradesPanel* UpgradesPage() const { return upgradesPage_; }
    /// The stocks chart page; nullptr for a section that is none of the three.
    StocksPanel* StocksPage() const { return stocksPage_; }
    /// Every village of the account; nullptr for a section that is none of the three.
    VillagesPanel* VillagesPage() const { return villagesPage_; }
    wxCheckBox* NotifyBox() const { return notifyBox_; }
    /// Under "Notify me": why desktop notices cannot be shown; hidden until then.
    wxStaticText* NoticeProblemText() const { return noticeProblem_; }
    /// Back to Build Options.
    wxButton* BackButton() const { return backButton_; }
    wxButton* ExitButton() const { return exitButton_; }
    /// The status line: where the watch stands or what it has to tell.
    StatusLine* StatusText() const { return statusText_; }
    /// "Last read at 14:05".
    wxStaticText* LastReadText() const { return lastReadText_; }

private:
    void CreateControls(Section section);
    void AddPages(Section section);
    /// Notify me, the time of the last reading, Back and Exit.
    wxSizer* CreateButtonRow();
    void SetStatus(const wxString& text);
    /// The field overview anew; a field whose build page is still read says so.
    void ShowFieldOverview();
    /// A field's build page arrived: its cost and time fill in everywhere.
    void TakeFieldDetails(size_t index, const ResourceField& field);
    /// What the model says changed.
    void OnSessionChange(const SessionChange& change);
    /// The village's reading arrived, or its failure.
    void ShowReading();
    /// "Last read at 14:05" beside the buttons.
    void ShowReadAt(UnixSeconds at);
    void ShowWatchState();
    /// The session the window came from ended: it keeps what it shows.
    void LetGoOfSession();
    /// The stock line's entries on one line, or broken between them where the
    /// line would be wider than the screen allows.
    wxString ResourceLineFitting(const std::vector<wxString>& entries) const;

    wxFrame* frame_;
    UiContext& context_;
    wxBoxSizer* topSizer_ = nullptr;
    wxTimer ticker_;
    OverviewPage* overviewPage_ = nullptr;
    BuildQueuePanel* queuePage_ = nullptr;
    UpgradesPanel* upgradesPage_ = nullptr;
    StocksPanel* stocksPage_ = nullptr;
    VillagesPanel* villagesPage_ = nullptr;
    FieldDetailsRead* detailsRead_ = nullptr;
    SessionModel* model_;  ///< nullptr once the session ended
    size_t index_ = 0;
    bool hasVillage_;  ///< false when the model had no chosen village to show
    Village village_;
    TickCarry carry_;
    /// The village's history, read once at opening and extended by each reading.
    std::vector<StockReading> history_;
    SessionEvents::Subscription changes_;
    wxStaticText* villageHeader_ = nullptr;
    wxStaticText* sectionNote_ = nullptr;
    wxStaticText* resourceLine_ = nullptr;
    ScrolledArea* pageArea_ = nullptr;
    wxNotebook* notebook_ = nullptr;
    wxCheckBox* notifyBox_ = nullptr;
    StatusLine* statusText_ = nullptr;
    wxStaticText* lastReadText_ = nullptr;
    wxStaticText* noticeProblem_ = nullptr;
    wxButton* backButton_ = nullptr;
    wxButton* exitButton_ = nullptr;
};
