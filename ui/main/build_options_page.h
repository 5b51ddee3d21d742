#pragma once

class wxBoxSizer;
class wxWindow;

/// The build options page: Resources, Buildings, Units and Back.
class BuildOptionsPage {
public:
    /// Creates the buttons on the panel and returns the page sizer.
    wxBoxSizer* Build(wxWindow* panel);
};
