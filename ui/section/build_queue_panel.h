#pragma once

#include <wx/panel.h>

#include <string>
#include <vector>

#include "game/records.h"
#include "queue/queue_file.h"
#include "queue/queue_item.h"

class wxBoxSizer;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

/// The build queue page: rows "raise this many fields of this type to this
/// level", planned against a copy of the selected village, and the queue files.
class BuildQueuePanel : public wxPanel {
public:
    /// Copies the account and the cookie; the page is the same in every section.
    BuildQueuePanel(wxWindow* parent, const Account& account, const std::string& sessionCookie,
                    int section);

    /// Appends a row and applies it to the planned village.
    void AddQueueItem(const std::string& numberText, const std::string& levelText,
                      const std::string& typeText);

    // Control handlers (build_queue_editing.cpp).
    void OnResourceTypeChosen(wxCommandEvent& event);
    void OnLevelChosen(wxCommandEvent& event);
    void OnQueueRowSelected(wxListEvent& event);
    void OnQueueRowDeselected(wxListEvent& event);
    void OnAddButton(wxCommandEvent& event);
    void OnRemoveButton(wxCommandEvent& event);
    // Queue file handlers (build_queue_files.cpp).
    void OnSaveQueueButton(wxCommandEvent& event);
    void OnLoadQueueButton(wxCommandEvent& event);
    void OnSetActiveButton(wxCommandEvent& event);

    const std::vector<QueueItem>& Queue() const { return queue_; }
    const Village& PlannedVillage() const { return plannedVillage_; }
    int RowCount() const { return rowCount_; }
    int SelectedRow() const { return selectedRow_; }
    wxChoice* NumberChoice() const { return numberChoice_; }
    wxChoice* LevelChoice() const { return levelChoice_; }
    wxChoice* TypeChoice() const { return typeChoice_; }
    wxListCtrl* QueueList() const { return queueList_; }
    wxTextCtrl* CostBox() const { return costBox_; }
    wxTextCtrl* TimeBox() const { return timeBox_; }
    wxTextCtrl* StatusBox() const { return statusBox_; }

private:
    void CreateControls();
    void CreateChoicesAndBoxes();
    void CreateQueueList();
    wxBoxSizer* AssembleEditorRow();
    wxBoxSizer* AssembleListRow();
    wxBoxSizer* AssembleBottomRow();

    void RefillNumberChoice(int count);
    void ClearChoiceSelections();
    void RemoveRow(int index);
    void RebuildPlan();
    /// Cost and Time boxes: the first step the current choices would add.
    void ShowChoiceStepCost();
    /// Cost and Time cells of a row: its first step on the plan before it.
    void ShowRowStepCost(long row, const QueueItem& item);
    void ReplaceQueue(const std::vector<LoadedQueueRow>& rows);
    /// Writes the queue's steps to path; false after showing failure and the reason.
    bool WriteQueueTo(const std::string& path, const wxString& failure);
    void SetStatus(const wxString& text);

    wxWindow* parent_;
    wxBoxSizer* topSizer_ = nullptr;
    std::string sessionCookie_;
    Account account_;
    int section_;
    int rowCount_ = 0;
    int selectedRow_ = -1;
    std::vector<QueueItem> queue_;
    Village plannedVillage_;

    wxChoice* numberChoice_ = nullptr;
    wxChoice* levelChoice_ = nullptr;
    wxChoice* typeChoice_ = nullptr;
    wxTextCtrl* costBox_ = nullptr;
    wxTextCtrl* timeBox_ = nullptr;
    wxListCtrl* queueList_ = nullptr;
    wxTextCtrl* statusBox_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
