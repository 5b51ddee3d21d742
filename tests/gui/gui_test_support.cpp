#include "gui/gui_test_support.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/fake_keyring.h"
#include "session/flows.h"
#include "session/session_model.h"

int RecordingPrompts::ShowMessage(const wxString& message, const wxString& caption, long style,
                                  wxWindow* parent) {
    // Recorded before the hook runs, so a hook that looks at `messages` finds the current box as
    // the last one.
    messages.push_back({message, caption, style, parent});
    if (onMessage) onMessage(messages.back());
    return wxOK;
}

Answer RecordingPrompts::Ask(const Question& question) {
    questions.push_back(question);
    if (onQuestion) onQuestion(question);
    // Real dialogs bypass the script: `answers` keeps its entries while this flag is set.
    if (realQuestions) return DialogPrompts().Ask(question);
    if (answers.empty()) return Answer::Cancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

wxString RecordingPrompts::SelectFile(const wxString& message, const wxString& defaultDir,
                                      const wxString&, const wxString& extension,
                                      const wxString& wildcard, int flags, wxWindow* parent) {
    files.push_back({message, defaultDir, extension, wildcard, flags, parent});
    // An empty string is also what wx's own file selector returns on cancel.
    if (fileAnswers.empty()) return wxString();
    wxString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

namespace {
/// Plays the user pressing Cancel once `cancelWhen` holds: the condition is
/// asked whenever the GUI thread is free, as a user would look and click.
class RecordingProgress : public Progress {
public:
    RecordingProgress(RecordedProgress& record, const std::function<bool()>& cancelWhen)
        : record_(record), cancelWhen_(cancelWhen) {
        look_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!cancelled_ || !WasCancelled()) return;
            // Stopped before the callback, so events pumped inside it cannot fire it a second
            // time, and a new OnCancel made there keeps its restarted timer.
            look_.Stop();
            cancelled_();
        });
    }
    ~RecordingProgress() override { record_.closed = true; }
    bool WasCancelled() const override { return cancelWhen_ && cancelWhen_(); }
    void OnCancel(std::function<void()> cancelled) override {
        cancelled_ = std::move(cancelled);
        if (cancelled_)
            look_.Start(10);
        else
            look_.Stop();
    }
    void Update(int value, const wxString& message) override {
        record_.values.push_back(value);
        // An empty message means the text stays. After a first message "Connecting", Update(10,
        // "") records 10 together with "Connecting".
        if (!message.empty()) current_ = message;
        record_.messages.push_back(current_.empty() ? message : current_);
    }
    void SetFirstMessage(const wxString& message) { current_ = message; }

private:
    RecordedProgress& record_;
    // A reference to the factory's function, so a test may set or change `cancelWhen` while the
    // display is open. The factory has to outlive the display.
    const std::function<bool()>& cancelWhen_;
    wxString current_;
    std::function<void()> cancelled_;
    wxTimer look_;
};
}  // namespace

std::unique_ptr<Progress> RecordingProgressFactory::Open(const wxString& title,
                                                         const wxString& message, wxWindow*) {
    // The record starts with value 0 and the first message, so expected value lists begin with 0.
    // A deque keeps references to its elements valid on push_back, which lets earlier displays go
    // on writing to their records.
    opened.push_back(RecordedProgress{title, {0}, {message}, false});
    auto progress = std::make_unique<RecordingProgress>(opened.back(), cancelWhen);
    progress->SetFirstMessage(message);
    return progress;
}

// The members do not exist yet when their references are passed on. That works because `context_`
// is declared last and so receives them, and calls quit_.Windows(), after they are constructed.
TestUi::TestUi() : TestUi(dialogs_, dialogProgress_, NoKeyring()) {}

TestUi::TestUi(Prompts& prompts) : TestUi(prompts, dialogProgress_, NoKeyring()) {}

TestUi::TestUi(Prompts& prompts, ProgressFactory& progress)
    : TestUi(prompts, progress, NoKeyring()) {}

TestUi::TestUi(Prompts& prompts, ProgressFactory& progress, PasswordKeyring& keyring)
    : context_(prompts, progress, keyring, quit_.Windows(), quit_) {}

// An action that never quits the loop gives false after kEventLimitMs instead of hanging the test
// run.
bool EndsTheMainLoop(const std::function<void()>& action) {
    bool outOfTime = false;
    wxTimer limit;
    limit.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        outOfTime = true;
        wxTheApp->ExitMainLoop();
    });
    limit.StartOnce(kEventLimitMs);
    // Queued now, run once the loop handles its pending events, so the action can end a loop that
    // is already running.
    wxTheApp->CallAfter([&action] { action(); });
    wxTheApp->MainLoop();
    limit.Stop();
    return !outOfTime;
}

TestLog& TestLog::Instance() {
    static TestLog* log = new TestLog;  // owned by wx's log machinery while active
    return *log;
}

