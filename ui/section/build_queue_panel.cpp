#include "ui/section/build_queue_panel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

#include "game/constants.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/list_columns.h"
#include "ui/section/section_ids.h"

wxDEFINE_EVENT(QUEUE_UNSAVED_CHANGED, wxCommandEvent);

wxBEGIN_EVENT_TABLE(BuildQueuePanel, wxPanel)
    EVT_CHOICE(ID_RESOURCE_TYPE_CHOICE, BuildQueuePanel::OnResourceTypeChosen)
    EVT_CHOICE(ID_LEVEL_CHOICE, BuildQueuePanel::OnLevelChosen)
    EVT_CHOICE(ID_NUMBER_CHOICE, BuildQueuePanel::OnNumberChosen)
    EVT_DATAVIEW_SELECTION_CHANGED(ID_QUEUE_LIST, BuildQueuePanel::OnQueueSelectionChanged)
    EVT_BUTTON(ID_ADD_BUTTON, BuildQueuePanel::OnAddButton)
    EVT_BUTTON(ID_REMOVE_BUTTON, BuildQueuePanel::OnRemoveButton)
    EVT_BUTTON(ID_SET_ACTIVE_BUTTON, BuildQueuePanel::OnSetActiveButton)
    EVT_BUTTON(ID_LOAD_QUEUE_BUTTON, BuildQueuePanel::OnLoadQueueButton)
    EVT_BUTTON(ID_SAVE_QUEUE_BUTTON, BuildQueuePanel::OnSaveQueueButton)
wxEND_EVENT_TABLE()

namespace {
/// Space between a label and its control, and between neighbouring groups.
constexpr int LabelGap = 6;
constexpr int GroupGap = 12;
constexpr int PageBorder = 12;
constexpr int SectionGap = 18;

/// The texts as a toolkit string list, for a choice control.
wxArrayString ChoiceTexts(const std::vector<std::string>& texts) {
    wxArrayString result;
    for (const std::string& text : texts) result.Add(ToDisplay(text));
    return result;
}

/// A read-only, centred box: only the program writes into it, and Tab still
/// reaches it so its figure can be read and copied.
wxTextCtrl* ReadOnlyBox(wxWindow* parent, const wxString& value, const wxString& name) {
    return new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize,
                          wxTE_READONLY | wxTE_CENTRE, wxDefaultValidator, name);
}

/// A label made right before its control, so keyboard order is reading order.
wxStaticText* LabelFor(wxWindow* parent, const wxString& text) {
    return new wxStaticText(parent, wxID_ANY, text);
}

/// Adds a label and its control to a row, with the gap to the next group after them,
/// and tells screen readers which control it names.
void AddLabelled(wxSizer* row, wxStaticText* label, wxWindow* control, int gapAfter) {
    RelateLabel(label, control);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, LabelGap);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gapAfter);
}

/// A button whose width follows its label, for rows of buttons.
wxButton* RowButton(wxWindow* parent, int id, const wxString& label) {
    return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                        wxStripMenuCodes(label));
}
}  // namespace

BuildQueuePanel::BuildQueuePanel(wxWindow* parent, const Village& village, Prompts& prompts)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      model_(village),
      fileActions_(model_, *this, prompts) {
    topSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer_);
    CreateControls();
    editor_ = std::make_unique<QueueRowEditor>(
        model_,
        QueueEditorControls{typeChoice_, levelChoice_, numberChoice_, costBox_, timeBox_,
                            queueList_, addButton_, removeButton_},
        prompts, [this] { RowsEdited(); });
    if (model_.LeftOutFields() > 0) SetStatus(LeftOutNote(model_));
}

