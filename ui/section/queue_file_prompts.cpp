#include "ui/section/queue_file_prompts.h"

#include <sys/stat.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "game/constants.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/prompts.h"

wxString QueueEditorCaption() { return _("Quorvel Bot - Build Queue"); }

wxString QueueFileWildcard() {
    // Only the descriptions are the player's: the patterns after them pick the files.
    // TRANSLATORS: the pattern in parentheses stays as it is.
    return _("Queue files (*.queue)") + "|*.queue|" +
           // TRANSLATORS: the pattern in parentheses stays as it is.
           _("All files (*)") + "|*";
}

namespace {
const std::string QueueExtension = ".queue";

/// Asks for a file in the queue folder; empty when the user cancels.
std::string AskQueueFile(Prompts& prompts, const wxString& message, int flags, wxWindow* parent) {
    const wxString answer =
        prompts.SelectFile(message, ToDisplay(QueueDirectoryName), wxEmptyString,
                           ToDisplay(QueueExtension), QueueFileWildcard(), flags, parent);
    return answer.empty() ? std::string() : std::string(answer.fn_str());
}

/// path with ".queue" added when its file name has no extension.
std::string WithQueueExtension(const std::string& path) {
    const std::string name = BaseName(path);
    const size_t dot = name.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && dot + 1 < name.size();
    return hasExtension ? path : path + QueueExtension;
}

/// True only when the user clicks Replace; every other way out keeps the file.
bool AgreesToReplace(Prompts& prompts, const std::string& path, wxWindow* parent) {
    // TRANSLATORS: %s is the file's name.
    const wxString question =
        wxString::Format(_("A file named \"%s\" already exists. Do you want to replace it?"),
                         ToDisplay(BaseName(path)));
    return prompts.Ask({question, QueueEditorCaption(), _("&Replace"), wxString(), parent}) ==
           Answer::Affirmative;
}
}  // namespace

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsExistingFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string AskQueueFileToLoad(Prompts& prompts, wxWindow* parent) {
    return AskQueueFile(prompts, _("Load Queue"), wxFD_OPEN, parent);
}

UnsavedRowsChoice AskAboutUnsavedRows(Prompts& prompts, RowsLeaving leaving, wxWindow* parent) {
    const bool loading = leaving == RowsLeaving::ByLoading;
    const wxString question = loading ? _("Save changes to the build queue before loading?")
                                      : _("Save changes to the build queue before closing?");
    const wxString discard = loading ? _("Load &without saving") : _("Close &without saving");
    switch (prompts.Ask({question, QueueEditorCaption(), _("&Save"), discard, parent})) {
        case Answer::Affirmative:
            return UnsavedRowsChoice::Save;
        case Answer::Alternative:
            return UnsavedRowsChoice::Discard;
        default:
            return UnsavedRowsChoice::Keep;
    }
}

std::string AskQueueFileToSave(Prompts& prompts, wxWindow* parent) {
    const std::string answer = AskQueueFile(prompts, _("Save Queue"), wxFD_SAVE, parent);
    if (answer.empty()) return answer;
    const std::string path = WithQueueExtension(answer);
    if (IsExistingFile(path) && !AgreesToReplace(prompts, path, parent)) return std::string();
    return path;
}
