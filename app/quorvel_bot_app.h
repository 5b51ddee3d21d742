#pragma once

#include <wx/app.h>

class MainFrame;

/// The application: prepares the working directory and opens the main window.
class QuorvelBotApp : public wxApp {
public:
    bool OnInit() override;
    /// Background work is stopped and waited for while the toolkit still stands.
    int OnExit() override;
    /// An exception that left an event handler: a box, then the program goes on.
    bool OnExceptionInMainLoop() override;
    /// An exception that nothing caught: a box before the program ends.
    void OnUnhandledException() override;

private:
    MainFrame* frame_ = nullptr;  // owned by the toolkit
};
