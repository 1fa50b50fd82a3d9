#pragma once

// Rows, sorting and selection of a list grid. Each operation takes the grid
// it acts on; the forms without a grid act on g_CurrentGrid.

#include <QString>

namespace platform {
class FlexGrid;
class Recordset;
}  // namespace platform

// Selects the current row (columns 1 to 6) and updates the selection panel.
void SelectGridRow(platform::FlexGrid* grid);
void SelectGridRow();
// Writes "row/rows" into the selection panel and notes the current number.
void UpdateSelectionPanel(platform::FlexGrid* grid);
void UpdateSelectionPanel();
// Sorts by a header click on column c.
void SortGridByColumn(platform::FlexGrid* grid, int c);
void SortGridByColumn(int c);
// Puts the sort mark on the current cell and sorts by its column.
void SortWithArrow(platform::FlexGrid* grid, bool ascending, int code);
// Sorts again by the sort state, the mark untouched.
void ResortGrid(platform::FlexGrid* grid);
void ResortGrid();
// Makes column and direction the sort state and sorts the grid by it.
void RestoreSort(platform::FlexGrid* grid, int column, bool descending);
// The first row holding nr, made current, selected and brought to the middle
// of the view; -1 (nothing changed) when no row holds it.
int FindRowByNr(platform::FlexGrid* grid, int nr);
int FindRowByNr(int nr);
// Fills the current row from the HEFTLIST row that sql selects (in practice
// BuildSelectEntrySql's); sql stays in g_SqlText. The number range only
// widens here: a path that takes a number out of the table calls NoteNrGone.
void RefreshGridRow(platform::FlexGrid* grid, const QString& sql, bool skipResort);
void RefreshGridRow(const QString& sql, bool skipResort);
// Fills the current row from the current record of a record set of HEFTLIST
// rows (its columns by name), as RefreshGridRow does; returns its number.
int FillGridRow(platform::FlexGrid* grid, const platform::Recordset& rs);
// A number left the table: g_MinNr and g_MaxNr are read again when it was one of them.
void NoteNrGone(int nr);
// A row for nr at the end (or the blank row), made current.
void AppendGridRow(platform::FlexGrid* grid, int nr);
void AppendGridRow(int nr);
// Removes nr's row (from the whole list too when grid is the filter grid);
// 0 when it was removed from grid, else nr.
int RemoveGridRowByNr(platform::FlexGrid* grid, int nr);
int RemoveGridRowByNr(int nr);
// Removes the current row; a grid keeps one blank row.
void RemoveCurrentGridRow(platform::FlexGrid* grid);

// The sort code of a column for a direction (numeric for "Nr" and "AL").
int SortCodeFor(int col, bool descending);
