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

#include "base/clock.h"
#include "game/constants.h"
#include "game/forecast_text.h"
#include "game/overview_text.h"
#include "game/upgrade_step.h"
#include "session/program_settings.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/list_columns.h"

wxDEFINE_EVENT(QUEUE_UNSAVED_CHANGED, wxCommandEvent);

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
wxButton* RowButton(wxWindow* parent, const wxString& label) {
    return new wxButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, wxStripMenuCodes(label));
}

/// The widest cost the Cost box must show whole: the widest resource name first,
/// then the others, each with five digits.
wxString WidestCost() {
    std::vector<std::string> names;
    for (size_t i = 0; i < 4; ++i) names.push_back(StockNameOf({}, i));
    names[0] = *std::max_element(
        names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " \u00b7 ") + name + " 00000";
    return ToDisplay(text);
}

/// True when the window is the control or one of its parts.
bool IsPartOf(const wxWindow* window, const wxWindow* control) {
    for (; window; window = window->GetParent())
        if (window == control) return true;
    return false;
}
}  // namespace

BuildQueuePanel::BuildQueuePanel(wxWindow* parent, const Village& village, Prompts& prompts)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      model_(village),
      fileActions_(model_, *this, village.name, prompts) {
    topSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer_);
    CreateControls();
    editor_ = std::make_unique<QueueRowEditor>(
        model_,
        QueueEditorControls{typeChoice_, levelChoice_, numberChoice_, costBox_, timeBox_,
                            queueList_, addButton_, removeButton_, moveUpButton_, moveDownButton_},
        prompts, [this] { RowsEdited(); });
    BindHandlers();
    if (model_.LeftOutFields() > 0) SetStatus(LeftOutNote(model_));
    ShowActiveQueue(ActiveQueueLine(ProgramSettings::Load().ActiveQueue(), WallClockNow()));
}

void BuildQueuePanel::BindHandlers() {
    typeChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { editor_->TypeChosen(); });
    levelChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { editor_->LevelChosen(); });
    numberChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { editor_->NumberChosen(); });
    queueList_->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED,
                     [this](wxDataViewEvent&) { editor_->SelectionChanged(); });
    addButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editor_->AddChosenRow(); });
    removeButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editor_->RemoveSelectedRows(); });
    moveUpButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editor_->MoveSelectedRow(-1); });
    moveDownButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editor_->MoveSelectedRow(1); });
    setActiveButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { fileActions_.SetActive(); });
    saveButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { fileActions_.Save(); });
    loadButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { fileActions_.Load(); });
    // Before any control sees the key, so the list's own search does not take Delete.
    Bind(wxEVT_CHAR_HOOK, &BuildQueuePanel::OnListKey, this);
}

void BuildQueuePanel::OnListKey(wxKeyEvent& event) {
    const auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (!IsPartOf(origin, queueList_)) {
        event.Skip();
    } else if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && modifiers == wxMOD_NONE) {
        editor_->RemoveSelectedRows();
    } else if ((key == WXK_UP || key == WXK_DOWN) && modifiers == wxMOD_ALT) {
        editor_->MoveSelectedRow(key == WXK_UP ? -1 : 1);
    } else {
        event.Skip();
    }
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
    wxStaticText* label = LabelFor(this, _("Resource &Type: "));
    typeChoice_ =
        new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     ChoiceTexts(ResourceTypeNames), 0, wxDefaultValidator, "Resource Type");
    AddLabelled(choices, label, typeChoice_, GroupGap);
    label = LabelFor(this, _("Le&vel: "));
    levelChoice_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                ChoiceTexts(LevelChoices), 0, wxDefaultValidator, "Level");
    AddLabelled(choices, label, levelChoice_, GroupGap);
    // How many fields of the type the row raises; the row names them once added.
    label = LabelFor(this, _("&How many: "));
    numberChoice_ =
        new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     ChoiceTexts(FieldNumberChoices), 0, wxDefaultValidator, "How many");
    AddLabelled(choices, label, numberChoice_, GroupGap);
    // Add right after the last choice: it takes what the three say.
    addButton_ = RowButton(this, _("&Add"));
    addButton_->SetToolTip(_("Add a row with the chosen type, level and how many fields"));
    choices->Add(addButton_, 0, wxALIGN_CENTER_VERTICAL);

    // What the chosen step costs, on a line of its own so the page fits its window.
    auto* costs = new wxBoxSizer(wxHORIZONTAL);
    label = LabelFor(this, _("Cost: "));
    costBox_ = ReadOnlyBox(this, wxEmptyString, "Cost");
    costBox_->SetMinSize(wxSize(costBox_->GetTextExtent(WidestCost()).x + 24, -1));
    AddLabelled(costs, label, costBox_, GroupGap);
    label = LabelFor(this, _("Time: "));
    timeBox_ = ReadOnlyBox(this, UnknownText, "Time");
    // The longest time a level step shows, as the durations put it.
    const wxString longestTime = wxString::Format(_("%s min %s s"), "00", "00");
    timeBox_->SetMinSize(wxSize(timeBox_->GetTextExtent(longestTime).x + 24, -1));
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
    removeButton_ = RowButton(this, _("&Remove"));
    moveUpButton_ = RowButton(this, _("Move &Up"));
    moveDownButton_ = RowButton(this, _("Move &Down"));
    // TRANSLATORS: Delete is the key.
    removeButton_->SetToolTip(_("Remove the selected rows (Delete)"));
    // TRANSLATORS: Alt+Up is the keys.
    moveUpButton_->SetToolTip(_("Move the selected row up (Alt+Up)"));
    // TRANSLATORS: Alt+Down is the keys.
    moveDownButton_->SetToolTip(_("Move the selected row down (Alt+Down)"));
    buttons->Add(removeButton_, 0, wxEXPAND | wxBOTTOM, LabelGap);
    buttons->Add(moveUpButton_, 0, wxEXPAND | wxBOTTOM, LabelGap);
    buttons->Add(moveDownButton_, 0, wxEXPAND);
    row->Add(queueList_, 1, wxEXPAND | wxRIGHT, GroupGap);
    row->Add(buttons);
    return row;
}

