/*
 * Looks beneath wxWidgets controls at their GTK widgets and ATK objects, and works controls by
 * sending them events. Label questions go from a control to its focus widget, along an ATK
 * relation to the target objects, and back to a widget or a name; list questions go through the
 * tree view's table interface. Objects from ATK calls with "ref" in their name are released here,
 * the others are borrowed. The events are handled before the sending function returns, so a test
 * can check the outcome at once.
 */
#include "gui/widget_inspection.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/window.h>

#include <vector>

#include "ui/main/village_list.h"

namespace {
// A list's outer widget is a scrolled window; the tree view inside it takes the focus and is the
// one whose accessible object is asked.
GtkWidget* FocusWidget(wxWindow* control) {
    if (auto* list = dynamic_cast<wxDataViewCtrl*>(control)) return list->GtkGetTreeView();
    return control->GetConnectWidget();
}

/// The objects the control's relation of this type points at. Their widgets own
/// them, so they outlive the relation set.
std::vector<AtkObject*> RelationTargets(wxWindow* control, AtkRelationType type) {
    std::vector<AtkObject*> objects;
    AtkRelationSet* relations =
        atk_object_ref_relation_set(gtk_widget_get_accessible(FocusWidget(control)));
    if (!relations) return objects;
    AtkRelation* relation = atk_relation_set_get_relation_by_type(relations, type);
    // The array belongs to the relation and goes with the set, so the targets are copied out
    // before the set is released.
    GPtrArray* targets = relation ? atk_relation_get_target(relation) : nullptr;
    for (guint i = 0; targets && i < targets->len; ++i)
        objects.push_back(ATK_OBJECT(g_ptr_array_index(targets, i)));
    g_object_unref(relations);
    return objects;
}

// An AtkObject need not stand for a widget, so callers have to expect nullptr.
GtkWidget* WidgetOf(AtkObject* object) {
    return GTK_IS_ACCESSIBLE(object) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) : nullptr;
}

wxString NameOf(AtkObject* object) {
    const char* name = atk_object_get_name(object);
    return name ? wxString::FromUTF8(name) : wxString();
}
}  // namespace

wxString LabelledBy(wxWindow* control) {
    const std::vector<AtkObject*> labels = RelationTargets(control, ATK_RELATION_LABELLED_BY);
    GtkWidget* widget = labels.empty() ? nullptr : WidgetOf(labels.front());
    if (!widget || !GTK_IS_LABEL(widget)) return wxString();
    return wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(widget)));
}

// "(unnamed)" tells a label that names a control without an accessible name from a label that
// names nothing, which gives "".
wxString LabelFor(wxWindow* label) {
    const std::vector<AtkObject*> named = RelationTargets(label, ATK_RELATION_LABEL_FOR);
    if (named.empty()) return wxString();
    const wxString name = NameOf(named.front());
    return name.empty() ? wxString("(unnamed)") : name;
}

bool HoldsWindowFocus(wxWindow* control) {
    wxWindow* top = wxGetTopLevelParent(control);
    if (!top || !GTK_IS_WINDOW(top->GetHandle())) return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    GtkWidget* own = FocusWidget(control);
    // A choice's focus sits on the button inside its combo box.
    return focus && (focus == own || (GTK_IS_COMBO_BOX(own) && gtk_widget_is_ancestor(focus, own)));
}

// A label without targets passes. With a null control a single target is enough to fail, which
// asks whether the label names nothing at all.
bool LabelsNothingBut(wxWindow* label, wxWindow* control) {
    for (AtkObject* target : RelationTargets(label, ATK_RELATION_LABEL_FOR))
        if (!control || WidgetOf(target) != FocusWidget(control)) return false;
    return true;
}

// Accepts descendants of the control's outer widget, so focus on a list's heading counts here,
// while HoldsWindowFocus wants the tree view itself.
bool FocusWithin(wxWindow* control) {
    wxWindow* top = wxGetTopLevelParent(control);
    if (!top || !GTK_IS_WINDOW(top->GetHandle())) return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    return focus &&
           (focus == control->GetHandle() || gtk_widget_is_ancestor(focus, control->GetHandle()));
}

