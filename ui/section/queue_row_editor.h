#pragma once
// The queue page's row editing: the choices, Add, Remove, Move Up and Move
// Down, and the list of rows.

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

#include "queue/build_queue.h"

class Prompts;
class wxButton;
class wxChoice;
class wxDataViewListCtrl;
class wxTextCtrl;
class wxWindow;

/// The page's controls the editor reads and fills; the page owns them.
struct QueueEditorControls {
    wxChoice* type = nullptr;
    wxChoice* level = nullptr;
    wxChoice* number = nullptr;
    wxTextCtrl* cost = nullptr;
    wxTextCtrl* time = nullptr;
    wxDataViewListCtrl* list = nullptr;
    wxButton* add = nullptr;
    wxButton* remove = nullptr;
    wxButton* moveUp = nullptr;
    wxButton* moveDown = nullptr;
};

/// Keeps the choices, the buttons and the list in step with the queue's model
/// as the user picks, adds, removes and moves rows.
class QueueRowEditor {
public:
    /// rowsEdited runs after each row added, removed or moved; what is missing is
    /// told through `prompts`.
    QueueRowEditor(BuildQueue& model, const QueueEditorControls& controls, Prompts& prompts,
                   std::function<void()> rowsEdited);

    void TypeChosen();
    void LevelChosen();
    void NumberChosen();
    void SelectionChanged();
    /// Adds the chosen row, or tells the user which choice is still open.
    void AddChosenRow();
    /// Appends a row and applies it to the planned village.
    void AddRow(const std::string& numberText, const std::string& levelText,
                const std::string& typeText);
    /// Removes the selected rows, or tells the user to select one.
    void RemoveSelectedRows();
    /// Moves the one selected row up (step -1) or down (+1) when the plan allows
    /// it, or tells the user why not.
    void MoveSelectedRow(int step);
    /// Shows the rows of a queue that replaced the old one, with nothing selected.
    void ShowReplacedRows();

    /// The selected row when exactly one is selected, else -1.
    int SelectedRow() const { return selectedRows_.size() == 1 ? selectedRows_[0] : -1; }

    /// The plan's costs changed: the rows and the choice's cost are shown anew.
    void ShowNewCosts();

private:
    void ShowRows();
    /// Selects the row without the list telling it as the user's choice.
    void SelectRowQuietly(int index);
    void ClearChoiceSelections();
    /// The buttons can be pressed only when they have something to act on.
    void UpdateButtons();
    /// Cost and Time boxes: the first step the current choices would add.
    void ShowChoiceStepCost();
    bool AllChosen() const;
    /// Tells the user what is missing, in an error box with the queue editor's caption
    /// over the window of `control`.
    void ShowError(const wxString& message, wxWindow* control);

    BuildQueue& model_;
    QueueEditorControls controls_;
    Prompts& prompts_;
    std::function<void()> rowsEdited_;
    std::vector<int> selectedRows_;  ///< in list order
    bool showingRows_ = false;       ///< list changes made here are no user selection
};