void BuildQueuePanel::CreateControls() {
    Show(false);
    auto* mainColumn = new wxBoxSizer(wxVERTICAL);
    mainColumn->Add(CreateEditorRow(), 0, wxBOTTOM, SectionGap);
    mainColumn->Add(CreateListRow(), 1, wxEXPAND | wxBOTTOM, SectionGap);
    mainColumn->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxLI_HORIZONTAL, "staticLine"),
                    0, wxEXPAND | wxBOTTOM, SectionGap);
    mainColumn->Add(CreateBottomRow(), 0, wxEXPAND);
    topSizer_->Add(mainColumn, 1, wxEXPAND | wxALL, PageBorder);
    topSizer_->Layout();
    Show(true);
}

wxSizer* BuildQueuePanel::CreateEditorRow() {
    // Each label is made right before its control: keyboard order is reading
    // order, and the toolkit relates the label to that control.
    auto* choices = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* label = LabelFor(this, "Resource &Type: ");
    typeChoice_ =
        new wxChoice(this, ID_RESOURCE_TYPE_CHOICE, wxDefaultPosition, wxDefaultSize,
                     ChoiceTexts(ResourceTypeNames), 0, wxDefaultValidator, "Resource Type");
    AddLabelled(choices, label, typeChoice_, GroupGap);
    label = LabelFor(this, "Le&vel: ");
    levelChoice_ = new wxChoice(this, ID_LEVEL_CHOICE, wxDefaultPosition, wxDefaultSize,
                                ChoiceTexts(LevelChoices), 0, wxDefaultValidator, "Level");
    AddLabelled(choices, label, levelChoice_, GroupGap);
    label = LabelFor(this, "N&umber: ");
    numberChoice_ = new wxChoice(this, ID_NUMBER_CHOICE, wxDefaultPosition, wxDefaultSize,
                                 ChoiceTexts(FieldNumberChoices), 0, wxDefaultValidator, "Number");
    AddLabelled(choices, label, numberChoice_, 0);

    // What the chosen step costs, on a line of its own so the page fits its window.
    auto* costs = new wxBoxSizer(wxHORIZONTAL);
    label = LabelFor(this, "Cost: ");
    costBox_ = ReadOnlyBox(this, wxEmptyString, "Cost");
    costBox_->SetMinSize(wxSize(costBox_->GetTextExtent("00000 00000 00000 00000").x + 24, -1));
    AddLabelled(costs, label, costBox_, GroupGap);
    label = LabelFor(this, "Time: ");
    timeBox_ = ReadOnlyBox(this, "00:00:00", "Time");
    timeBox_->SetMinSize(wxSize(timeBox_->GetTextExtent("000:00:00").x + 24, -1));
    AddLabelled(costs, label, timeBox_, 0);

    auto* editor = new wxBoxSizer(wxVERTICAL);
    editor->Add(choices);
    editor->Add(costs, 0, wxTOP, LabelGap);
    return editor;
}

wxSizer* BuildQueuePanel::CreateListRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    CreateQueueList();
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    addButton_ = RowButton(this, ID_ADD_BUTTON, "&Add");
    removeButton_ = RowButton(this, ID_REMOVE_BUTTON, "&Remove");
    buttons->Add(addButton_, 0, wxEXPAND | wxBOTTOM, LabelGap);
    buttons->Add(removeButton_, 0, wxEXPAND);
    row->Add(queueList_, 1, wxEXPAND | wxRIGHT, GroupGap);
    row->Add(buttons);
    return row;
}

