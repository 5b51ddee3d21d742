#pragma once
// What a page of the main window asks of the content that shows it: the
// session model, what the program's windows share, and moving between the pages.

class KeyringNote;
class SessionModel;
struct UiContext;
class WatchKeeper;
class wxFrame;
class wxWindow;

class PageHost {
public:
    virtual ~PageHost() = default;
    /// The window the pages' controls live in and their operations belong to.
    virtual wxWindow* Window() = 0;
    /// The main window, hidden while a section window is open.
    virtual wxFrame* Frame() = 0;
    virtual SessionModel& Model() = 0;
    /// The prompts, the progress displays, the operations, the keyring and the program's end.
    virtual UiContext& Context() = 0;
    /// The account's watch: the player's reads wait for its rounds.
    virtual WatchKeeper& Watch() = 0;
    /// Shows the page (after an operation hid it), building it the first time.
    virtual void ShowPage(int page) = 0;
    virtual void HidePage(int page) = 0;
    /// Leaves the current page for the next one, remembering it for Back.
    virtual void MoveForward(int page) = 0;
    /// Returns to the page before, if there is one.
    virtual void MoveBack() = 0;
    /// Ends the game session (the watch first) and returns to the login page;
    /// with announce, first tells the user that the server ended the session.
    virtual void EndSession(bool announce) = 0;
    /// Lays the shown page out again and grows the window where it needs more room.
    virtual void FitToPage() = 0;
    /// The note on the page a login leads to, where the keyring tells what it
    /// does after the login.
    virtual KeyringNote& AfterLoginNote() = 0;
};
