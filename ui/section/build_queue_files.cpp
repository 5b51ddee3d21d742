// Save Queue, Load Queue and Set Current Build Queue as Active.
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "game/constants.h"
#include "queue/file_io.h"
#include "queue/queue_file.h"
#include "ui/display_text.h"
#include "ui/prompts.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/selected_village.h"

namespace {
/// Asks for a queue file in the queue folder; empty when the user cancels.
std::string AskQueueFile(const wxString& message, int flags) {
    const wxString answer = GetPrompts().SelectFile(message, ToDisplay(QueueDirectoryName),
                                                    wxEmptyString, ".queue", "*.*", flags);
    return answer.empty() ? std::string() : std::string(answer.fn_str());
}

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
    GetPrompts().ShowMessage(what + "\n\n" + ToDisplay(reason), "Message", wxICON_ERROR | wxOK);
}
}  // namespace

void BuildQueuePanel::OnSaveQueueButton(wxCommandEvent&) {
    // An empty queue has nothing to save; asking for a file would suggest otherwise.
    if (queue_.empty()) {
        SetStatus("The queue is empty; nothing was saved.");
        return;
    }
    const std::string path = AskQueueFile("Save Queue", wxFD_SAVE);
    if (path.empty()) {
        SetStatus("Save cancelled.");
        return;
    }
    if (WriteQueueTo(path, "The queue was not saved.")) SetStatus("Queue saved successfully.");
}

void BuildQueuePanel::OnSetActiveButton(wxCommandEvent&) {
    // An empty queue empties the active file: nothing is left to build.
    if (!WriteQueueTo(ActiveQueuePath(), "The queue was not set as active.")) return;
    if (queue_.empty()) {
        SetStatus("Active Resource Queue cleared.");
        GetPrompts().ShowMessage("The active queue is now empty.", "Message", wxOK | wxCENTRE);
        return;
    }
    SetStatus("Active Resource Queue set.");
    GetPrompts().ShowMessage("Queue successfully set as active.", "Message", wxOK | wxCENTRE);
}

bool BuildQueuePanel::WriteQueueTo(const std::string& path, const wxString& failure) {
    const std::string text = QueueFileText(queue_, SelectedVillageOrEmpty(account_));
    std::string error;
    if (WriteFileAtomically(path, text, error)) return true;
    ShowFileError(failure, error);
    SetStatus(failure);
    return false;
}

void BuildQueuePanel::OnLoadQueueButton(wxCommandEvent&) {
    const std::string path = AskQueueFile("Open Queue", wxFD_OPEN);
    if (path.empty() || !wxFileExists(path)) {
        GetPrompts().ShowMessage("An error occured while trying to open the file.", "Message",
                                 wxOK | wxCENTRE);
        return;
    }
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        // The current queue stays: an unreadable file is not an empty queue.
        ShowFileError("The queue file could not be read.", error);
        SetStatus("The queue was not opened.");
        return;
    }
    const LoadedQueue loaded = ParseQueueFileText(text, SelectedVillageOrEmpty(account_));
    ReplaceQueue(loaded.rows);
    SetStatus(LoadedStatus(loaded.skippedEntries));
}

void BuildQueuePanel::ReplaceQueue(const std::vector<LoadedQueueRow>& rows) {
    queueList_->DeleteAllItems();
    queue_.clear();
    selectedRow_ = -1;
    rowCount_ = 0;
    plannedVillage_ = SelectedVillageOrEmpty(account_);
    for (const LoadedQueueRow& row : rows)
        AddQueueItem(row.numberText, row.levelText, row.typeText);
    ClearChoiceSelections();
}
