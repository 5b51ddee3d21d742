#pragma once

#include <wx/panel.h>

#include <string>
#include <vector>

#include "game/records.h"
#include "queue/build_queue.h"
#include "queue/queue_item.h"
#include "ui/section/queue_file_prompts.h"

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxDataViewEvent;
class wxDataViewListCtrl;
class wxSizer;
class wxTextCtrl;

/// Sent up to the window whenever the page's rows become saved or unsaved; the
/// event's int is 1 while rows are unsaved.
wxDECLARE_EVENT(QUEUE_UNSAVED_CHANGED, wxCommandEvent);

/// The build queue page: shows a BuildQueue (rows planned against a copy of
/// the selected village) and forwards the user's edits and file actions to it.
class BuildQueuePanel : public wxPanel {
public:
    /// Plans against a copy of the village.
    BuildQueuePanel(wxWindow* parent, const Village& village);

    /// Appends a row and applies it to the planned village.
    void AddQueueItem(const std::string& numberText, const std::string& levelText,
                      const std::string& typeText);

    // Control handlers (build_queue_editing.cpp).
    void OnResourceTypeChosen(wxCommandEvent& event);
    void OnLevelChosen(wxCommandEvent& event);
    void OnNumberChosen(wxCommandEvent& event);
    void OnQueueSelectionChanged(wxDataViewEvent& event);
    void OnAddButton(wxCommandEvent& event);
    void OnRemoveButton(wxCommandEvent& event);
    // Queue file handlers (build_queue_files.cpp).
    void OnSaveQueueButton(wxCommandEvent& event);
    void OnLoadQueueButton(wxCommandEvent& event);
    void OnSetActiveButton(wxCommandEvent& event);

    /// True when the rows may go (by closing or loading): none are unsaved,
    /// the user let them go, or they were saved first. False leaves all as it was.
    bool AgreesToLetRowsGo(RowsLeaving leaving);
    /// Runs Save Queue (file selector, replace question); true once the rows are written.
    bool SaveQueue();

    const BuildQueue& Model() const { return model_; }
    const std::vector<QueueItem>& Queue() const { return model_.Items(); }
    const Village& PlannedVillage() const { return model_.Planned(); }
    int RowCount() const { return model_.RowCount(); }
    int SelectedRow() const { return selectedRow_; }
    wxChoice* TypeChoice() const { return typeChoice_; }
    wxChoice* LevelChoice() const { return levelChoice_; }
    wxChoice* NumberChoice() const { return numberChoice_; }
    wxTextCtrl* CostBox() const { return costBox_; }
    wxTextCtrl* TimeBox() const { return timeBox_; }
    wxDataViewListCtrl* QueueList() const { return queueList_; }
    wxTextCtrl* StatusBox() const { return statusBox_; }
    wxButton* AddButton() const { return addButton_; }
    wxButton* RemoveButton() const { return removeButton_; }

private:
    // Layout (build_queue_panel.cpp), in reading order.
    void CreateControls();
    wxSizer* CreateEditorRow();
    wxSizer* CreateListRow();
    wxSizer* CreateBottomRow();
    void CreateQueueList();

    // The list and the choices follow the model.
    void ShowRows();
    void SelectRowQuietly(int index);
    void ClearChoiceSelections();
    /// Add and Remove can be pressed only when they have something to act on.
    void UpdateEditButtons();
    /// Cost and Time boxes: the first step the current choices would add.
    void ShowChoiceStepCost();
    void SetStatus(const wxString& text);
    /// After an edit: the status no longer speaks of a save or load, and the window learns.
    void RowsEdited();
    /// Tells the window whether rows are unsaved now.
    void NotifyUnsavedState();

    // Files (build_queue_files.cpp).
    /// Writes the queue's steps to path; false after showing failure and the reason.
    bool WriteQueueTo(const std::string& path, const wxString& failure);
    void ReplaceQueue(const std::string& fileText);
    /// "N fields with unreadable ids were left out." or empty when none was.
    wxString LeftOutNote() const;
    /// The status followed by LeftOutNote, when there is one.
    wxString WithLeftOutNote(const wxString& status) const;

    wxBoxSizer* topSizer_ = nullptr;
    BuildQueue model_;
    int selectedRow_ = -1;
    bool showingRows_ = false;  ///< list changes made here are no user selection

    wxChoice* typeChoice_ = nullptr;
    wxChoice* levelChoice_ = nullptr;
    wxChoice* numberChoice_ = nullptr;
    wxTextCtrl* costBox_ = nullptr;
    wxTextCtrl* timeBox_ = nullptr;
    wxDataViewListCtrl* queueList_ = nullptr;
    wxTextCtrl* statusBox_ = nullptr;
    wxButton* addButton_ = nullptr;
    wxButton* removeButton_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
