#pragma once
// Column widths that follow what a list shows, whatever the text size.

class wxDataViewListCtrl;

/// Makes every column end a cell that is wider than it in "...", instead of cutting it bare.
void EllipsizeColumns(wxDataViewListCtrl* list);
/// Widens each column to its heading and its widest cell; a column is never
/// narrowed, so a width the user gave it stays.
void FitColumnsToContents(wxDataViewListCtrl* list);
