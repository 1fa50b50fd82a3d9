#pragma once

// Layout and filling of the two list grids (whole list and filter result).
// All act on g_CurrentGrid.

#include <QString>

namespace platform {
class FlexGrid;
}

constexpr int kListColumns = 7;
extern const char* const kListHeaders[kListColumns];  // "Nr", "Autor", ...
constexpr int kFixedColumnsWidth = 7560;             // columns 0 to 5, twips
extern const QString kCheckGlyph;                    // "ü": a check mark in Wingdings
extern const QString kNoCycleShown;                  // "? ? ?" for a null cycle

void SetupListGrid();
void SetGridColumn(int col, double widthTwips, int firstAlignment, int secondAlignment);
// Fills the data rows from g_Recordset and closes it; row 1 current and selected.
void FillGridFromRecordset();
void AutoSizeColumn(int col);
void ShowFilterGrid(bool show);
void SetCheckMarkStyle();

// The margin of a column's header text when fitting it, in pixels.
int AutoSizeMargin(int col);

// The number in column 0 of a row; false for the blank row or a text that
// is not a whole number.
bool GridRowNumber(const platform::FlexGrid* grid, int row, int* number);
