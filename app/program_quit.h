#pragma once
// The program's one way to end: the open section windows are asked about their
// unsaved rows, then the toolkit's main loop ends, so that the application's
// OnExit stops the background work while the windows still stand.

#include "ui/program_exit.h"
#include "ui/section/section_windows.h"

class ProgramQuit : public ProgramExit {
public:
    bool Quit(bool mayAsk) override;

    /// The section windows open now, which Quit asks.
    SectionWindows& Windows() { return windows_; }
    /// True once the program is on its way out.
    bool Ending() const { return ending_; }

private:
    SectionWindows windows_;
    bool ending_ = false;
};
