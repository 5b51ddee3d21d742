// The program's entry: sets up the player's language, answers the command line
// without a display, moves into the working folder, then starts the toolkit.
#include <glib.h>
#include <wx/app.h>
#include <wx/log.h>

#include <clocale>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/program_translations.h"
#include "app/quorvel_bot_app.h"
#include "app/working_folder.h"
#include "base/safe_file_writer.h"

wxIMPLEMENT_APP_NO_MAIN(QuorvelBotApp);

namespace {

/// The application as the entry starts it: while the toolkit connects to the display,
/// its complaints go to stderr, since no window can show them yet.
class StartingApp : public QuorvelBotApp {
public:
    bool Initialize(int& argc, wxChar** argv) override {
        wxLogStderr startupLog;
        wxLog* previous = wxLog::SetActiveTarget(&startupLog);
        const bool started = QuorvelBotApp::Initialize(argc, argv);
        wxLog::SetActiveTarget(previous);
        return started;
    }
};

/// The reverse-DNS id of the desktop entry, its icon and the metainfo.
const char* const ApplicationId = "org.quorvelbot.QuorvelBot";
/// The name the toolkit shows (e.g. "Quorvel Bot Error") and gives every window as
/// its class, which the desktop entry's StartupWMClass repeats.
const char* const WindowClass = "Quorvel Bot";

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit makes a write fail instead of ending the program in the
    // middle of a queue save or a log line.
    IgnoreFileSizeSignal();
    // Folder names on the command line are in the user's character set; the system's
    // own texts (error texts, the toolkit's buttons) follow the desktop's language.
    // Numbers stay as the C library writes them for files and requests.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    // The application object comes first: the toolkit finds the installed catalogs
    // through it, and --help is answered in the player's language.
    auto app = std::make_unique<StartingApp>();
    app->SetAppName("quorvel-bot");
    app->SetAppDisplayName(WindowClass);
    wxApp::SetInstance(app.get());
    InstallTranslations(ProgramCatalogFolders());
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::ShowHelp:
            std::cout << UsageText();
            return 0;
        case CommandLine::Action::ShowVersion:
            std::cout << VersionText();
            return 0;
        case CommandLine::Action::Refuse:
            std::cerr << "quorvel-bot: " << line.problem << "\n\n" << UsageText();
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    const std::string problem = EnterWorkingFolder(line);
    if (!problem.empty()) {
        std::cerr << "quorvel-bot: " << problem << "\n";
        return 1;
    }
    // The program name becomes the windows' instance name and, on Wayland, their
    // application id: the desktop shell finds the launcher by it.
    g_set_prgname(ApplicationId);
    app.release();  // owned by the toolkit from here on
    // The options are all read: the toolkit gets the program name alone.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    const int status = wxEntry(toolkitArgc, toolkitArgv);
    return status < 0 ? 1 : status;  // negative: the toolkit could not start
}
