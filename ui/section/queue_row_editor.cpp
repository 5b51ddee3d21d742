#include "ui/section/queue_row_editor.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/textctrl.h>

#include <utility>

#include "game/text_number.h"
#include "ui/display_text.h"
#include "ui/list_columns.h"
#include "ui/prompts.h"
#include "ui/section/queue_file_prompts.h"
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

QueueRowEditor::QueueRowEditor(BuildQueue& model, const QueueEditorControls& controls,
                               Prompts& prompts, std::function<void()> rowsEdited)
    : model_(model), controls_(controls), prompts_(prompts), rowsEdited_(std::move(rowsEdited)) {
    UpdateButtons();
}

void QueueRowEditor::ShowError(const wxString& message) {
    prompts_.ShowMessage(message, QueueEditorCaption, wxICON_ERROR | wxOK);
}

void QueueRowEditor::TypeChosen() {
    if (controls_.type->GetSelection() == wxNOT_FOUND) return;
    // A level or number chosen earlier stays chosen while the new type still offers it.
    const std::string type = SelectedText(controls_.type);
    RefillChoice(controls_.level, model_.LevelsFor(type), SelectedText(controls_.level));
    RefillChoice(controls_.number, model_.NumbersFor(type, SelectedText(controls_.level)),
                 SelectedText(controls_.number));
    ShowChoiceStepCost();
    UpdateButtons();
}

void QueueRowEditor::LevelChosen() {
    RefillChoice(controls_.number,
                 model_.NumbersFor(SelectedText(controls_.type), SelectedText(controls_.level)),
                 SelectedText(controls_.number));
    ShowChoiceStepCost();
    UpdateButtons();
}

void QueueRowEditor::NumberChosen() { UpdateButtons(); }

bool QueueRowEditor::AllChosen() const {
    return controls_.number->GetSelection() != wxNOT_FOUND &&
           controls_.type->GetSelection() != wxNOT_FOUND &&
           controls_.level->GetSelection() != wxNOT_FOUND;
}

void QueueRowEditor::UpdateButtons() {
    controls_.add->Enable(AllChosen());
    controls_.remove->Enable(selectedRow_ >= 0 && selectedRow_ < model_.RowCount());
}

void QueueRowEditor::ShowChoiceStepCost() {
    const StepCostTexts step = ChoiceStepCost(model_.Planned(), SelectedText(controls_.type),
                                              SelectedText(controls_.level));
    controls_.cost->ChangeValue(step.cost);
    controls_.time->ChangeValue(step.time);
}

void QueueRowEditor::SelectionChanged() {
    if (showingRows_) return;
    selectedRow_ = controls_.list->GetSelectedRow();
    UpdateButtons();
}

void QueueRowEditor::AddChosenRow() {
    if (!AllChosen()) {
        ShowError("Please select a Resource Type, Level and Number.");
        // On to the first choice still open.
        wxChoice* open = controls_.type->GetSelection() == wxNOT_FOUND    ? controls_.type
                         : controls_.level->GetSelection() == wxNOT_FOUND ? controls_.level
                                                                          : controls_.number;
        open->SetFocus();
        return;
    }
    AddRow(SelectedText(controls_.number), SelectedText(controls_.level),
           SelectedText(controls_.type));
    ClearChoiceSelections();
}

void QueueRowEditor::AddRow(const std::string& numberText, const std::string& levelText,
                            const std::string& typeText) {
    const Village planBefore = model_.Planned();
    model_.Add(numberText, levelText, typeText);
    const int row = model_.RowCount() - 1;
    controls_.list->AppendItem(RowCells(model_.Items()[row], planBefore),
                               static_cast<wxUIntPtr>(row));
    FitColumnsToContents(controls_.list);
    rowsEdited_();
}

void QueueRowEditor::RemoveSelectedRow() {
    if (!model_.Remove(selectedRow_)) {
        ShowError("Please select a row of the queue.");
        controls_.list->SetFocus();
        return;
    }
    ShowRows();
    ClearChoiceSelections();
    // The index still points at the row that moved up; show it as selected.
    if (selectedRow_ < model_.RowCount()) SelectRowQuietly(selectedRow_);
    rowsEdited_();
}

void QueueRowEditor::ShowReplacedRows() {
    selectedRow_ = -1;
    ShowRows();
    ClearChoiceSelections();
}

void QueueRowEditor::ShowRows() {
    showingRows_ = true;
    controls_.list->DeleteAllItems();
    model_.VisitRows([this](const QueueItem& item, const Village& planBefore) {
        controls_.list->AppendItem(RowCells(item, planBefore),
                                   static_cast<wxUIntPtr>(item.position - 1));
    });
    FitColumnsToContents(controls_.list);
    showingRows_ = false;
}

void QueueRowEditor::SelectRowQuietly(int index) {
    showingRows_ = true;
    controls_.list->SelectRow(static_cast<unsigned>(index));
    showingRows_ = false;
}

void QueueRowEditor::ClearChoiceSelections() {
    controls_.type->SetSelection(wxNOT_FOUND);
    controls_.level->SetSelection(wxNOT_FOUND);
    controls_.number->SetSelection(wxNOT_FOUND);
    ShowChoiceStepCost();
    UpdateButtons();
}
