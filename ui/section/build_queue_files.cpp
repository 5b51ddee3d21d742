// Save Queue, Load Queue and Set Current Build Queue as Active.
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "game/constants.h"
#include "queue/file_io.h"
#include "ui/display_text.h"
#include "ui/prompts.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/queue_file_prompts.h"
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

void ShowFileError(const wxString& what, const std::string& reason) {
    GetPrompts().ShowMessage(what + "\n\n" + ToDisplay(reason), QueueEditorCaption,
                             wxICON_ERROR | wxOK);
}
}  // namespace

wxString BuildQueuePanel::LeftOutNote() const {
    const int count = model_.LeftOutFields();
    if (count == 1) return "1 field with an unreadable id was left out.";
    if (count > 1) return wxString::Format("%d fields with unreadable ids were left out.", count);
    return wxString();
}

wxString BuildQueuePanel::WithLeftOutNote(const wxString& status) const {
    const wxString note = LeftOutNote();
    return note.empty() ? status : status + " " + note;
}

void BuildQueuePanel::OnSaveQueueButton(wxCommandEvent&) { SaveQueue(); }

bool BuildQueuePanel::SaveQueue() {
    // An empty queue has nothing to save; asking for a file would suggest otherwise.
    if (model_.Empty()) {
        SetStatus("The queue is empty; nothing was saved.");
        return false;
    }
    const std::string path = AskQueueFileToSave();
    if (path.empty()) return false;  // cancelled: nothing to say
    if (!WriteQueueTo(path, "The queue was not saved.")) {
        FindWindow(ID_SAVE_QUEUE_BUTTON)->SetFocus();
        return false;
    }
    SetStatus(WithLeftOutNote("Queue saved successfully."));
    return true;
}

bool BuildQueuePanel::AgreesToLetRowsGo(RowsLeaving leaving) {
    if (!model_.HasUnsavedRows()) return true;
    switch (AskAboutUnsavedRows(leaving)) {
        case UnsavedRowsChoice::Save:
            return SaveQueue();
        case UnsavedRowsChoice::Discard:
            return true;
        default:
            return false;
    }
}

void BuildQueuePanel::OnSetActiveButton(wxCommandEvent&) {
    // An empty queue would leave nothing to build: the active queue stays as it is.
    if (model_.Empty()) {
        const wxString unchanged = "The queue is empty; the active queue was not changed.";
        SetStatus(unchanged);
        GetPrompts().ShowMessage(unchanged, QueueEditorCaption, wxOK | wxCENTRE);
        queueList_->SetFocus();  // the empty list is what the box is about
        return;
    }
    if (!WriteQueueTo(ActiveQueuePath(), "The queue was not set as active.")) {
        FindWindow(ID_SET_ACTIVE_BUTTON)->SetFocus();
        return;
    }
    // The status line says it; a box would only have to be dismissed.
    SetStatus(WithLeftOutNote("Queue set as active."));
}

bool BuildQueuePanel::WriteQueueTo(const std::string& path, const wxString& failure) {
    std::string error;
    if (WriteFileAtomically(path, model_.FileText(), error)) {
        model_.MarkSaved();
        NotifyUnsavedState();
        return true;
    }
    ShowFileError(failure, error);
    SetStatus(failure);
    return false;
}

void BuildQueuePanel::OnLoadQueueButton(wxCommandEvent&) {
    if (!AgreesToLetRowsGo(RowsLeaving::ByLoading)) return;
    const std::string path = AskQueueFileToOpen();
    if (path.empty()) return;  // cancelled: nothing to say
    if (!IsExistingFile(path)) {
        GetPrompts().ShowMessage(
            "The queue file could not be opened: it does not exist.\n\n"
            "Please choose an existing queue file.",
            QueueEditorCaption, wxOK | wxCENTRE);
        FindWindow(ID_LOAD_QUEUE_BUTTON)->SetFocus();
        return;
    }
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        // The current queue stays: an unreadable file is not an empty queue.
        ShowFileError("The queue file could not be read.", error);
        SetStatus("The queue was not opened.");
        FindWindow(ID_LOAD_QUEUE_BUTTON)->SetFocus();
        return;
    }
    ReplaceQueue(text);
}

void BuildQueuePanel::ReplaceQueue(const std::string& fileText) {
    const int skipped = model_.Load(fileText);
    selectedRow_ = -1;
    ShowRows();
    ClearChoiceSelections();
    SetStatus(LoadedStatus(skipped));
    NotifyUnsavedState();
}
