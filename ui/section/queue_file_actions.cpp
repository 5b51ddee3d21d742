#include "ui/section/queue_file_actions.h"

#include <wx/msgdlg.h>

#include "files/file_names.h"
#include "queue/file_io.h"
#include "ui/display_text.h"
#include "ui/prompts.h"
#include "ui/section/section_ids.h"

namespace {
/// The status after a load, counting the entries that were left out.
wxString LoadedStatus(int skippedEntries) {
    wxString status = "Queue opened successfully.";
    if (skippedEntries == 1)
        status += " 1 entry names no field of this village and was skipped.";
    else if (skippedEntries > 1)
        status += wxString::Format(" %d entries name no field of this village and were skipped.",
                                   skippedEntries);
    return status;
}
}  // namespace

wxString LeftOutNote(const BuildQueue& model) {
    const int count = model.LeftOutFields();
    if (count == 1) return "1 field with an unreadable id was left out.";
    if (count > 1) return wxString::Format("%d fields with unreadable ids were left out.", count);
    return wxString();
}

void QueueFileActions::ShowFileError(const wxString& what, const std::string& reason) {
    prompts_.ShowMessage(what + "\n\n" + ToDisplay(reason), QueueEditorCaption,
                         wxICON_ERROR | wxOK);
}

wxString QueueFileActions::WithLeftOutNote(const wxString& status) const {
    const wxString note = LeftOutNote(model_);
    return note.empty() ? status : status + " " + note;
}

bool QueueFileActions::Save() {
    // An empty queue has nothing to save; asking for a file would suggest otherwise.
    if (model_.Empty()) {
        view_.SetStatus("The queue is empty; nothing was saved.");
        return false;
    }
    const std::string path = AskQueueFileToSave(prompts_);
    if (path.empty()) return false;  // cancelled: nothing to say
    if (!WriteQueueTo(path, "The queue was not saved.")) {
        view_.FocusControl(ID_SAVE_QUEUE_BUTTON);
        return false;
    }
    view_.SetStatus(WithLeftOutNote("Queue saved successfully."));
    return true;
}

bool QueueFileActions::AgreesToLetRowsGo(RowsLeaving leaving) {
    if (!model_.HasUnsavedRows()) return true;
    switch (AskAboutUnsavedRows(prompts_, leaving)) {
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
        const wxString unchanged = "The queue is empty; the active queue was not changed.";
        view_.SetStatus(unchanged);
        prompts_.ShowMessage(unchanged, QueueEditorCaption, wxOK | wxCENTRE);
        view_.FocusControl(ID_QUEUE_LIST);  // the empty list is what the box is about
        return;
    }
    if (!WriteQueueTo(ActiveQueuePath(), "The queue was not set as active.")) {
        view_.FocusControl(ID_SET_ACTIVE_BUTTON);
        return;
    }
    // The status line says it; a box would only have to be dismissed.
    view_.SetStatus(WithLeftOutNote("Queue set as active."));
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
    const std::string path = AskQueueFileToOpen(prompts_);
    if (path.empty()) return;  // cancelled: nothing to say
    std::string text;
    if (!ReadQueueFile(path, text)) {
        view_.FocusControl(ID_LOAD_QUEUE_BUTTON);
        return;
    }
    ReplaceQueue(text);
}

bool QueueFileActions::ReadQueueFile(const std::string& path, std::string& text) {
    if (!IsExistingFile(path)) {
        prompts_.ShowMessage(
            "The queue file could not be opened: it does not exist.\n\n"
            "Please choose an existing queue file.",
            QueueEditorCaption, wxOK | wxCENTRE);
        return false;
    }
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        // The current queue stays: an unreadable file is not an empty queue.
        ShowFileError("The queue file could not be read.", error);
        view_.SetStatus("The queue was not opened.");
        return false;
    }
    return true;
}

void QueueFileActions::ReplaceQueue(const std::string& fileText) {
    const int skipped = model_.Load(fileText);
    view_.ShowReplacedRows();
    view_.SetStatus(LoadedStatus(skipped));
    view_.NotifyUnsavedState();
}
