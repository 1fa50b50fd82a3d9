#pragma once

// Layout and filling of a list grid (the whole list or the filter result).
// Each operation takes the grid it acts on; the forms without a grid act on
// g_CurrentGrid.

#include <QString>

namespace platform {
class FlexGrid;
class Recordset;
}

constexpr int kListColumns = 7;
extern const char* const kListHeaders[kListColumns];  // "Nr", "Autor", ...
extern const QString kCheckGlyph;                    // "ü": a check mark in Wingdings
extern const QString kNoCycleShown;                  // "? ? ?" for a null cycle

// Headers, column widths and alignments, the sort mark on "Nr"; the sort
// state becomes "Nr" ascending. The row count stays.
void SetupListGrid(platform::FlexGrid* grid);
void SetupListGrid();
void SetGridColumn(platform::FlexGrid* grid, int col, double widthTwips, int firstAlignment, int secondAlignment);
// Fills the data rows from a record set of the list's columns and closes
// it; row 1 current and selected. It lets events run, so the record set is
// the caller's own, never the shared one.
void FillGridFromRecordset(platform::FlexGrid* grid, platform::Recordset& rs);
void FillGridFromRecordset(platform::Recordset& rs);
// Fits a column to its widest text.
void AutoSizeColumn(platform::FlexGrid* grid, int col);
void AutoSizeColumn(int col);
void ShowFilterGrid(bool show);
// The read mark's font and colour on the grid's current cell.
void SetCheckMarkStyle(platform::FlexGrid* grid);
void SetCheckMarkStyle();

// The margin of a column's header text when fitting it, in pixels.
int AutoSizeMargin(int col);

// The number in column 0 of a row; false for the blank row or a text that
// is not a whole number.
bool GridRowNumber(const platform::FlexGrid* grid, int row, int* number);