void TestLog::DoLogTextAtLevel(wxLogLevel level, const wxString& message) {
    // In wx a smaller level is more severe: fatal errors, errors and warnings are kept, while
    // plain messages, info and debug output are dropped.
    if (level <= wxLOG_Warning) errors.push_back(message);
}

ScopedWorkingDirectory::ScopedWorkingDirectory() {
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-gui-XXXXXX").string();
    // mkdtemp replaces the six X's in place, hence the writable string. On failure `path_` stays
    // empty and the working directory is unchanged, so the destructor has nothing to remove.
    char* made = mkdtemp(pattern.data());
    if (!made) {
        ADD_FAILURE() << "cannot make a temporary directory";
        return;
    }
    path_ = made;
    std::filesystem::current_path(path_);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    // Leaves the directory before removing it. The error code overload keeps a failed removal from
    // throwing out of the destructor.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string FullConfigPath() { return (std::filesystem::current_path() / "config.ini").string(); }

void WriteTextFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Writes into the current directory and replaces a config.ini there, so call it inside a
// ScopedWorkingDirectory. The password holds a space and an ampersand, which a form body must
// encode.
void PrepareAutoLoginFolder(int port) {
    std::filesystem::create_directory("Logs");
    std::filesystem::create_directory("Queues");
    WriteTextFile("config.ini",
                  "Username:alice;\nPassword:s3cret pass&word;\n"
                  "Autologin:true;\nServer:127.0.0.1:" +
                      std::to_string(port) + ";\n");
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void PumpEvents() {
    // Handlers may queue further events, so one pass is not enough. Five rounds cover short
    // chains; anything that takes time or depends on another thread needs WaitUntil.
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
    }
}

bool WaitUntil(const std::function<bool()>& condition, int limitMs) {
    const wxLongLong end = wxGetLocalTimeMillis() + limitMs;
    while (!condition()) {
        // The condition gets a last look after the limit. A handler that blocks is not
        // interrupted, since the time is checked between rounds.
        if (wxGetLocalTimeMillis() > end) return condition();
        PumpEvents();
        wxMilliSleep(5);
    }
    return true;
}

// Deleting a window takes it, and any top-level children, off wx's list. The loop therefore starts
// from the first entry again each time instead of stepping through a changing list.
void DestroyAllTopLevelWindows() {
    while (!wxTopLevelWindows.empty()) delete wxTopLevelWindows.GetFirst()->GetData();
    PumpEvents();  // lets deferred destruction finish
}

namespace {
Village VillageNamed(const std::string& name, const std::string& population,
                     const std::string& coordinates, bool capital) {
    Village village;
    village.name = name;
    village.population = population;
    village.coordinates = coordinates;
    village.isCapital = capital;
    return village;
}

ResourceField Field(const std::string& type, int id, int level, int production) {
    ResourceField field;
    field.type = type;
    field.fieldQuery = "id=" + std::to_string(id);
    field.level = std::to_string(level);
    field.production = std::to_string(production);
    field.upgradeCost = "Wood: 100|Clay: 80|Iron: 60|Wheat: 40";
    field.upgradeTime = "0:10:00";
    return field;
}
}  // namespace

Account SampleAccount() {
    Account account;
    account.playerId = "42";
    account.userName = "ada";
    account.rank = "117";
    account.tribe = "Romans";
    account.allianceName = "Wolves";
    account.allianceId = "17";
    account.villageCount = "3";
    // The sum of the three villages below: 85 + 240 + 95.
    account.population = "420";

    Village first = VillageNamed("Hillfort", "85", "(12|-7)", false);
    first.cropProduction = "228";
    first.stocks = {{"Wood", "90", "750", "800"},
                    {"Clay", "60", "420", "800"},
                    {"Iron", "30", "310", "800"},
                    {"Wheat", "-45", "600", "800"}};
    const char* types[] = {"Woodcutter", "Clay Pit", "Iron Mine", "Wheat Field"};
    // Types repeat every four ids and levels run from 0 to 5. Field 1 is a Woodcutter at level 1
    // with production 6; field 18 is a Clay Pit at level 0 (126 % 6) with production 23.
    for (int id = 1; id <= 18; ++id)
        first.fields.push_back(Field(types[(id - 1) % 4], id, (id * 7) % 6, 5 + id));
    // Stores a copy, so stocks and fields have to be filled in before this line.
    account.villages.push_back(first);
    account.villages.push_back(VillageNamed("Dörfchen", "240", "(3|4)", true));
    account.villages.push_back(VillageNamed("Lakeside", "95", "(-20|15)", false));
    account.selectedVillage = 0;
    return account;
}

void KeepRunningWhenTheSessionBusCloses() {
    // The reference is kept for the rest of the program, so that this
    // connection, not a new one that would end the process, is the shared one.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr))
        g_dbus_connection_set_exit_on_close(bus, FALSE);
}

void LogIn(SessionModel& model, const Account& account, const std::string& cookie) {
    LoginResult result{cookie, account};
    model.LoggedIn(result);
}
