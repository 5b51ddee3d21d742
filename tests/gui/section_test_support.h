#pragma once
// Helpers for the section window tests: scripted villages, a section window
// or a lone page in a plain frame, and events sent the way controls send them.

#include <deque>
#include <string>
#include <vector>

#include "game/records.h"
#include "gui/gui_test_support.h"

class BuildQueuePanel;
class wxButton;
class wxChoice;
class wxDataViewListCtrl;
class wxWindow;

/// RecordingPrompts that also keep the default file name of each file selector
/// and answer message boxes from a script.
class SectionPrompts : public RecordingPrompts {
public:
    int ShowMessage(const wxString& message, const wxString& caption, long style,
                    wxWindow* parent) override;
    wxString SelectFile(const wxString& message, const wxString& defaultDir,
                        const wxString& defaultFile, const wxString& extension,
                        const wxString& wildcard, int flags, wxWindow* parent) override;

    std::vector<wxString> defaultFiles;
    /// Answers of the next message boxes; wxOK when empty (questions go through Ask).
    std::deque<int> messageAnswers;
};

/// A resource field of the given type, query "id=" + id, and level.
ResourceField FieldOf(const std::string& type, int id, int level);
/// Woodcutters id=1..4 at levels 3, 5, 5 and 7, a clay pit at 20 and an iron mine at 0.
Village PlanningVillage();
/// Woodcutters id=1 (2), id=3 (1), id=14 (0); clay pits id=5 (1), id=6 (0).
Village QueueFileVillage();
/// An account whose only village is the given one, selected.
Account AccountWith(const Village& village);

/// A build queue page in a fresh plain frame, built from the account, asking through `prompts`.
BuildQueuePanel* OpenQueuePage(const Account& account, Prompts& prompts);

/// Selects the text in the choice and sends the choice event a user's pick sends.
void Choose(wxChoice* choice, const std::string& text);
/// Sends a button click with the id to the window.
void Click(wxWindow* window, int id);
/// Clicks the button as a user would: the button's own handlers run.
void Click(wxButton* button);
/// Selects a row of the list (-1: none) as a click would.
void SelectListRow(wxDataViewListCtrl* list, int row);
/// Chooses type, level and number on the page and presses Add.
void AddRow(BuildQueuePanel* page, const std::string& type, const std::string& level,
            const std::string& number);

/// The texts of a choice, in order.
std::vector<std::string> ChoiceTexts(const wxChoice* choice);
/// The texts "first" .. "last".
std::vector<std::string> NumberTexts(int first, int last);
/// The cells of a list row, read through the list's own API.
std::vector<std::string> ListRow(const wxDataViewListCtrl* list, int row);
