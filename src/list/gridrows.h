#pragma once

// Rows, sorting and selection of the list grids; all act on g_CurrentGrid.

// Selects the current row (columns 1 to 6) and updates the selection panel.
void SelectGridRow();
// Writes "row/rows" into the selection panel and notes the current number.
void UpdateSelectionPanel();
// Sorts by a header click on column c.
void SortGridByColumn(int c);
// Puts the sort mark on the current cell and sorts by its column.
void SortWithArrow(bool ascending, int code);
// Sorts again by the sort state, the mark untouched.
void ResortGrid();
// The first row holding nr, made current, selected and brought to the middle
// of the view; -1 (nothing changed) when no row holds it.
int FindRowByNr(int nr);
// Fills the current row from the HEFTLIST row selected by g_SqlText.
void RefreshGridRow(bool skipResort);
// A row for nr at the end (or the blank row), made current.
void AppendGridRow(int nr);
// Removes nr's row (from both grids while the filter grid is current);
// 0 when it was removed from the current grid, else nr.
int RemoveGridRowByNr(int nr);
// Removes the current row; a grid keeps one blank row.
void RemoveCurrentGridRow();

// The sort code of a column for a direction (numeric for "Nr" and "AL").
int SortCodeFor(int col, bool descending);
