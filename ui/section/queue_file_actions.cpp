#include "ui/section/queue_file_actions.h"

#include <wx/datetime.h>
#include <wx/msgdlg.h>

#include "base/safe_file_writer.h"
#include "base/small_file_reader.h"
#include "base/translate.h"
#include "files/file_names.h"
#include "queue/queue_file.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/prompts.h"

namespace {
/// Between the parts of a title: an en dash.
const wxString TitleDash = wxString::FromUTF8(" \u2013 ");

/// The status after a load, naming the file and counting the entries left out.
wxString LoadedStatus(const std::string& path, int skippedEntries) {
    // TRANSLATORS: %s is the file's name.
    const wxString status = wxString::Format(_("Queue loaded from %s."), ToDisplay(BaseName(path)));
    if (skippedEntries < 1) return status;
    return status + " " +
           wxString::Format(wxPLURAL("%d entry names no field of this village and was skipped.",
                                     "%d entries name no field of this village and were skipped.",
                                     skippedEntries),
                            skippedEntries);
}

/// The time of day for today, with the date before it for an earlier day.
wxString SinceText(UnixSeconds since, UnixSeconds now) {
    const wxString clock = ToDisplay(LocalClockText(since));
    if (since >= LocalMomentAt(now, 0)) return clock;
    return wxDateTime(static_cast<time_t>(since)).FormatDate() + " " + clock;
}
}  // namespace

wxString LeftOutNote(const BuildQueue& model) {
    const int count = model.LeftOutFields();
    if (count < 1) return wxString();
    return wxString::Format(wxPLURAL("%d field with an unreadable number was left out.",
                                     "%d fields with unreadable numbers were left out.", count),
                            count);
}

wxString ActiveQueueLine(const std::optional<ActiveQueueNote>& note, UnixSeconds now) {
    if (!note) return _("Active: no queue was set active yet.");
    const wxString since = SinceText(note->since, now);
    if (note->file.empty())
        // TRANSLATORS: the village, then the time (with the date before it on an earlier day).
        return wxString::Format(_("Active: a queue not saved to a file, for %s, since %s"),
                                ToDisplay(note->village), since);
    // TRANSLATORS: the queue file's name, the village, then the time (with the date before
    // it on an earlier day).
    return wxString::Format(_("Active: %s for %s, since %s"), ToDisplay(note->file),
                            ToDisplay(note->village), since);
}

void QueueFileActions::ShowFileError(const wxString& what, const std::string& reason) {
    prompts_.ShowMessage(what + "\n\n" + ToDisplay(reason), QueueEditorCaption(),
                         wxICON_ERROR | wxOK, view_.PromptParent());
}

wxString QueueFileActions::TitleText() const {
    if (path_.empty()) return wxString();
    return ToDisplay(BaseName(path_)) + TitleDash + ToDisplay(villageName_) + TitleDash +
           _("Resources");
}

wxString QueueFileActions::WithLeftOutNote(const wxString& status) const {
    const wxString note = LeftOutNote(model_);
    return note.empty() ? status : status + " " + note;
}

bool QueueFileActions::Save() {
    // An empty queue has nothing to save; asking for a file would suggest otherwise.
    if (model_.Empty()) {
        view_.SetStatus(_("The queue is empty; nothing was saved."));
        return false;
    }
    const std::string path = AskQueueFileToSave(prompts_, view_.PromptParent());
    if (path.empty()) return false;  // cancelled: nothing to say
    const std::string before = path_;
    path_ = path;  // the title names the file as soon as the rows are in it
    if (!WriteQueueTo(path, _("The queue was not saved."))) {
        path_ = before;
        view_.FocusControl(QueueControl::SaveButton);
        return false;
    }
    // TRANSLATORS: %s is the file's name.
    view_.SetStatus(
        WithLeftOutNote(wxString::Format(_("Queue saved to %s."), ToDisplay(BaseName(path)))));
    return true;
}

