#include "ui/main/village_list.h"

#include <gtk/gtk.h>
#include <wx/settings.h>
#include <wx/vector.h>

#include <algorithm>

#include "game/records.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/list_columns.h"

namespace {
/// Rows the list shows without scrolling before the window is enlarged.
const int kRowsShown = 4;
/// Widest the list asks to be; wider rows scroll sideways instead of
/// pushing the window off the screen.
const int kWidestList = 640;

int PreferredWidth(GtkWidget* widget) {
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
    return natural;
}

int PreferredHeight(GtkWidget* widget) {
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_height(widget, &minimum, &natural);
    return natural;
}
}  // namespace

VillageList::VillageList(wxWindow* parent, wxWindowID id)
    : wxDataViewListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                         wxDV_SINGLE | wxDV_HORIZ_RULES | wxDV_VERT_RULES) {
    // Every column has a heading: a screen reader names the column by it.
    // TRANSLATORS: the heading of the column that numbers the villages.
    const wxString headings[] = {_("No."), _("Village Name"), _("Population"), _("Coordinates")};
    for (const wxString& heading : headings)
        AppendTextColumn(heading, wxDATAVIEW_CELL_INERT, wxCOL_WIDTH_AUTOSIZE, wxALIGN_LEFT);
    EllipsizeColumns(this);
}

void VillageList::Fill(const Account& account) {
    DeleteAllItems();
    const std::vector<Village>& villages = account.villages;
    for (size_t i = 0; i < villages.size(); ++i) {
        const Village& village = villages[i];
        wxString name = ToDisplay(village.name);
        // In words, so a screen reader says it too.
        // TRANSLATORS: %s is the name of the player's capital village.
        if (village.isCapital) name = wxString::Format(_("%s (capital)"), name);
        wxVector<wxVariant> row;
        row.push_back(wxString::Format("%zu", i + 1));
        row.push_back(name);
        row.push_back(ToDisplay(village.population));
        row.push_back(ToDisplay(village.coordinates));
        AppendItem(row, static_cast<wxUIntPtr>(i));
    }
    // Columns that cut with "..." no longer ask for their cells' width by themselves.
    FitColumnsToContents(this);
    FitToRows();
}

void VillageList::FitToRows() {
    GtkWidget* tree = GtkGetTreeView();
    gtk_tree_view_columns_autosize(GTK_TREE_VIEW(tree));
    int header = 0;
    if (GtkTreeViewColumn* first = gtk_tree_view_get_column(GTK_TREE_VIEW(tree), 0))
        header = PreferredHeight(gtk_tree_view_column_get_button(first));
    const int rows = GetItemCount();
    int width = PreferredWidth(tree);  // measures the rows, so it comes first
    const int allRows = PreferredHeight(tree);
    const int rowHeight = rows > 0 ? (allRows - header) / rows : allRows - header;
    const wxSize border = GetWindowBorderSize();
    int height = header + rowHeight * std::max(1, std::min(rows, kRowsShown));
    if (rows > kRowsShown) width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    width = std::min(width, kWidestList);
    SetMinSize(wxSize(width + border.x, height + border.y));
}

void VillageList::FocusWithoutSelecting() {
    GtkTreeView* tree = GTK_TREE_VIEW(GtkGetTreeView());
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree);
    if (gtk_tree_selection_count_selected_rows(selection) > 0) {
        gtk_widget_grab_focus(GTK_WIDGET(tree));
        return;
    }
    // A single-selection tree view selects its first row when it takes the
    // focus; in multiple mode it only puts the cursor there.
    const GtkSelectionMode mode = gtk_tree_selection_get_mode(selection);
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_MULTIPLE);
    gtk_widget_grab_focus(GTK_WIDGET(tree));
    gtk_tree_selection_set_mode(selection, mode);
}

void VillageList::SelectWithCursor(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    // In single selection the cursor row is the selected one.
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(GtkGetTreeView()), path, nullptr, FALSE);
    gtk_tree_path_free(path);
}

bool VillageList::Show(bool show) {
    // Hiding only the frame around the rows leaves the table, its headings
    // and its cells visible to assistive technology, which then reads a page
    // the user cannot see: the table and its columns are hidden with it.
    gtk_widget_set_visible(GtkGetTreeView(), show);
    for (unsigned column = 0; column < GetColumnCount(); ++column)
        GetColumn(column)->SetHidden(!show);
    const bool changed = wxDataViewListCtrl::Show(show);
    // Rows filled in while hidden are measured once they can be.
    if (show) FitToRows();
    return changed;
}
