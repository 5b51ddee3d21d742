#pragma once
// What the GUI tests read from the toolkit underneath: label relations,
// keyboard focus, and the village list's rows and the buttons as the user
// works them.

#include <wx/string.h>

#include <vector>

class VillageList;
class wxDataViewCtrl;
class wxDataViewListCtrl;
class wxWindow;

/// The text of the label related to the control ("labelled by"), or "".
wxString LabelledBy(wxWindow* control);
/// Whether the control holds its window's keyboard focus (also while the
/// window is not the active one, as under the test display).
bool HoldsWindowFocus(wxWindow* control);
/// False when the label tells screen readers it names any control but this one.
bool LabelsNothingBut(wxWindow* label, wxWindow* control);
/// Rows, columns, one cell's text and a column's header as a screen reader
/// gets them from the list's table interface.
int AccessibleRowCount(wxDataViewCtrl* list);
int AccessibleColumnCount(wxDataViewCtrl* list);
wxString AccessibleCell(wxDataViewCtrl* list, int row, int column);
wxString AccessibleColumnHeader(wxDataViewCtrl* list, int column);
/// Whether the window's keyboard focus is on the control or on a part of it,
/// such as a heading of a list.
bool FocusWithin(wxWindow* control);
/// Accessible names of the controls the text is the label of ("label for").
std::vector<wxString> LabelledControls(wxWindow* text);
/// The names a screen reader may read in a window: of every object anywhere
/// in its accessible tree that says it is visible.
std::vector<wxString> VisibleAccessibleNames(wxWindow* window);
/// The shown controls of a window that Tab visits, in Tab order.
std::vector<wxWindow*> TabOrder(wxWindow* parent);

/// Selects a row (or clears the selection for -1) as a click does.
void ChooseRow(VillageList* list, int row);
/// Activates a row as a double click or Enter does.
void ActivateRow(VillageList* list, int row);
void ActivateRow(wxDataViewListCtrl* list, int row);
/// Sends the click a press on the button sends, starting at the button.
void ClickButton(wxWindow* button);
/// The accessible name of the control the label names ("label for"), or "".
wxString LabelFor(wxWindow* label);
