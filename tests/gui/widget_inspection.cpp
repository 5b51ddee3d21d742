#include "gui/widget_inspection.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/window.h>

#include "ui/main/village_list.h"

namespace {
GtkWidget* FocusWidget(wxWindow* control) {
    if (auto* list = dynamic_cast<wxDataViewCtrl*>(control)) return list->GtkGetTreeView();
    return control->GetConnectWidget();
}
}  // namespace

wxString LabelledBy(wxWindow* control) {
    AtkObject* accessible = gtk_widget_get_accessible(FocusWidget(control));
    AtkRelationSet* relations = atk_object_ref_relation_set(accessible);
    if (!relations) return wxString();
    wxString label;
    AtkRelation* relation =
        atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
    GPtrArray* targets = relation ? atk_relation_get_target(relation) : nullptr;
    if (targets && targets->len > 0) {
        AtkObject* target = ATK_OBJECT(g_ptr_array_index(targets, 0));
        if (GTK_IS_ACCESSIBLE(target)) {
            GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(target));
            if (widget && GTK_IS_LABEL(widget))
                label = wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(widget)));
        }
    }
    g_object_unref(relations);
    return label;
}

wxString LabelFor(wxWindow* label) {
    AtkObject* accessible = gtk_widget_get_accessible(FocusWidget(label));
    AtkRelationSet* relations = atk_object_ref_relation_set(accessible);
    if (!relations) return wxString();
    wxString named;
    AtkRelation* relation =
        atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR);
    GPtrArray* targets = relation ? atk_relation_get_target(relation) : nullptr;
    if (targets && targets->len > 0) {
        const char* name = atk_object_get_name(ATK_OBJECT(g_ptr_array_index(targets, 0)));
        named = wxString::FromUTF8(name ? name : "(unnamed)");
    }
    g_object_unref(relations);
    return named;
}

bool HoldsWindowFocus(wxWindow* control) {
    wxWindow* top = wxGetTopLevelParent(control);
    if (!top || !GTK_IS_WINDOW(top->GetHandle())) return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    GtkWidget* own = FocusWidget(control);
    // A choice's focus sits on the button inside its combo box.
    return focus && (focus == own || (GTK_IS_COMBO_BOX(own) && gtk_widget_is_ancestor(focus, own)));
}

bool LabelsNothingBut(wxWindow* label, wxWindow* control) {
    AtkObject* accessible = gtk_widget_get_accessible(FocusWidget(label));
    AtkRelationSet* relations = atk_object_ref_relation_set(accessible);
    if (!relations) return true;
    AtkRelation* relation =
        atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR);
    GPtrArray* targets = relation ? atk_relation_get_target(relation) : nullptr;
    bool only = true;
    for (guint i = 0; targets && i < targets->len; ++i) {
        AtkObject* target = ATK_OBJECT(g_ptr_array_index(targets, i));
        GtkWidget* widget =
            GTK_IS_ACCESSIBLE(target) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(target)) : nullptr;
        if (!control || widget != FocusWidget(control)) only = false;
    }
    g_object_unref(relations);
    return only;
}

namespace {
AtkTable* Table(wxDataViewCtrl* list) {
    AtkObject* accessible = gtk_widget_get_accessible(list->GtkGetTreeView());
    return ATK_IS_TABLE(accessible) ? ATK_TABLE(accessible) : nullptr;
}
}  // namespace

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
    wxDataViewEvent changed(wxEVT_DATAVIEW_SELECTION_CHANGED, list, list->GetSelection());
    list->ProcessWindowEvent(changed);
}

void ActivateRow(VillageList* list, int row) {
    wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, list, list->RowToItem(row));
    list->ProcessWindowEvent(activated);
}
