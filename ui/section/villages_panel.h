#pragma once

#include <wx/panel.h>

#include "session/session_events.h"

class SessionModel;
struct UiContext;
class wxDataViewEvent;
class wxDataViewListCtrl;
class wxStaticText;

/// The "Villages" page: every village of the account in a row, its stocks as
/// last read and moved on to now, when its first store runs full and its crop
/// runs out, and when it was read; above them the account's next such moment.
/// It follows the model's readings; Enter or a double click on a row opens the
/// village's Resources window. Once the session ends it keeps what it shows.
class VillagesPanel : public wxPanel {
public:
    /// `model` may be nullptr (nothing to show); it must outlive the page, or
    /// tell it LoggedOut first.
    VillagesPanel(wxWindow* parent, SessionModel* model, UiContext& context);
    ~VillagesPanel() override;

    /// Shows the model's villages as they stand now.
    void ShowVillages();

    wxStaticText* NextText() const { return nextText_; }
    wxDataViewListCtrl* VillageList() const { return villageList_; }

private:
    void CreateControls();
    void OnSessionChange(const SessionChange& change);
    void OnRowActivated(wxDataViewEvent& event);

    SessionModel* model_;  ///< nullptr once the session ended
    UiContext& context_;
    SessionEvents::Subscription changes_;
    wxStaticText* nextText_ = nullptr;
    wxDataViewListCtrl* villageList_ = nullptr;
};
