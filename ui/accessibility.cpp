/*
 * Reaches through a wxWindow to its GTK widget and that widget's ATK object, where names and label
 * relations are kept for assistive technology. Naming and relating both go through Accessible;
 * when it finds no widget or object they change nothing, and a name asked for comes back empty.
 */
#include "ui/accessibility.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/window.h>

namespace {

/// The widget that takes the focus and that assistive technology looks at.
GtkWidget* FocusWidget(wxWindow* control) {
    // The outer widget of a list is only a scrolling frame; a name set there would miss the tree
    // view that gets the focus.
    if (auto* list = dynamic_cast<wxDataViewCtrl*>(control)) return list->GtkGetTreeView();
    return control->GetConnectWidget();
}

AtkObject* Accessible(wxWindow* control) {
    GtkWidget* widget = FocusWidget(control);
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

}  // namespace

void SetAccessibleName(wxWindow* control, const wxString& name) {
    if (AtkObject* accessible = Accessible(control))
        atk_object_set_name(accessible, name.utf8_str());
}

wxString AccessibleName(wxWindow* control) {
    AtkObject* accessible = Accessible(control);
    const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}

void RelateLabel(wxWindow* label, wxWindow* control) {
    AtkObject* text = Accessible(label);
    AtkObject* target = Accessible(control);
    if (!text || !target) return;
    // An ATK relation points one way, so each side gets its own.
    atk_object_add_relationship(target, ATK_RELATION_LABELLED_BY, text);
    atk_object_add_relationship(text, ATK_RELATION_LABEL_FOR, target);
}

void LabelNoControl(wxWindow* text) {
    GtkWidget* widget = text->GetHandle();
    if (widget && GTK_IS_LABEL(widget)) gtk_label_set_mnemonic_widget(GTK_LABEL(widget), nullptr);
}