void BuildQueuePanel::CreateQueueList() {
    queueList_ =
        new wxDataViewListCtrl(this, ID_QUEUE_LIST, wxDefaultPosition, wxDefaultSize,
                               wxDV_SINGLE | wxDV_ROW_LINES | wxDV_VERT_RULES, wxDefaultValidator);
    queueList_->SetName("Build queue");
    SetAccessibleName(queueList_, "Build queue");
    const struct {
        const char* heading;
        int width;
        const char* widest;  ///< a cell text the column must show whole
    } columns[] = {{"#", 20, "999"},    {"Number", 50, "18"}, {"Resource Type", 120, "Wheat Field"},
                   {"Level", 40, "20"}, {"Cost", 80, ""},     {"Time", 80, ""}};
    for (const auto& column : columns) {
        const int fit = std::max(queueList_->GetTextExtent(column.heading).x,
                                 queueList_->GetTextExtent(column.widest).x) +
                        3 * GroupGap;  // cell padding and the bolder heading
        queueList_->AppendTextColumn(column.heading, wxDATAVIEW_CELL_INERT,
                                     std::max(column.width, fit), wxALIGN_LEFT,
                                     wxDATAVIEW_COL_RESIZABLE);
    }
    EllipsizeColumns(queueList_);
    queueList_->SetMinSize(wxSize(395, 100));
}

wxSizer* BuildQueuePanel::CreateBottomRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(RowButton(this, ID_SET_ACTIVE_BUTTON, "Set &Current Build Queue as Active"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, LabelGap);
    row->Add(RowButton(this, ID_SAVE_QUEUE_BUTTON, "&Save Queue"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, LabelGap);
    row->Add(RowButton(this, ID_LOAD_QUEUE_BUTTON, "&Load Queue"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, GroupGap);
    statusBox_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                                wxTE_READONLY, wxDefaultValidator, "Status");
    SetAccessibleName(statusBox_, "Status");
    row->Add(statusBox_, 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

void BuildQueuePanel::SetStatus(const wxString& text) {
    statusBox_->SetValue(text);
    statusBox_->SetToolTip(text);  // the box may be narrower than the longer texts
}

void BuildQueuePanel::RowsEdited() {
    // "Queue saved successfully." would now speak of rows the list no longer holds.
    SetStatus(LeftOutNote(model_));
    NotifyUnsavedState();
}

void BuildQueuePanel::NotifyUnsavedState() {
    wxCommandEvent event(QUEUE_UNSAVED_CHANGED, GetId());
    event.SetEventObject(this);
    event.SetInt(model_.HasUnsavedRows() ? 1 : 0);
    ProcessWindowEvent(event);  // a command event: it goes up to the frame
}

void BuildQueuePanel::OnResourceTypeChosen(wxCommandEvent&) { editor_->TypeChosen(); }

void BuildQueuePanel::OnLevelChosen(wxCommandEvent&) { editor_->LevelChosen(); }

void BuildQueuePanel::OnNumberChosen(wxCommandEvent&) { editor_->NumberChosen(); }

void BuildQueuePanel::OnQueueSelectionChanged(wxDataViewEvent&) { editor_->SelectionChanged(); }

void BuildQueuePanel::OnAddButton(wxCommandEvent&) { editor_->AddChosenRow(); }

void BuildQueuePanel::OnRemoveButton(wxCommandEvent&) { editor_->RemoveSelectedRow(); }

void BuildQueuePanel::AddQueueItem(const std::string& numberText, const std::string& levelText,
                                   const std::string& typeText) {
    editor_->AddRow(numberText, levelText, typeText);
}

int BuildQueuePanel::SelectedRow() const { return editor_->SelectedRow(); }

void BuildQueuePanel::OnSaveQueueButton(wxCommandEvent&) { fileActions_.Save(); }

void BuildQueuePanel::OnLoadQueueButton(wxCommandEvent&) { fileActions_.Load(); }

void BuildQueuePanel::OnSetActiveButton(wxCommandEvent&) { fileActions_.SetActive(); }

bool BuildQueuePanel::AgreesToLetRowsGo(RowsLeaving leaving) {
    return fileActions_.AgreesToLetRowsGo(leaving);
}

bool BuildQueuePanel::SaveQueue() { return fileActions_.Save(); }

void BuildQueuePanel::ShowReplacedRows() { editor_->ShowReplacedRows(); }

void BuildQueuePanel::FocusControl(int id) { FindWindow(id)->SetFocus(); }