namespace {
AtkTable* Table(wxDataViewCtrl* list) {
    AtkObject* accessible = gtk_widget_get_accessible(list->GtkGetTreeView());
    return ATK_IS_TABLE(accessible) ? ATK_TABLE(accessible) : nullptr;
}
}  // namespace

// -1 means there is no table interface, which keeps it apart from an empty list's 0.
int AccessibleRowCount(wxDataViewCtrl* list) {
    AtkTable* table = Table(list);
    return table ? atk_table_get_n_rows(table) : -1;
}

int AccessibleColumnCount(wxDataViewCtrl* list) {
    AtkTable* table = Table(list);
    return table ? atk_table_get_n_columns(table) : -1;
}

wxString AccessibleCell(wxDataViewCtrl* list, int row, int column) {
    AtkTable* table = Table(list);
    AtkObject* cell = table ? atk_table_ref_at(table, row, column) : nullptr;
    if (!cell) return wxString();
    const char* name = atk_object_get_name(cell);
    // The name belongs to the cell, so it is copied before the cell is released.
    wxString text = name ? wxString::FromUTF8(name) : wxString();
    g_object_unref(cell);
    return text;
}

wxString AccessibleColumnHeader(wxDataViewCtrl* list, int column) {
    AtkTable* table = Table(list);
    AtkObject* header = table ? atk_table_get_column_header(table, column) : nullptr;
    const char* name = header ? atk_object_get_name(header) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}

namespace {
// Adds an object before its children. One that is not visible or has no name is left out, but its
// children are still searched.
void CollectVisibleNames(AtkObject* object, std::vector<wxString>& names) {
    AtkStateSet* states = atk_object_ref_state_set(object);
    const bool visible = atk_state_set_contains_state(states, ATK_STATE_VISIBLE);
    g_object_unref(states);
    if (visible && !NameOf(object).empty()) names.push_back(NameOf(object));
    for (int i = 0; i < atk_object_get_n_accessible_children(object); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        if (!child) continue;
        CollectVisibleNames(child, names);
        g_object_unref(child);
    }
}
}  // namespace

std::vector<wxString> LabelledControls(wxWindow* text) {
    std::vector<wxString> names;
    for (AtkObject* target : RelationTargets(text, ATK_RELATION_LABEL_FOR))
        names.push_back(NameOf(target));
    return names;
}

std::vector<wxString> VisibleAccessibleNames(wxWindow* window) {
    std::vector<wxString> names;
    CollectVisibleNames(gtk_widget_get_accessible(window->GetHandle()), names);
    return names;
}

// Looks at direct children, not deeper, and relies on wxWidgets tabbing in the order of the child
// list.
std::vector<wxWindow*> TabOrder(wxWindow* parent) {
    std::vector<wxWindow*> order;
    for (wxWindow* child : parent->GetChildren())
        if (child->IsShown() && child->IsEnabled() && child->AcceptsFocusFromKeyboard())
            order.push_back(child);
    return order;
}

void ChooseRow(VillageList* list, int row) {
    if (row >= 0)
        list->SelectRow(static_cast<unsigned>(row));
    else
        list->UnselectAll();
    // Sent after the selection has changed, so a handler that asks the list finds the new row; for
    // a cleared selection the event carries an invalid item.
    wxDataViewEvent changed(wxEVT_DATAVIEW_SELECTION_CHANGED, list, list->GetSelection());
    list->ProcessWindowEvent(changed);
}

void ActivateRow(VillageList* list, int row) {
    // The cast picks the other overload; without it this function would call itself without end.
    ActivateRow(static_cast<wxDataViewListCtrl*>(list), row);
}

void ActivateRow(wxDataViewListCtrl* list, int row) {
    wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, list, list->RowToItem(row));
    list->ProcessWindowEvent(activated);
}

void ClickButton(wxWindow* button) {
    // Handlers bound on a parent can match by id, so the event carries the button's. Whether the
    // button is enabled is not asked.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}
