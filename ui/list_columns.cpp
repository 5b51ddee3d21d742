#include "ui/list_columns.h"

#include <wx/dataview.h>

#include <algorithm>

namespace {
/// Room around a cell's text (the renderer's padding and the grid line), and
/// around a heading (its button and the bolder face some themes give it).
constexpr int CellPadding = 16;
constexpr int HeadingPadding = 28;
}  // namespace

void EllipsizeColumns(wxDataViewListCtrl* list) {
    for (unsigned c = 0; c < list->GetColumnCount(); ++c)
        list->GetColumn(c)->GetRenderer()->EnableEllipsize(wxELLIPSIZE_END);
}

void FitColumnsToContents(wxDataViewListCtrl* list) {
    for (unsigned c = 0; c < list->GetColumnCount(); ++c) {
        wxDataViewColumn* column = list->GetColumn(c);
        int needed = list->GetTextExtent(column->GetTitle()).x + HeadingPadding;
        for (int row = 0; row < list->GetItemCount(); ++row)
            needed =
                std::max(needed, list->GetTextExtent(list->GetTextValue(row, c)).x + CellPadding);
        if (column->GetWidth() < needed) column->SetWidth(needed);
    }
}
