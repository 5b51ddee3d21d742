/*
 * Builds small scripted villages and drives the section window's controls from code, so a test can
 * act as a user would. Fields from FieldOf go into a village, AccountWith wraps it, and
 * OpenQueuePage builds a page from the result. Choose, Click and SelectListRow dispatch their
 * events synchronously, so the handlers have finished when they return; AddRow chains them.
 * SectionPrompts supplies message box answers, which must be queued before the action that opens
 * the box. ChoiceTexts and ListRow read controls back as plain strings to compare.
 */
#include "gui/section_test_support.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/frame.h>

#include "gui/gui_test_support.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/selected_village.h"

// The base class is called first even when a scripted answer replaces its result, so the message
// is still recorded.
int SectionPrompts::ShowMessage(const wxString& message, const wxString& caption, long style,
                                wxWindow* parent) {
    const int shown = RecordingPrompts::ShowMessage(message, caption, style, parent);
    // An empty script falls back to the base answer; this check also keeps front() from being
    // called on an empty deque.
    if (messageAnswers.empty()) return shown;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

// Only notes the suggested name; the answer itself still comes from the base class.
wxString SectionPrompts::SelectFile(const wxString& message, const wxString& defaultDir,
                                    const wxString& defaultFile, const wxString& extension,
                                    const wxString& wildcard, int flags, wxWindow* parent) {
    defaultFiles.push_back(defaultFile);
    return RecordingPrompts::SelectFile(message, defaultDir, defaultFile, extension, wildcard,
                                        flags, parent);
}

ResourceField FieldOf(const std::string& type, int id, int level) {
    ResourceField field;
    field.type = type;
    field.fieldQuery = "id=" + std::to_string(id);
    field.level = std::to_string(level);
    field.production = "10";
    return field;
}

// Two Woodcutters share level 5, and the levels run from 0 to 20, so tests can meet both
// duplicates and extremes.
Village PlanningVillage() {
    Village village;
    village.name = "Planning";
    village.population = "50";
    village.cropProduction = "12";
    village.fields = {FieldOf("Woodcutter", 1, 3), FieldOf("Woodcutter", 2, 5),
                      FieldOf("Woodcutter", 3, 5), FieldOf("Woodcutter", 4, 7),
                      FieldOf("Clay Pit", 5, 20),  FieldOf("Iron Mine", 6, 0)};
    return village;
}

// The ids have gaps and levels differ within a type, so a field's id cannot be mistaken for its
// position in the list.
Village QueueFileVillage() {
    Village village;
    village.name = "Queue Village";
    village.fields = {FieldOf("Woodcutter", 1, 2), FieldOf("Woodcutter", 3, 1),
                      FieldOf("Woodcutter", 14, 0), FieldOf("Clay Pit", 5, 1),
                      FieldOf("Clay Pit", 6, 0)};
    return village;
}

Account AccountWith(const Village& village) {
    Account account;
    account.userName = "ada";
    account.villages.push_back(village);
    account.selectedVillage = 0;
    return account;
}

BuildQueuePanel* OpenQueuePage(const Account& account, Prompts& prompts) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "queue page", wxDefaultPosition, wxSize(800, 400));
    // The page is a child of the frame, so wxWidgets deletes it with the frame; callers must not
    // delete the returned pointer.
    auto* page = new BuildQueuePanel(frame, SelectedVillageOrEmpty(account), prompts);
    frame->Show(true);
    return page;
}

void Choose(wxChoice* choice, const std::string& text) {
    // Setting the selection from code sends no event, hence the one built below. A text the choice
    // lacks leaves the old selection in place, and the event then carries that one.
    choice->SetStringSelection(wxString::FromUTF8(text));
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    event.SetString(choice->GetStringSelection());
    choice->GetEventHandler()->ProcessEvent(event);
}

// Needs only the id, so it also reaches handlers bound on the window itself without a pointer to
// the button.
void Click(wxWindow* window, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void Click(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void SelectListRow(wxDataViewListCtrl* list, int row) {
    // Selecting from code sends no event; send the one a click sends.
    if (row >= 0)
        list->SelectRow(static_cast<unsigned>(row));
    else
        list->UnselectAll();
    // With row -1 the event carries an empty item, the way a cleared selection is reported.
    wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, list,
                          row >= 0 ? list->RowToItem(row) : wxDataViewItem());
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

void AddRow(BuildQueuePanel* page, const std::string& type, const std::string& level,
            const std::string& number) {
    // Each choice event is handled before the next call, so the page has reacted to the type
    // before level and number are picked.
    Choose(page->TypeChoice(), type);
    Choose(page->LevelChoice(), level);
    Choose(page->NumberChoice(), number);
    Click(page->AddButton());
}

std::vector<std::string> ChoiceTexts(const wxChoice* choice) {
    std::vector<std::string> texts;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        texts.push_back(choice->GetString(i).utf8_string());
    return texts;
}

std::vector<std::string> NumberTexts(int first, int last) {
    std::vector<std::string> texts;
    // Both ends are included: 1 and 3 give "1", "2", "3". A first above last gives an empty list.
    for (int n = first; n <= last; ++n) texts.push_back(std::to_string(n));
    return texts;
}

std::vector<std::string> ListRow(const wxDataViewListCtrl* list, int row) {
    std::vector<std::string> cells;
    for (unsigned column = 0; column < list->GetColumnCount(); ++column)
        cells.push_back(list->GetTextValue(static_cast<unsigned>(row), column).utf8_string());
    return cells;
}
