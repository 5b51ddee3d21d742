#include "ui/section/build_queue_panel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "game/constants.h"
#include "ui/display_text.h"
#include "ui/section/section_ids.h"
#include "ui/section/selected_village.h"

// clang-format off
wxBEGIN_EVENT_TABLE(BuildQueuePanel, wxPanel)
    EVT_CHOICE(ID_RESOURCE_TYPE_CHOICE, BuildQueuePanel::OnResourceTypeChosen)
    EVT_CHOICE(ID_LEVEL_CHOICE, BuildQueuePanel::OnLevelChosen)
    EVT_LIST_ITEM_SELECTED(ID_QUEUE_LIST, BuildQueuePanel::OnQueueRowSelected)
    EVT_LIST_ITEM_DESELECTED(ID_QUEUE_LIST, BuildQueuePanel::OnQueueRowDeselected)
    EVT_BUTTON(ID_ADD_BUTTON, BuildQueuePanel::OnAddButton)
    EVT_BUTTON(ID_REMOVE_BUTTON, BuildQueuePanel::OnRemoveButton)
    EVT_BUTTON(ID_SET_ACTIVE_BUTTON, BuildQueuePanel::OnSetActiveButton)
    EVT_BUTTON(ID_LOAD_QUEUE_BUTTON, BuildQueuePanel::OnLoadQueueButton)
    EVT_BUTTON(ID_SAVE_QUEUE_BUTTON, BuildQueuePanel::OnSaveQueueButton)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
/// The texts as a toolkit string list, for a choice control.
wxArrayString ChoiceTexts(const std::vector<std::string>& texts) {
    wxArrayString result;
    for (const std::string& text : texts) result.Add(ToDisplay(text));
    return result;
}

/// A read-only, centred box that stays disabled; nothing writes into it.
wxTextCtrl* DisabledBox(wxWindow* parent, const wxString& value) {
    auto* box = new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize,
                               wxTE_READONLY | wxTE_CENTRE, wxDefaultValidator, "text");
    box->Enable(false);
    return box;
}
}  // namespace

BuildQueuePanel::BuildQueuePanel(wxWindow* parent, const Account& account,
                                 const std::string& sessionCookie, int section)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      parent_(parent),
      sessionCookie_(sessionCookie),
      account_(account),
      section_(section),
      plannedVillage_(SelectedVillageOrEmpty(account_)) {
    topSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer_);
    topSizer_->Layout();
    CreateControls();
}

void BuildQueuePanel::CreateControls() {
    Show(false);
    auto* mainColumn = new wxBoxSizer(wxVERTICAL);
    CreateChoicesAndBoxes();
    CreateQueueList();
    wxBoxSizer* editorRow = AssembleEditorRow();
    wxBoxSizer* listRow = AssembleListRow();
    wxBoxSizer* bottomRow = AssembleBottomRow();
    auto* separator = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxLI_HORIZONTAL, "staticLine");

    mainColumn->Add(40, 40);
    mainColumn->Add(editorRow, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    mainColumn->Add(20, 20);
    mainColumn->Add(listRow, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    mainColumn->Add(20, 20);
    mainColumn->Add(separator, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    mainColumn->Add(20, 20);
    mainColumn->Add(bottomRow, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    topSizer_->Add(mainColumn, 1, wxEXPAND | wxALL, 0);
    topSizer_->Show(mainColumn, true, true);
    topSizer_->Layout();
    Show(true);
}

void BuildQueuePanel::CreateChoicesAndBoxes() {
    numberChoice_ = new wxChoice(this, ID_NUMBER_CHOICE, wxDefaultPosition, wxDefaultSize,
                                 ChoiceTexts(FieldNumberChoices), 0, wxDefaultValidator, "choice");
    levelChoice_ = new wxChoice(this, ID_LEVEL_CHOICE, wxDefaultPosition, wxDefaultSize,
                                ChoiceTexts(LevelChoices), 0, wxDefaultValidator, "choice");
    typeChoice_ = new wxChoice(this, ID_RESOURCE_TYPE_CHOICE, wxDefaultPosition, wxDefaultSize,
                               ChoiceTexts(ResourceTypeNames), 0, wxDefaultValidator, "choice");
    costBox_ = DisabledBox(this, wxEmptyString);
    timeBox_ = DisabledBox(this, "00:00:00");
}

void BuildQueuePanel::CreateQueueList() {
    queueList_ = new wxListCtrl(this, ID_QUEUE_LIST, wxDefaultPosition, wxSize(395, 100),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES,
                                wxDefaultValidator, "listCtrl");
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"", 20},      {"Number", 50}, {"Resource Type", 120},
                   {"Level", 40}, {"Cost", 80},   {"Time", 80}};
    long index = 0;
    for (const auto& column : columns)
        queueList_->InsertColumn(index++, column.heading, wxLIST_FORMAT_LEFT, column.width);
}

wxBoxSizer* BuildQueuePanel::AssembleEditorRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        const char* label;
        wxWindow* control;
    } pairs[] = {{"Resource Type: ", typeChoice_},
                 {"Level: ", levelChoice_},
                 {"Number: ", numberChoice_},
                 {"Cost: ", costBox_},
                 {"Time: ", timeBox_}};
    for (const auto& pair : pairs) {
        row->Add(new wxStaticText(this, wxID_ANY, pair.label), 0, wxALL | wxALIGN_CENTER_VERTICAL,
                 5);
        row->Add(pair.control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    }
    return row;
}

wxBoxSizer* BuildQueuePanel::AssembleListRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    buttonColumn->Add(new wxButton(this, ID_ADD_BUTTON, "Add"), 0,
                      wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    buttonColumn->Add(new wxButton(this, ID_REMOVE_BUTTON, "Remove"), 0,
                      wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    row->Add(queueList_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(buttonColumn, 0, wxALL, 0);
    return row;
}

wxBoxSizer* BuildQueuePanel::AssembleBottomRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* setActive = new wxButton(this, ID_SET_ACTIVE_BUTTON, "Set Current Build Queue as Active");
    auto* save = new wxButton(this, ID_SAVE_QUEUE_BUTTON, "Save Queue");
    auto* load = new wxButton(this, ID_LOAD_QUEUE_BUTTON, "Load Queue");
    statusBox_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                                wxTE_READONLY, wxDefaultValidator, "text");
    for (wxWindow* control : {static_cast<wxWindow*>(setActive), static_cast<wxWindow*>(save),
                              static_cast<wxWindow*>(load), static_cast<wxWindow*>(statusBox_)})
        row->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    return row;
}

void BuildQueuePanel::SetStatus(const wxString& text) {
    statusBox_->SetValue(text);
    statusBox_->SetToolTip(text);  // the box is narrower than the longer texts
}
