// The queue editor's choices, Add and Remove, and the list that shows the queue.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>

#include "game/text_number.h"
#include "ui/display_text.h"
#include "ui/list_columns.h"
#include "ui/prompts.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/step_cost_text.h"

namespace {
/// The selected text of a choice as bytes; empty when nothing is selected.
std::string SelectedText(const wxChoice* choice) {
    const int index = choice->GetSelection();
    return index == wxNOT_FOUND ? std::string() : FromUserInput(choice->GetString(index));
}

/// Replaces the texts of a choice, selecting `keep` again when it is still offered.
void RefillChoice(wxChoice* choice, const std::vector<std::string>& texts,
                  const std::string& keep) {
    choice->Clear();
    for (const std::string& text : texts) {
        const int index = choice->Append(ToDisplay(text));
        if (!keep.empty() && text == keep) choice->SetSelection(index);
    }
}

/// Tells the user what is missing, as an error box with the queue editor's caption.
void ShowEditorError(const wxString& message) {
    GetPrompts().ShowMessage(message, QueueEditorCaption, wxICON_ERROR | wxOK);
}

/// The six cells of a queue row: position, number, type, level, cost and time.
/// planBefore is the plan as it stands before the row: its first step is priced on it.
wxVector<wxVariant> RowCells(const QueueItem& item, const Village& planBefore) {
    const StepCostTexts step =
        RowStepCost(planBefore, DecimalText(item.fieldCount), item.resourceType, item.targetLevel);
    wxVector<wxVariant> cells;
    cells.push_back(wxVariant(ToDisplay(DecimalText(item.position))));
    cells.push_back(wxVariant(ToDisplay(DecimalText(item.fieldCount))));
    cells.push_back(wxVariant(ToDisplay(item.resourceType)));
    cells.push_back(wxVariant(ToDisplay(item.targetLevel)));
    cells.push_back(wxVariant(step.cost));
    cells.push_back(wxVariant(step.time));
    return cells;
}
}  // namespace

void BuildQueuePanel::OnResourceTypeChosen(wxCommandEvent&) {
    if (typeChoice_->GetSelection() == wxNOT_FOUND) return;
    // A level or number chosen earlier stays chosen while the new type still offers it.
    const std::string type = SelectedText(typeChoice_);
    RefillChoice(levelChoice_, model_.LevelsFor(type), SelectedText(levelChoice_));
    RefillChoice(numberChoice_, model_.NumbersFor(type, SelectedText(levelChoice_)),
                 SelectedText(numberChoice_));
    ShowChoiceStepCost();
    UpdateEditButtons();
}

void BuildQueuePanel::OnLevelChosen(wxCommandEvent&) {
    RefillChoice(numberChoice_,
                 model_.NumbersFor(SelectedText(typeChoice_), SelectedText(levelChoice_)),
                 SelectedText(numberChoice_));
    ShowChoiceStepCost();
    UpdateEditButtons();
}

void BuildQueuePanel::OnNumberChosen(wxCommandEvent&) { UpdateEditButtons(); }

void BuildQueuePanel::UpdateEditButtons() {
    if (!addButton_ || !removeButton_) return;  // not built yet
    addButton_->Enable(numberChoice_->GetSelection() != wxNOT_FOUND &&
                       typeChoice_->GetSelection() != wxNOT_FOUND &&
                       levelChoice_->GetSelection() != wxNOT_FOUND);
    removeButton_->Enable(selectedRow_ >= 0 && selectedRow_ < model_.RowCount());
}

void BuildQueuePanel::ShowChoiceStepCost() {
    const StepCostTexts step =
        ChoiceStepCost(model_.Planned(), SelectedText(typeChoice_), SelectedText(levelChoice_));
    costBox_->ChangeValue(step.cost);
    timeBox_->ChangeValue(step.time);
}

void BuildQueuePanel::OnQueueSelectionChanged(wxDataViewEvent&) {
    if (showingRows_) return;
    selectedRow_ = queueList_->GetSelectedRow();
    UpdateEditButtons();
}

void BuildQueuePanel::OnAddButton(wxCommandEvent&) {
    if (numberChoice_->GetSelection() == wxNOT_FOUND ||
        typeChoice_->GetSelection() == wxNOT_FOUND || levelChoice_->GetSelection() == wxNOT_FOUND) {
        ShowEditorError("Please select a Resource Type, Level and Number.");
        // On to the first choice still open.
        wxChoice* open = typeChoice_->GetSelection() == wxNOT_FOUND    ? typeChoice_
                         : levelChoice_->GetSelection() == wxNOT_FOUND ? levelChoice_
                                                                       : numberChoice_;
        open->SetFocus();
        return;
    }
    AddQueueItem(SelectedText(numberChoice_), SelectedText(levelChoice_),
                 SelectedText(typeChoice_));
    ClearChoiceSelections();
}

void BuildQueuePanel::AddQueueItem(const std::string& numberText, const std::string& levelText,
                                   const std::string& typeText) {
    const Village planBefore = model_.Planned();
    model_.Add(numberText, levelText, typeText);
    const int row = model_.RowCount() - 1;
    queueList_->AppendItem(RowCells(model_.Items()[row], planBefore), static_cast<wxUIntPtr>(row));
    FitColumnsToContents(queueList_);
    RowsEdited();
}

void BuildQueuePanel::OnRemoveButton(wxCommandEvent&) {
    if (!model_.Remove(selectedRow_)) {
        ShowEditorError("Please select a row of the queue.");
        queueList_->SetFocus();
        return;
    }
    ShowRows();
    ClearChoiceSelections();
    // The index still points at the row that moved up; show it as selected.
    if (selectedRow_ < model_.RowCount()) SelectRowQuietly(selectedRow_);
    RowsEdited();
}

void BuildQueuePanel::ShowRows() {
    showingRows_ = true;
    queueList_->DeleteAllItems();
    model_.VisitRows([this](const QueueItem& item, const Village& planBefore) {
        queueList_->AppendItem(RowCells(item, planBefore),
                               static_cast<wxUIntPtr>(item.position - 1));
    });
    FitColumnsToContents(queueList_);
    showingRows_ = false;
}

void BuildQueuePanel::SelectRowQuietly(int index) {
    showingRows_ = true;
    queueList_->SelectRow(static_cast<unsigned>(index));
    showingRows_ = false;
}

void BuildQueuePanel::ClearChoiceSelections() {
    typeChoice_->SetSelection(wxNOT_FOUND);
    levelChoice_->SetSelection(wxNOT_FOUND);
    numberChoice_->SetSelection(wxNOT_FOUND);
    ShowChoiceStepCost();
    UpdateEditButtons();
}
