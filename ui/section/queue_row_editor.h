#pragma once
// The queue page's row editing: the choices, Add and Remove, and the list of rows.

#include <wx/string.h>

#include <functional>
#include <string>

#include "queue/build_queue.h"

class Prompts;
class wxButton;
class wxChoice;
class wxDataViewListCtrl;
class wxTextCtrl;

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
};

/// Keeps the choices, the buttons and the list in step with the queue's model
/// as the user picks, adds and removes rows.
class QueueRowEditor {
public:
    /// rowsEdited runs after each row added or removed; what is missing is told
    /// through `prompts`.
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
    /// Removes the selected row, or tells the user to select one.
    void RemoveSelectedRow();
    /// Shows the rows of a queue that replaced the old one, with nothing selected.
    void ShowReplacedRows();

    int SelectedRow() const { return selectedRow_; }

private:
    void ShowRows();
    void SelectRowQuietly(int index);
    void ClearChoiceSelections();
    /// Add and Remove can be pressed only when they have something to act on.
    void UpdateButtons();
    /// Cost and Time boxes: the first step the current choices would add.
    void ShowChoiceStepCost();
    bool AllChosen() const;
    /// Tells the user what is missing, in an error box with the queue editor's caption.
    void ShowError(const wxString& message);

    BuildQueue& model_;
    QueueEditorControls controls_;
    Prompts& prompts_;
    std::function<void()> rowsEdited_;
    int selectedRow_ = -1;
    bool showingRows_ = false;  ///< list changes made here are no user selection
};
