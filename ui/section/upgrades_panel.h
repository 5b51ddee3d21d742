#pragma once

#include <wx/panel.h>

#include <vector>

#include "game/records.h"

class wxDataViewListCtrl;

/// The next-upgrades page: for every field of the village its next level, what
/// that costs and takes, and when the stores can pay for it.
class UpgradesPanel : public wxPanel {
public:
    explicit UpgradesPanel(wxWindow* parent);

    /// Fills the list from the village's fields and stocks as they are now; a
    /// field marked in `reading` says its figures are still being read.
    void ShowUpgrades(const Village& village, int minuteOfDay,
                      const std::vector<bool>& reading = {});

    wxDataViewListCtrl* UpgradeList() const { return upgradeList_; }

private:
    void CreateControls();

    wxDataViewListCtrl* upgradeList_ = nullptr;
};
