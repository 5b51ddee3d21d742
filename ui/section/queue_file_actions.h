#pragma once
// Save Queue, Load Queue and Set Current Build Queue as Active.

#include <wx/string.h>

#include <optional>
#include <string>

#include "base/clock.h"
#include "queue/build_queue.h"
#include "session/program_settings.h"
#include "ui/section/queue_file_prompts.h"

class Prompts;
class wxWindow;

/// The page's controls the file actions send the focus back to.
enum class QueueControl { List, SetActiveButton, SaveButton, LoadButton };

/// What the file actions change on the page that shows the queue.
class QueueFileView {
public:
    virtual ~QueueFileView() = default;
    /// Puts text on the page's status line.
    virtual void SetStatus(const wxString& text) = 0;
    /// Tells the window whether rows are unsaved now, and which file they belong to.
    virtual void NotifyUnsavedState() = 0;
    /// Shows the rows of a queue that replaced the old one, with nothing selected.
    virtual void ShowReplacedRows() = 0;
    /// Moves the focus to one of the page's controls.
    virtual void FocusControl(QueueControl control) = 0;
    /// Shows which queue is active, "Active: plan.queue for Dörfchen, since 21:40".
    virtual void ShowActiveQueue(const wxString& line) = 0;
    /// The window the file selectors and questions belong to.
    virtual wxWindow* PromptParent() = 0;
};

/// "N fields with unreadable numbers were left out." or empty when none was.
wxString LeftOutNote(const BuildQueue& model);
/// "Active: plan.queue for Dörfchen, since 21:40" (with the date when it was
/// set on an earlier day), or that no queue was set active yet.
wxString ActiveQueueLine(const std::optional<ActiveQueueNote>& note, UnixSeconds now);

/// The page's file buttons: asks through the prompts, reads and writes the
/// queue's model, and reports on the page's status line.
class QueueFileActions {
public:
    /// villageName is the village the rows are planned for, as the game names
    /// it; the boxes and questions go through `prompts`.
    QueueFileActions(BuildQueue& model, QueueFileView& view, std::string villageName,
                     Prompts& prompts)
        : model_(model), view_(view), villageName_(std::move(villageName)), prompts_(prompts) {}

    /// Runs Save Queue (file selector, replace question); true once the rows are written.
    bool Save();
    /// Asks for a queue file and shows its rows once the current ones may go.
    void Load();
    /// Writes the queue to the active queue file and remembers which one it was.
    void SetActive();
    /// True when the rows may go (by closing or loading): none are unsaved,
    /// the user let them go, or they were saved first. False leaves all as it was.
    bool AgreesToLetRowsGo(RowsLeaving leaving);

    /// The file the rows were last saved to or loaded from; empty when none.
    const std::string& Path() const { return path_; }
    /// "plan.queue – Dörfchen – Resources" for the window's title; empty without a file.
    wxString TitleText() const;

private:
    /// Writes the queue's steps to path; false after showing failure and the reason.
    bool WriteQueueTo(const std::string& path, const wxString& failure);
    /// Reads path into text; false after telling the user why not.
    bool ReadQueueFile(const std::string& path, std::string& text);
    void ReplaceQueue(const std::string& fileText);
    /// The status followed by LeftOutNote, when there is one.
    wxString WithLeftOutNote(const wxString& status) const;
    /// Keeps the active queue in the program's settings; the status to show.
    wxString RememberActive();

    /// Shows what failed and why, in an error box.
    void ShowFileError(const wxString& what, const std::string& reason);

    BuildQueue& model_;
    QueueFileView& view_;
    std::string villageName_;
    std::string path_;
    Prompts& prompts_;
};