void BuildQueuePanel::CreateQueueList() {
    queueList_ = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxDV_MULTIPLE | wxDV_ROW_LINES | wxDV_VERT_RULES,
                                        wxDefaultValidator);
    queueList_->SetName("Build queue");
    SetAccessibleName(queueList_, _("Build queue"));
    const wxString widestField = ToDisplay(FieldNumberText("id=18"));
    const struct {
        wxString heading;
        int width;
        wxString widest;  ///< a cell text the column must show whole
    } columns[] = {       // TRANSLATORS: the heading of the rows' numbers.
                   {_("#"), 20, "999"},
                   {_("How many"), 50, "18"},
                   {_("Resource Type"), 120, "Wheat Field"},
                   {_("Level"), 40, "20"},
                   {_("Fields"), 80, widestField},
                   {_("Cost"), 80, ""},
                   {_("Time"), 80, ""}};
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
    setActiveButton_ = RowButton(this, _("Set &Current Build Queue as Active"));
    // "…": these two ask for a file before they act.
    saveButton_ = RowButton(this, _("&Save Queue…"));
    loadButton_ = RowButton(this, _("&Load Queue…"));
    row->Add(setActiveButton_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, LabelGap);
    row->Add(saveButton_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, LabelGap);
    row->Add(loadButton_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, GroupGap);
    statusBox_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                                wxTE_READONLY, wxDefaultValidator, "Status");
    SetAccessibleName(statusBox_, _("Status"));
    row->Add(statusBox_, 1, wxALIGN_CENTER_VERTICAL);
    // Which queue the bot builds from, whichever page set it.
    activeLine_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxST_ELLIPSIZE_END, "Active queue");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND | wxBOTTOM, LabelGap);
    column->Add(activeLine_, 0, wxEXPAND);
    return column;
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
    event.SetString(fileActions_.TitleText());
    ProcessWindowEvent(event);  // a command event: it goes up to the frame
}

void BuildQueuePanel::AddQueueItem(const std::string& numberText, const std::string& levelText,
                                   const std::string& typeText) {
    editor_->AddRow(numberText, levelText, typeText);
}

int BuildQueuePanel::SelectedRow() const { return editor_->SelectedRow(); }

bool BuildQueuePanel::AgreesToLetRowsGo(RowsLeaving leaving) {
    return fileActions_.AgreesToLetRowsGo(leaving);
}

bool BuildQueuePanel::SaveQueue() { return fileActions_.Save(); }

void BuildQueuePanel::TakeFieldDetails(const ResourceField& field) {
    model_.TakeFieldDetails(field);
    editor_->ShowNewCosts();
}

void BuildQueuePanel::ShowReplacedRows() { editor_->ShowReplacedRows(); }

void BuildQueuePanel::FocusControl(QueueControl control) {
    // In the order of QueueControl.
    wxWindow* const controls[] = {queueList_, setActiveButton_, saveButton_, loadButton_};
    controls[static_cast<size_t>(control)]->SetFocus();
}

void BuildQueuePanel::ShowActiveQueue(const wxString& line) {
    activeLine_->SetLabelText(line);
    activeLine_->SetToolTip(line);
}

wxWindow* BuildQueuePanel::PromptParent() { return wxGetTopLevelParent(this); }
