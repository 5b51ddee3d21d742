/*
 * Turns the program's arguments into one CommandLine and builds the texts for help and version.
 * The toolkit's parser checks the words against OptionTable while its messages are held back, and
 * ParseCommandLine then tests the outcomes in a fixed order: help, bad options, version, folder
 * choice. The first that settles the matter returns at once. The folder's name is then read a
 * second time from argv itself, because the parser's own copy has been through a character set
 * conversion.
 */
#include "app/command_line.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

#include <memory>

#include "ui/gettext.h"

namespace {

// The wxCMD_LINE_NONE row ends the table, so new options go above it. No row allows a plain
// parameter, so a stray word makes Parse fail.
const wxCmdLineEntryDesc OptionTable[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "show this help and exit", wxCMD_LINE_VAL_NONE,
     wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "version", "show the version and exit", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, nullptr, "dir", "working folder", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_SWITCH, nullptr, "desktop", "work in the per-user folder", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
};

/// Keeps what the parser would print, so the caller decides where it goes.
class CollectedOutput : public wxMessageOutput {
public:
    std::string text;

protected:
    void Output(const wxString& piece) override { text += piece.utf8_string(); }
};

/// Installs a collector as the parser's output for as long as it lives.
class OutputCapture {
public:
    // The destructor puts the old output back before the members go, so the toolkit is never left
    // pointing at a dead collector.
    OutputCapture() : previous_(wxMessageOutput::Set(&collected_)) {}
    ~OutputCapture() { wxMessageOutput::Set(previous_); }
    std::string Text() const { return collected_.text; }

private:
    CollectedOutput collected_;
    wxMessageOutput* previous_;
};

/// The value of --dir exactly as the shell passed it: folder names are bytes and
/// need not be valid in the user's character set.
std::string RawFolderArgument(int argc, char** argv) {
    const std::string option = "--dir";
    std::string value;
    // The last --dir wins: "--dir a --dir=b" gives "b". The word after a bare --dir is consumed
    // with it, so it is not looked at as an option itself.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") break;
        if (word == option && i + 1 < argc)
            value = argv[++i];
        else if (word.rfind(option + "=", 0) == 0)
            value = word.substr(option.size() + 1);
    }
    return value;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine result;
    wxCmdLineParser parser(OptionTable, argc, argv);
    parser.SetSwitchChars("-");
    int status = 0;
    std::string complaint;
    {
        // The block ends the capture right after parsing. Parse gives 0 for good options, -1 for
        // help and a positive number for an error; false keeps the parser's own usage text out of
        // the complaint.
        OutputCapture capture;
        status = parser.Parse(false);
        complaint = Trimmed(capture.Text());
    }
    if (status == -1) {
        result.action = CommandLine::Action::ShowHelp;
        return result;
    }
    if (status != 0) {
        result.action = CommandLine::Action::Refuse;
        result.problem = complaint.empty() ? _("unusable options").utf8_string() : complaint;
        return result;
    }
    // Tested before the folder options, so --version together with both of them still shows the
    // version.
    if (parser.Found("version")) {
        result.action = CommandLine::Action::ShowVersion;
        return result;
    }
    const bool hasFolder = parser.Found("dir");
    result.desktop = parser.Found("desktop");
    if (hasFolder && result.desktop) {
        result.action = CommandLine::Action::Refuse;
        result.problem = _("--dir and --desktop cannot be used together").utf8_string();
        return result;
    }
    if (hasFolder) {
        result.folder = RawFolderArgument(argc, argv);
        // "--dir=" ends up here. An empty folder in the result means the current one, so without
        // this test the slip would go unnoticed.
        if (result.folder.empty()) {
            result.action = CommandLine::Action::Refuse;
            result.problem = _("the folder name after --dir is empty").utf8_string();
        }
    }
    return result;
}

std::string UsageText() {
    const wxString heading =
        _("Usage: quorvel-bot [OPTION]...\n"
          "Desktop assistant for the browser strategy game: villages, resources and build "
          "queues.\n");
    const wxString options =
        // TRANSLATORS: the options and file names stay as they are; keep the columns lined up.
        _("  --dir DIR    work in the folder DIR, which holds config.ini, Logs/ and Queues/\n"
          "               (default: the current folder)\n"
          "  --desktop    work in the per-user folder $XDG_DATA_HOME/quorvel-bot\n"
          "               (default ~/.local/share/quorvel-bot), created when missing\n"
          "  -h, --help   show this help and exit\n"
          "  --version    show the version and exit\n");
    return (heading + "\n" + options).utf8_string();
}

// The std::string has to stand first: it is what makes each + join text.
std::string VersionText() { return std::string("quorvel-bot ") + QUORVEL_VERSION + "\n"; }
