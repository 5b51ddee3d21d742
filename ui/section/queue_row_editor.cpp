/*
 * Carries the user's picks and clicks into the queue's model and keeps the list, the buttons and
 * the cost boxes in line with it. A chosen type decides which levels are offered, and type and
 * level decide the numbers; a complete choice is appended as one row, while removing or moving
 * changes the model first and then rebuilds the list. The buttons and row actions go by
 * selectedRows_, not by the list control itself. While showingRows_ is set, selection events are
 * ignored, so a rebuild can't overwrite selectedRows_. Edits that succeed call rowsEdited_ once
 * model and list agree again.
 */
#include "ui/section/queue_row_editor.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

#include "game/forecast_text.h"
#include "game/overview_text.h"
#include "game/text_number.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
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
    // Clearing drops the selection too, so callers read the old text into `keep` beforehand. If
    // the new texts lack it, nothing is selected.
    choice->Clear();
    for (const std::string& text : texts) {
        const int index = choice->Append(ToDisplay(text));
        if (!keep.empty() && text == keep) choice->SetSelection(index);
    }
}

/// "Field 2, Field 3": the fields the row raises on the plan before it, or a dash.
std::string RaisedFieldsText(const QueueItem& item, const Village& planBefore) {
    std::string text;
    for (const ResourceField& field : FieldsRaisedBy(item, planBefore))
        text += (text.empty() ? "" : ", ") + FieldNumberText(field.fieldQuery);
    return text.empty() ? UnknownText : text;
}

/// The cells of a queue row: position, how many, type, level, the fields it raises,
/// cost and time. planBefore is the plan as it stands before the row: its first
/// step is priced on it.
wxVector<wxVariant> RowCells(const QueueItem& item, const Village& planBefore) {
    // The count is passed as text, the form in which the number choice offers it.
    const StepCostTexts step =
        RowStepCost(planBefore, DecimalText(item.fieldCount), item.resourceType, item.targetLevel);
    wxVector<wxVariant> cells;
    cells.push_back(wxVariant(ToDisplay(DecimalText(item.position))));
    cells.push_back(wxVariant(ToDisplay(DecimalText(item.fieldCount))));
    cells.push_back(wxVariant(ToDisplay(item.resourceType)));
    cells.push_back(wxVariant(ToDisplay(item.targetLevel)));
    cells.push_back(wxVariant(ToDisplay(RaisedFieldsText(item, planBefore))));
    cells.push_back(wxVariant(step.cost));
    cells.push_back(wxVariant(step.time));
    return cells;
}
}  // namespace

QueueRowEditor::QueueRowEditor(BuildQueue& model, const QueueEditorControls& controls,
                               Prompts& prompts, std::function<void()> rowsEdited)
    : model_(model), controls_(controls), prompts_(prompts), rowsEdited_(std::move(rowsEdited)) {
    // No row is selected yet, so Remove, Move Up and Move Down start disabled.
    UpdateButtons();
}

void QueueRowEditor::ShowError(const wxString& message, wxWindow* control) {
    prompts_.ShowMessage(message, QueueEditorCaption(), wxICON_ERROR | wxOK,
                         wxGetTopLevelParent(control));
}

void QueueRowEditor::TypeChosen() {
    if (controls_.type->GetSelection() == wxNOT_FOUND) return;
    // A level or number chosen earlier stays chosen while the new type still offers it.
    const std::string type = SelectedText(controls_.type);
    // Levels go before numbers: the next call reads the level that survived this refill, or an
    // empty text when the new type doesn't offer it.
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
    // Needs all three choices, since AddChosenRow turns down anything less.
    controls_.add->Enable(AllChosen());
    controls_.remove->Enable(!selectedRows_.empty());
    const int one = SelectedRow();
    // SelectedRow gives -1 for no row or several, which disables both moves. Of three rows, row 0
    // can only go down (0 + 1 < 3) and row 2 only up (2 + 1 < 3 fails).
    controls_.moveUp->Enable(one > 0);
    controls_.moveDown->Enable(one >= 0 && one + 1 < model_.RowCount());
}

void QueueRowEditor::ShowChoiceStepCost() {
    const StepCostTexts step = ChoiceStepCost(model_.Planned(), SelectedText(controls_.type),
                                              SelectedText(controls_.level));
    // ChangeValue sets the text without sending a text event.
    controls_.cost->ChangeValue(step.cost);
    controls_.time->ChangeValue(step.time);
}

