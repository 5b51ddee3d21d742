#pragma once

class Village;
class wxBoxSizer;
class wxButton;
class wxStaticText;
class wxWindow;

/// The build options page: the active village, Resources, Buildings, Units and Back.
class BuildOptionsPage {
public:
    /// Creates the controls on the panel and returns the page sizer.
    wxBoxSizer* Build(wxWindow* panel);
    /// Names the village the section buttons act on.
    void ShowVillage(const Village& village);
    /// Focuses the first section button.
    void Focus();

    wxStaticText* activeVillage = nullptr;
    wxButton* resourcesButton = nullptr;
    wxButton* buildingsButton = nullptr;
    wxButton* unitsButton = nullptr;
    wxButton* backButton = nullptr;
};
