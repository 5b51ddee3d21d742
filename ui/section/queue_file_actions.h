#pragma once
// Save Queue, Load Queue and Set Current Build Queue as Active.

#include <wx/string.h>

#include <string>

#include "queue/build_queue.h"
#include "ui/section/queue_file_prompts.h"

class Prompts;

/// What the file actions change on the page that shows the queue.
class QueueFileView {
public:
    virtual ~QueueFileView() = default;
    /// Puts text on the page's status line.
    virtual void SetStatus(const wxString& text) = 0;
    /// Tells the window whether rows are unsaved now.
    virtual void NotifyUnsavedState() = 0;
    /// Shows the rows of a queue that replaced the old one, with nothing selected.
    virtual void ShowReplacedRows() = 0;
    /// Moves the focus to the page's control with this id.
    virtual void FocusControl(int id) = 0;
};

/// "N fields with unreadable ids were left out." or empty when none was.
wxString LeftOutNote(const BuildQueue& model);

/// The page's file buttons: asks through the prompts, reads and writes the
/// queue's model, and reports on the page's status line.
class QueueFileActions {
public:
    QueueFileActions(BuildQueue& model, QueueFileView& view, Prompts& prompts)
        : model_(model), view_(view), prompts_(prompts) {}

    /// Runs Save Queue (file selector, replace question); true once the rows are written.
    bool Save();
    /// Asks for a queue file and shows its rows once the current ones may go.
    void Load();
    /// Writes the queue to the active queue file.
    void SetActive();
    /// True when the rows may go (by closing or loading): none are unsaved,
    /// the user let them go, or they were saved first. False leaves all as it was.
    bool AgreesToLetRowsGo(RowsLeaving leaving);

private:
    /// Writes the queue's steps to path; false after showing failure and the reason.
    bool WriteQueueTo(const std::string& path, const wxString& failure);
    /// Reads path into text; false after telling the user why not.
    bool ReadQueueFile(const std::string& path, std::string& text);
    void ReplaceQueue(const std::string& fileText);
    /// The status followed by LeftOutNote, when there is one.
    wxString WithLeftOutNote(const wxString& status) const;

    /// Shows what failed and why, in an error box.
    void ShowFileError(const wxString& what, const std::string& reason);

    BuildQueue& model_;
    QueueFileView& view_;
    Prompts& prompts_;
};
