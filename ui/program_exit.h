#pragma once
// How a window ends the program. The application implements it, so that the
// windows need not know the application.

class ProgramExit {
public:
    virtual ~ProgramExit() = default;
    /// Ends the program once every open section window agrees (each asks about
    /// its unsaved rows), through the toolkit, so that the application's own
    /// end runs. With mayAsk false (the desktop session is ending and cannot
    /// wait) nothing is asked. False when the user kept a window open.
    virtual bool Quit(bool mayAsk) = 0;
};
