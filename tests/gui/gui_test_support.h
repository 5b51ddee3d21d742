#pragma once
// Helpers shared by the GUI tests: scripted prompts, recorded progress, the
// windows' context, a temporary working directory and sample accounts.

#include <wx/log.h>
#include <wx/string.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/program_quit.h"
#include "game/records.h"
#include "support/event_limit.h"
#include "ui/progress.h"
#include "ui/prompts.h"
#include "ui/ui_context.h"

class PasswordKeyring;
class SessionModel;
class wxWindow;

/// One message box the program showed.
struct ShownMessage {
    wxString message;
    wxString caption;
    long style = 0;
    wxWindow* parent = nullptr;
};

/// One file selector the program opened.
struct AskedFile {
    wxString message;
    wxString defaultDir;
    wxString extension;
    wxString wildcard;
    int flags = 0;
    wxWindow* parent = nullptr;
};

/// Answers prompts from a script and keeps what was shown.
class RecordingPrompts : public Prompts {
public:
    int ShowMessage(const wxString& message, const wxString& caption, long style,
                    wxWindow* parent) override;
    Answer Ask(const Question& question) override;
    wxString SelectFile(const wxString& message, const wxString& defaultDir,
                        const wxString& defaultFile, const wxString& extension,
                        const wxString& wildcard, int flags, wxWindow* parent) override;

    std::vector<ShownMessage> messages;
    std::vector<AskedFile> files;
    /// Answers of the next file selectors; "" (cancel) when empty.
    std::deque<wxString> fileAnswers;
    /// Runs inside ShowMessage, e.g. to look at the windows while a box is up.
    std::function<void(const ShownMessage&)> onMessage;

    std::vector<Question> questions;
    /// Answers of the next questions; Cancel when empty.
    std::deque<Answer> answers;
    /// Runs inside Ask, before the answer is given.
    std::function<void(const Question&)> onQuestion;
    /// Questions go to the real dialogs (for tests that press real keys).
    bool realQuestions = false;
};

/// One progress display the program opened, with every update.
struct RecordedProgress {
    wxString title;
    std::vector<int> values;
    std::vector<wxString> messages;  ///< the text after each update
    bool closed = false;
};

/// Records progress displays instead of showing dialogs.
class RecordingProgressFactory : public ProgressFactory {
public:
    std::unique_ptr<Progress> Open(const wxString& title, const wxString& message,
                                   wxWindow* parent) override;

    std::deque<RecordedProgress> opened;
    /// Asked while a display is open: true plays the user pressing Cancel.
    std::function<bool()> cancelWhen;
};

/// What the windows of a test share: the test's prompts and progress (the real
/// dialogs where it gives none), its keyring (an unusable one unless given) and
/// the program's own quit, which ends a main loop the test runs.
class TestUi {
public:
    TestUi();
    explicit TestUi(Prompts& prompts);
    TestUi(Prompts& prompts, ProgressFactory& progress);
    TestUi(Prompts& prompts, ProgressFactory& progress, PasswordKeyring& keyring);

    UiContext& Context() { return context_; }
    ProgramQuit& Quit() { return quit_; }

private:
    DialogPrompts dialogs_;
    DialogProgressFactory dialogProgress_;
    ProgramQuit quit_;
    UiContext context_;
};

/// Runs the toolkit's main loop as the program does, with `action` as its first
/// event; true when the program's quit ended the loop within the event limit.
bool EndsTheMainLoop(const std::function<void()>& action);

/// Keeps the toolkit's log messages instead of showing them.
class TestLog : public wxLog {
public:
    static TestLog& Instance();
    std::vector<wxString> errors;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override;
};

/// Makes a fresh temporary directory the working directory while alive.
class ScopedWorkingDirectory {
public:
    ScopedWorkingDirectory();
    ~ScopedWorkingDirectory();
    const std::string& Path() const { return path_; }

private:
    std::string previous_;
    std::string path_;
};

/// config.ini's full path in the current working directory, as messages name it.
std::string FullConfigPath();
/// Writes a file (relative to the working directory).
void WriteTextFile(const std::string& path, const std::string& content);
/// The whole file, or "" when it cannot be read.
std::string ReadTextFile(const std::string& path);
/// Logs/, Queues/ and a config.ini that logs alice in to the local world on `port` at start.
void PrepareAutoLoginFolder(int port);

/// Keeps the program running when the test's own session bus goes away: the
/// notification library shares the process's bus connection, which otherwise
/// ends the process when it closes. Call after starting the bus.
void KeepRunningWhenTheSessionBusCloses();

/// Processes pending events and idle handlers.
void PumpEvents();
/// Pumps events until the condition holds or the limit passes; the condition's last value.
bool WaitUntil(const std::function<bool()>& condition, int limitMs = kEventLimitMs);
/// Deletes every top-level window still open, so tests do not see each other's.
void DestroyAllTopLevelWindows();

/// An account with three villages, the second the capital; the first has four
/// stocks and eighteen fields read.
Account SampleAccount();
/// The model logged in to the account with the cookie, as a login brings it.
void LogIn(SessionModel& model, const Account& account, const std::string& cookie = "sid=test");