void QueueRowEditor::SelectionChanged() {
    // The change comes from ShowRows or SelectRowQuietly, which look after selectedRows_
    // themselves or leave it to their callers.
    if (showingRows_) return;
    wxDataViewItemArray items;
    controls_.list->GetSelections(items);
    selectedRows_.clear();
    for (const wxDataViewItem& item : items) {
        const int row = controls_.list->ItemToRow(item);
        if (row >= 0 && row < model_.RowCount()) selectedRows_.push_back(row);
    }
    // RemoveSelectedRows takes the front entry as the topmost row, so the order matters.
    std::sort(selectedRows_.begin(), selectedRows_.end());
    UpdateButtons();
}

void QueueRowEditor::AddChosenRow() {
    if (!AllChosen()) {
        ShowError(_("Please choose a resource type, a level and how many fields to raise."),
                  controls_.add);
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
    // Taken before Add applies the new row to the plan; priced on the later plan, the row would
    // show the cost of a step after its own.
    const Village planBefore = model_.Planned();
    model_.Add(numberText, levelText, typeText);
    // The new row is the last one. Its zero-based index becomes the item's data, matching the
    // position - 1 that ShowRows stores.
    const int row = model_.RowCount() - 1;
    controls_.list->AppendItem(RowCells(model_.Items()[row], planBefore),
                               static_cast<wxUIntPtr>(row));
    FitColumnsToContents(controls_.list);
    rowsEdited_();
}

void QueueRowEditor::RemoveSelectedRows() {
    // On refusal the list, the selection and the choices stay as they were, and rowsEdited_ isn't
    // called.
    if (!model_.RemoveRows(selectedRows_)) {
        ShowError(_("Please select a row of the queue."), controls_.list);
        controls_.list->SetFocus();
        return;
    }
    // The first removed index now points at the row after the removed ones; show it as selected.
    const int next = selectedRows_.front();
    selectedRows_.clear();
    ShowRows();
    ClearChoiceSelections();
    // If rows 1 and 3 of five go and three are left, row 1 is selected. If only row 4 goes, 4 < 4
    // fails and nothing is selected.
    if (next < model_.RowCount()) SelectRowQuietly(next);
    // Needed again: ClearChoiceSelections updated the buttons while no row was selected.
    UpdateButtons();
    rowsEdited_();
}

void QueueRowEditor::MoveSelectedRow(int step) {
    const int row = SelectedRow();
    if (row < 0) {
        ShowError(_("Please select one row of the queue to move."), controls_.list);
        controls_.list->SetFocus();
        return;
    }
    const RowMove move = model_.Move(row, step);
    if (!move.moved) {
        if (!move.refusal.empty()) ShowError(ToDisplay(move.refusal), controls_.list);
        return;  // at the top or the bottom there is nowhere to go: nothing to say
    }
    ShowRows();
    // The selection follows the moved row: row 2 with step -1 is now row 1.
    SelectRowQuietly(row + step);
    UpdateButtons();
    rowsEdited_();
}

void QueueRowEditor::ShowReplacedRows() {
    // ShowRows leaves selectedRows_ alone, so old indexes must go here, before
    // ClearChoiceSelections updates the buttons from them.
    selectedRows_.clear();
    ShowRows();
    ClearChoiceSelections();
}

void QueueRowEditor::ShowNewCosts() {
    // A copy, because SelectRowQuietly assigns selectedRows_ anew.
    const std::vector<int> selected = selectedRows_;
    ShowRows();
    if (selected.size() == 1) SelectRowQuietly(selected[0]);
    ShowChoiceStepCost();
}

void QueueRowEditor::ShowRows() {
    showingRows_ = true;
    controls_.list->DeleteAllItems();
    model_.VisitRows([this](const QueueItem& item, const Village& planBefore) {
        // Positions count from 1, the item data from 0.
        controls_.list->AppendItem(RowCells(item, planBefore),
                                   static_cast<wxUIntPtr>(item.position - 1));
    });
    FitColumnsToContents(controls_.list);
    showingRows_ = false;
}

void QueueRowEditor::SelectRowQuietly(int index) {
    showingRows_ = true;
    controls_.list->UnselectAll();
    controls_.list->SelectRow(static_cast<unsigned>(index));
    controls_.list->EnsureVisible(controls_.list->RowToItem(index));
    showingRows_ = false;
    // Set by hand, as SelectionChanged returns early while the flag is up. The buttons are left to
    // the caller.
    selectedRows_ = {index};
}

void QueueRowEditor::ClearChoiceSelections() {
    // SetSelection sends no choice event, so the cost boxes and buttons are refreshed below. The
    // offered texts stay in the lists.
    controls_.type->SetSelection(wxNOT_FOUND);
    controls_.level->SetSelection(wxNOT_FOUND);
    controls_.number->SetSelection(wxNOT_FOUND);
    ShowChoiceStepCost();
    UpdateButtons();
}
