#pragma once

#include <wx/panel.h>

#include "game/records.h"
#include "game/section.h"

class wxBoxSizer;
class wxTextCtrl;

/// The overview page: in the Resources section the field overview and the
/// production summary of the selected village; empty in the other sections.
class OverviewPage : public wxPanel {
public:
    /// Builds the texts from the village, only in the Resources section.
    OverviewPage(wxWindow* parent, const Village& village, Section section);

    /// The field overview text control; nullptr outside the Resources section.
    wxTextCtrl* OverviewText() const { return overviewText_; }
    /// The production summary text control; nullptr outside the Resources section.
    wxTextCtrl* SummaryText() const { return summaryText_; }
    /// When each store runs full or empty; nullptr outside the Resources section.
    wxTextCtrl* StoresText() const { return storesText_; }

    /// Shows the field overview anew (a build page brought a field's production).
    void ShowFields(const Village& village);
    /// Shows when the village's stores run full or empty (the ticker's stocks).
    void ShowStores(const Village& village, int minuteOfDay);

private:
    void BuildContent(const Village& village);

    wxBoxSizer* mainSizer_ = nullptr;
    wxBoxSizer* contentSizer_ = nullptr;
    wxBoxSizer* rowSizer_ = nullptr;
    wxTextCtrl* overviewText_ = nullptr;
    wxTextCtrl* summaryText_ = nullptr;
    wxTextCtrl* storesText_ = nullptr;
};