bool QueueFileActions::AgreesToLetRowsGo(RowsLeaving leaving) {
    if (!model_.HasUnsavedRows()) return true;
    switch (AskAboutUnsavedRows(prompts_, leaving, view_.PromptParent())) {
        case UnsavedRowsChoice::Save:
            return Save();
        case UnsavedRowsChoice::Discard:
            return true;
        default:
            return false;
    }
}

void QueueFileActions::SetActive() {
    // An empty queue would leave nothing to build: the active queue stays as it is.
    if (model_.Empty()) {
        const wxString unchanged = _("The queue is empty; the active queue was not changed.");
        view_.SetStatus(unchanged);
        prompts_.ShowMessage(unchanged, QueueEditorCaption(), wxOK | wxCENTRE,
                             view_.PromptParent());
        view_.FocusControl(QueueControl::List);  // the empty list is what the box is about
        return;
    }
    if (!WriteQueueTo(ActiveQueuePath(), _("The queue was not set as active."))) {
        view_.FocusControl(QueueControl::SetActiveButton);
        return;
    }
    // The status line says it; a box would only have to be dismissed.
    view_.SetStatus(WithLeftOutNote(RememberActive()));
}

wxString QueueFileActions::RememberActive() {
    const ActiveQueueNote note{BaseName(path_), villageName_, WallClockNow()};
    view_.ShowActiveQueue(ActiveQueueLine(note, note.since));
    ProgramSettings settings = ProgramSettings::Load();
    settings.SetActiveQueue(note);
    std::string error;
    // TRANSLATORS: %s is the village's name.
    const wxString set =
        wxString::Format(_("Queue set as active for %s."), ToDisplay(villageName_));
    if (settings.Save(error)) return set;
    // TRANSLATORS: %s is the reason.
    return set + " " +
           wxString::Format(_("The program's settings file could not be written: %s"),
                            ToDisplay(error));
}

bool QueueFileActions::WriteQueueTo(const std::string& path, const wxString& failure) {
    std::string error;
    if (WriteFileAtomically(path, model_.FileText(), error)) {
        model_.MarkSaved();
        view_.NotifyUnsavedState();
        return true;
    }
    ShowFileError(failure, error);
    view_.SetStatus(failure);
    return false;
}

void QueueFileActions::Load() {
    if (!AgreesToLetRowsGo(RowsLeaving::ByLoading)) return;
    const std::string path = AskQueueFileToLoad(prompts_, view_.PromptParent());
    if (path.empty()) return;  // cancelled: nothing to say
    std::string text;
    if (!ReadQueueFile(path, text)) {
        view_.FocusControl(QueueControl::LoadButton);
        return;
    }
    path_ = path;
    ReplaceQueue(text);
}

bool QueueFileActions::ReadQueueFile(const std::string& path, std::string& text) {
    if (!IsExistingFile(path)) {
        prompts_.ShowMessage(_("The queue file could not be loaded: it does not exist.\n\n"
                               "Please choose an existing queue file."),
                             QueueEditorCaption(), wxOK | wxCENTRE, view_.PromptParent());
        return false;
    }
    std::string error;
    // Missing here means it went away since the check: said as a reason like the others.
    if (ReadSmallFile(path, MaxQueueFileBytes, text, error) != SmallFileReading::Read) {
        // TRANSLATORS: %s is the file.
        if (error.empty()) error = Fill(Tr("\"%s\" does not exist."), {path});
        // The current queue stays: an unreadable file is not an empty queue.
        ShowFileError(_("The queue file could not be read."), error);
        view_.SetStatus(_("The queue was not loaded."));
        return false;
    }
    return true;
}

void QueueFileActions::ReplaceQueue(const std::string& fileText) {
    const int skipped = model_.Load(fileText);
    view_.ShowReplacedRows();
    view_.SetStatus(LoadedStatus(path_, skipped));
    view_.NotifyUnsavedState();
}
