#pragma once

#include <wx/panel.h>

#include <memory>
#include <string>
#include <vector>

#include "game/records.h"
#include "queue/build_queue.h"
#include "queue/queue_item.h"
#include "ui/section/queue_file_actions.h"
#include "ui/section/queue_row_editor.h"

class Prompts;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxDataViewListCtrl;
class wxKeyEvent;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

/// Sent up to the window whenever the page's rows become saved or unsaved, or
/// get a file; the event's int is 1 while rows are unsaved, its string the
/// title for the file ("plan.queue – Dörfchen – Resources"), empty without one.
wxDECLARE_EVENT(QUEUE_UNSAVED_CHANGED, wxCommandEvent);

/// The build queue page: shows a BuildQueue (rows planned against a copy of
/// the selected village); its row editing goes to QueueRowEditor and its file
/// buttons to QueueFileActions. On the list, Delete removes the selected rows
/// and Alt+Up / Alt+Down move the selected row.
class BuildQueuePanel : public wxPanel, private QueueFileView {
public:
    /// Plans against a copy of the village; asks and tells through `prompts`.
    BuildQueuePanel(wxWindow* parent, const Village& village, Prompts& prompts);

    /// Appends a row and applies it to the planned village.
    void AddQueueItem(const std::string& numberText, const std::string& levelText,
                      const std::string& typeText);

    /// A field's details came after the page opened: the plan and its costs take them.
    void TakeFieldDetails(const ResourceField& field);

    /// True when the rows may go (by closing or loading): none are unsaved,
    /// the user let them go, or they were saved first. False leaves all as it was.
    bool AgreesToLetRowsGo(RowsLeaving leaving);
    /// Runs Save Queue (file selector, replace question); true once the rows are written.
    bool SaveQueue();

    const BuildQueue& Model() const { return model_; }
    const std::vector<QueueItem>& Queue() const { return model_.Items(); }
    const Village& PlannedVillage() const { return model_.Planned(); }
    int RowCount() const { return model_.RowCount(); }
    int SelectedRow() const;
    wxChoice* TypeChoice() const { return typeChoice_; }
    wxChoice* LevelChoice() const { return levelChoice_; }
    wxChoice* NumberChoice() const { return numberChoice_; }
    wxTextCtrl* CostBox() const { return costBox_; }
    wxTextCtrl* TimeBox() const { return timeBox_; }
    wxDataViewListCtrl* QueueList() const { return queueList_; }
    wxTextCtrl* StatusBox() const { return statusBox_; }
    wxStaticText* ActiveLine() const { return activeLine_; }
    wxButton* AddButton() const { return addButton_; }
    wxButton* RemoveButton() const { return removeButton_; }
    wxButton* MoveUpButton() const { return moveUpButton_; }
    wxButton* MoveDownButton() const { return moveDownButton_; }
    wxButton* SetActiveButton() const { return setActiveButton_; }
    wxButton* SaveButton() const { return saveButton_; }
    wxButton* LoadButton() const { return loadButton_; }

private:
    // Layout, in reading order.
    void CreateControls();
    wxSizer* CreateEditorRow();
    wxSizer* CreateListRow();
    wxSizer* CreateBottomRow();
    void CreateQueueList();
    void BindHandlers();

    /// Delete, Alt+Up and Alt+Down on the list.
    void OnListKey(wxKeyEvent& event);
    /// After an edit: the status no longer speaks of a save or load, and the window learns.
    void RowsEdited();

    // What the file actions change on the page.
    void SetStatus(const wxString& text) override;
    void NotifyUnsavedState() override;
    void ShowReplacedRows() override;
    void FocusControl(QueueControl control) override;
    void ShowActiveQueue(const wxString& line) override;
    wxWindow* PromptParent() override;

    wxBoxSizer* topSizer_ = nullptr;
    BuildQueue model_;
    QueueFileActions fileActions_;
    std::unique_ptr<QueueRowEditor> editor_;  ///< made once the controls exist

    wxChoice* typeChoice_ = nullptr;
    wxChoice* levelChoice_ = nullptr;
    wxChoice* numberChoice_ = nullptr;
    wxTextCtrl* costBox_ = nullptr;
    wxTextCtrl* timeBox_ = nullptr;
    wxDataViewListCtrl* queueList_ = nullptr;
    wxTextCtrl* statusBox_ = nullptr;
    wxStaticText* activeLine_ = nullptr;
    wxButton* addButton_ = nullptr;
    wxButton* removeButton_ = nullptr;
    wxButton* moveUpButton_ = nullptr;
    wxButton* moveDownButton_ = nullptr;
    wxButton* setActiveButton_ = nullptr;
    wxButton* saveButton_ = nullptr;
    wxButton* loadButton_ = nullptr;
};
