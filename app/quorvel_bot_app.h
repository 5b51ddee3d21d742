#pragma once

#include <wx/app.h>

class MainFrame;

/// The application: prepares the working directory and opens the main window.
class QuorvelBotApp : public wxApp {
public:
    bool OnInit() override;

private:
    MainFrame* frame_ = nullptr;  // owned by the toolkit
};
