// The queue editor's choices, Add and Remove, and the planned village.
#include <wx/choice.h>
#include <wx/listctrl.h>

#include "game/constants.h"
#include "game/text_number.h"
#include "ui/display_text.h"
#include "ui/prompts.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/selected_village.h"
#include "ui/section/step_cost_text.h"

namespace {
/// The selected text of a choice as bytes; empty when nothing is selected.
std::string SelectedText(const wxChoice* choice) {
    const int index = choice->GetSelection();
    return index == wxNOT_FOUND ? std::string() : FromUserInput(choice->GetString(index));
}

/// Tells the user what is missing, as an error box with the queue editor's caption.
void ShowEditorError(const wxString& message) {
    GetPrompts().ShowMessage(message, "Message", wxICON_ERROR | wxOK);
}
}  // namespace

void BuildQueuePanel::RefillNumberChoice(int count) {
    const int remembered = numberChoice_->GetSelection();
    numberChoice_->Clear();
    for (int i = 0; i < count && i < static_cast<int>(FieldNumberChoices.size()); ++i)
        numberChoice_->Append(ToDisplay(FieldNumberChoices[i]));
    if (remembered != wxNOT_FOUND && remembered < static_cast<int>(numberChoice_->GetCount()))
        numberChoice_->SetSelection(remembered);
}

void BuildQueuePanel::OnResourceTypeChosen(wxCommandEvent&) {
    if (typeChoice_->GetSelection() == wxNOT_FOUND) return;
    const std::string type = SelectedText(typeChoice_);
    RefillNumberChoice(plannedVillage_.CountFieldsOfType(type));

    const wxString rememberedLevel = levelChoice_->GetStringSelection();
    levelChoice_->Clear();
    const int lowest = plannedVillage_.LowestLevelOfType(type);
    for (const std::string& level : LevelChoices) {
        if (AtoiText(level) <= lowest) continue;
        const int index = levelChoice_->Append(ToDisplay(level));
        if (!rememberedLevel.empty() && rememberedLevel == ToDisplay(level))
            levelChoice_->SetSelection(index);
    }
    ShowChoiceStepCost();
}

void BuildQueuePanel::OnLevelChosen(wxCommandEvent&) {
    const int level = AtoiText(SelectedText(levelChoice_));
    RefillNumberChoice(plannedVillage_.CountFieldsBelowLevel(SelectedText(typeChoice_), level));
    ShowChoiceStepCost();
}

void BuildQueuePanel::ShowChoiceStepCost() {
    const StepCostTexts step =
        ChoiceStepCost(plannedVillage_, SelectedText(typeChoice_), SelectedText(levelChoice_));
    costBox_->ChangeValue(step.cost);
    timeBox_->ChangeValue(step.time);
}

void BuildQueuePanel::ShowRowStepCost(long row, const QueueItem& item) {
    const StepCostTexts step = RowStepCost(plannedVillage_, DecimalText(item.fieldCount),
                                           item.resourceType, item.targetLevel);
    queueList_->SetItem(row, 4, step.cost);
    queueList_->SetItem(row, 5, step.time);
}

void BuildQueuePanel::OnQueueRowSelected(wxListEvent& event) {
    selectedRow_ = static_cast<int>(event.GetIndex());
}

void BuildQueuePanel::OnQueueRowDeselected(wxListEvent&) { selectedRow_ = -1; }

void BuildQueuePanel::OnAddButton(wxCommandEvent&) {
    if (numberChoice_->GetSelection() == wxNOT_FOUND ||
        typeChoice_->GetSelection() == wxNOT_FOUND || levelChoice_->GetSelection() == wxNOT_FOUND) {
        ShowEditorError("Please select a Resource Type, Level and Number.");
        return;
    }
    AddQueueItem(SelectedText(numberChoice_), SelectedText(levelChoice_),
                 SelectedText(typeChoice_));
    ClearChoiceSelections();
}

void BuildQueuePanel::AddQueueItem(const std::string& numberText, const std::string& levelText,
                                   const std::string& typeText) {
    queue_.push_back({rowCount_ + 1, AtoiText(numberText), typeText, levelText});
    const long row = queueList_->InsertItem(rowCount_, ToDisplay(DecimalText(rowCount_ + 1)));
    queueList_->SetItemData(row, rowCount_);
    queueList_->SetItem(row, 1, ToDisplay(numberText));
    queueList_->SetItem(row, 2, ToDisplay(typeText));
    queueList_->SetItem(row, 3, ToDisplay(levelText));
    ShowRowStepCost(row, queue_.back());
    ++rowCount_;
    plannedVillage_.RaiseFields(numberText, levelText, typeText);
}

void BuildQueuePanel::OnRemoveButton(wxCommandEvent&) {
    if (selectedRow_ < 0 || selectedRow_ >= rowCount_) {
        ShowEditorError("Please select a list item.");
        return;
    }
    RemoveRow(selectedRow_);
    RebuildPlan();
    ClearChoiceSelections();
    // The index still points at the row that moved up; show it as selected.
    if (selectedRow_ < rowCount_)
        queueList_->SetItemState(selectedRow_, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void BuildQueuePanel::RemoveRow(int index) {
    queueList_->DeleteItem(index);
    --rowCount_;
    queue_.erase(queue_.begin() + index);
    for (int k = index; k < rowCount_; ++k) {
        queueList_->SetItemData(k, k);
        queueList_->SetItem(k, 0, ToDisplay(DecimalText(k + 1)));
        queue_[k].position = k + 1;
    }
}

void BuildQueuePanel::RebuildPlan() {
    plannedVillage_ = SelectedVillageOrEmpty(account_);
    for (size_t row = 0; row < queue_.size(); ++row) {
        const QueueItem& item = queue_[row];
        ShowRowStepCost(static_cast<long>(row), item);  // rows after a removed one change
        plannedVillage_.RaiseFields(DecimalText(item.fieldCount), item.targetLevel,
                                    item.resourceType);
    }
}

void BuildQueuePanel::ClearChoiceSelections() {
    typeChoice_->SetSelection(wxNOT_FOUND);
    levelChoice_->SetSelection(wxNOT_FOUND);
    numberChoice_->SetSelection(wxNOT_FOUND);
    ShowChoiceStepCost();
}
