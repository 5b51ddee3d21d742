#pragma once

#include <wx/string.h>

#include <functional>
#include <string>

#include "base/clock.h"
#include "game/section.h"
#include "session/flow_result.h"
#include "session/session_events.h"
#include "ui/main/main_page.h"

class PageHost;
class ProgressObserver;
class RunningOperation;
struct OperationLook;
struct RequestContext;
class Village;
class wxBoxSizer;
class wxButton;
class wxCommandEvent;
class wxStaticText;
class wxWindow;

/// The build options page: the active village, Resources, Buildings and Units,
/// which read the village's pages off the GUI thread and open its section
/// window, and Back.
class BuildOptionsPage : public MainPage {
public:
    explicit BuildOptionsPage(PageHost& host);

    wxString Title() const override;
    wxBoxSizer* Build(wxWindow* panel) override;
    /// Names the active village.
    void Shown() override;
    /// Names the village the section buttons act on.
    void ShowVillage(const Village& village);
    /// Focuses the first section button.
    void Focus() override;

    /// What the section's button does: reads the active village for the
    /// section and opens its window, once no round of the watch is under way.
    void OpenSection(Section section);
    void OnBackButton(wxCommandEvent& event);

    wxStaticText* ActiveVillage() const { return activeVillage_; }
    wxButton* ResourcesButton() const { return resourcesButton_; }
    wxButton* BuildingsButton() const { return buildingsButton_; }
    wxButton* UnitsButton() const { return unitsButton_; }
    wxButton* BackButton() const { return backButton_; }

private:
    void ReadNowAndOpen(Section section);
    void PresentSection(FlowResult<Village>& result, RunningOperation& operation, Section section,
                        const wxString& title);
    wxButton* SectionButton(Section section) const;
    /// Keeps the freshly read village and opens its section window, hiding the main one.
    void ShowSectionWindow(const Village& village, Section section, const wxString& title);
    /// Keeps the reading in the village's history; a failure shows in the section window.
    void KeepInHistory(const Village& village, UnixSeconds time);

    PageHost& host_;
    wxStaticText* activeVillage_ = nullptr;
    wxButton* resourcesButton_ = nullptr;
    wxButton* buildingsButton_ = nullptr;
    wxButton* unitsButton_ = nullptr;
    wxButton* backButton_ = nullptr;
    SessionEvents::Subscription villageChanges_;
};
