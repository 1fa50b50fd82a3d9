/*
 * Sorts a list grid, finds and selects its rows, and adds, refreshes and removes single entries.
 * Most operations work on the grid's current row or column, so a lookup such as FindRowByNr comes
 * before the step that changes or removes the row. The sort state in g_SortColumn and
 * g_SortDirection (true for descending) is shared by both grids, and UpdateSelectionPanel keeps
 * the selected number in g_CurrentNr. RefreshGridRow ties the parts together: it reads the entry,
 * fills the row, widens g_MinNr and g_MaxNr, then moves the row to its sorted place and into view.
 */
#include "listgrids/gridrows.h"

#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/store.h"
#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"
#include "platform/flexgrid.h"
#include "platform/units.h"

#include <algorithm>
#include <vector>

using platform::FlexGrid;

// "Nr" and "AL" compare as numbers, so 9 comes before 10. A column outside 0 to 6 gives kSortNone,
// on which SortGridByColumn and ResortGrid leave the rows as they are.
int SortCodeFor(int col, bool descending) {
  if (col == 0 || col == 3)
    return descending ? FlexGrid::kSortNumericDescending : FlexGrid::kSortNumericAscending;
  if (col >= 1 && col <= 6)
    return descending ? FlexGrid::kSortGenericDescending : FlexGrid::kSortGenericAscending;
  return FlexGrid::kSortNone;
}

void UpdateSelectionPanel(FlexGrid* grid) {
  if (!grid) return;
  // The header is not counted: row 3 of a grid with 11 rows shows as "3/10".
  SetStatus(kPanelSelection, QStringLiteral("%1/%2").arg(grid->row()).arg(grid->rows() - 1));
  int nr = 0;
  // On the header or the blank row g_CurrentNr keeps its last value, which lets HandleGridClick
  // find the entry again after a sort.
  if (GridRowNumber(grid, grid->row(), &nr)) g_CurrentNr = nr;
}

void UpdateSelectionPanel() { UpdateSelectionPanel(g_CurrentGrid); }

void SelectGridRow(FlexGrid* grid) {
  if (!grid) return;
  // This moves the current column to 1; code that needs another column current must set it after
  // this call.
  grid->setCol(1);
  grid->setColSel(kListColumns - 1);
  UpdateSelectionPanel(grid);
}

void SelectGridRow() { SelectGridRow(g_CurrentGrid); }

// The caller must have made the header cell of the sort column current, as the mark, the bold font
// and the sort all go by the current cell.
void SortWithArrow(FlexGrid* grid, bool ascending, int code) {
  grid->setCellFontBold(true);
  if (MainWindow()) grid->setCellPicture(SortMark(ascending));
  grid->sort(code);
}

void SortGridByColumn(FlexGrid* grid, int c) {
  // Row 0 stays current afterwards; the caller has to select a data row again.
  grid->setRow(0);
  SetStatus(kPanelStatus, QStringLiteral("Sortiere nach ") + grid->textMatrix(0, c) + QStringLiteral(" ..."));
  if (c != g_SortColumn) {
    // A new column starts at false and is flipped below, so its first click sorts descending and
    // its second ascending. The old column loses its mark and bold font while row 0 is current.
    g_SortDirection = false;
    if (g_SortColumn >= 0 && g_SortColumn < grid->cols()) {
      grid->setCol(g_SortColumn);
      grid->setCellPicture(QPixmap());
      grid->setCellFontBold(false);
    }
  }
  grid->setCol(c);
  g_SortColumn = c;
  g_SortDirection = !g_SortDirection;
  const int code = SortCodeFor(c, g_SortDirection);
  if (code != FlexGrid::kSortNone) SortWithArrow(grid, !g_SortDirection, code);
  SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
}

void SortGridByColumn(int c) { SortGridByColumn(g_CurrentGrid, c); }

void ResortGrid(FlexGrid* grid) {
  // The highlight is off while the rows move and then returns to its earlier setting. The sort
  // column stays the current column.
  const int highlight = grid->highLight();
  grid->setHighLight(FlexGrid::kHighlightNever);
  grid->setCol(g_SortColumn);
  const int code = SortCodeFor(g_SortColumn, g_SortDirection);
  if (code != FlexGrid::kSortNone) grid->sort(code);
  grid->setHighLight(highlight);
}

void ResortGrid() { ResortGrid(g_CurrentGrid); }

void RestoreSort(FlexGrid* grid, int column, bool descending) {
  g_SortColumn = column;
  g_SortDirection = descending;
  ResortGrid(grid);
}

namespace {

// The first row from the top holding nr, -1 when none. A grid in number
// order is searched by halves; any other one row by row.
int FirstRowWithNr(const FlexGrid* grid, int nr) {
  std::vector<int> candidates;
  // A false result means the grid cannot answer by number, and the rows are scanned instead.
  // Candidates are checked again, so the header and rows with another number drop out.
  if (grid->rowsWithNumber(0, nr, &candidates)) {
    for (int r : candidates) {
      int n = 0;
      if (r >= 1 && GridRowNumber(grid, r, &n) && n == nr) return r;
    }
    return -1;
  }
  for (int r = 1; r < grid->rows(); ++r) {
    int n = 0;
    if (GridRowNumber(grid, r, &n) && n == nr) return r;
  }
  return -1;
}

// Makes row found current, selected and about in the middle of the view.
void BringRowToMiddle(FlexGrid* grid, int found) {
  const int heightTwips = static_cast<int>(platform::PixelsToTwips(grid->height()));
  // At least 1, so a height of 0 cannot cause a division by zero below. Row 1 stands for all data
  // rows.
  const int rowHeight = std::max(1, grid->rowHeight(grid->rows() > 1 ? 1 : 0));
  const int v = (heightTwips - grid->rowHeight(0)) / rowHeight;
  // With a height of 6000 twips and rows and header of 240, v is 24 and h is 12: row 100 gets top
  // row 89 and shows as the twelfth. For row 5 the result would be -6, so the top row is 1.
  const int h = std::max(1, v / 2);
  grid->setTopRow(std::max(1, found - h + 1));
  grid->setRow(found);
  SelectGridRow(grid);
}

// The refreshed row's number is in the table: the range only widens.
void WidenNrRange(int nr) {
  // Two zeros mean that no range is known. Widening from there would keep 0 as the minimum, so the
  // range is read from the table. A failed read does not stop the row refresh.
  if (g_MinNr == 0 && g_MaxNr == 0) {
    try {
      GetNrRange(QStringLiteral(";"), g_MinNr, g_MaxNr);  // the table was empty, or is read for the first time
    } catch (const platform::DbError&) {
    }
    return;
  }
  g_MinNr = std::min(g_MinNr, nr);
  g_MaxNr = std::max(g_MaxNr, nr);
}

}  // namespace

int FindRowByNr(FlexGrid* grid, int nr) {
  if (!grid) return -1;
  const int found = FirstRowWithNr(grid, nr);
  if (found < 0) return -1;
  BringRowToMiddle(grid, found);
  return found;
}

int FindRowByNr(int nr) { return FindRowByNr(g_CurrentGrid, nr); }

int FillGridRow(FlexGrid* grid, const platform::Recordset& rs) {
  const int r = grid->row();
  const int nr = rs.value(QStringLiteral("Nr")).toInt();
  grid->setTextMatrix(r, 0, QString::number(nr));
  grid->setTextMatrix(r, 1, rs.value(QStringLiteral("Autor")).toString());
  grid->setTextMatrix(r, 2, rs.value(QStringLiteral("Titel")).toString());
  const int edition = rs.value(QStringLiteral("Auflage")).toInt();
  // The row may still show older values, so an edition of 0 is written as an empty text rather
  // than skipped, as a fresh fill can do.
  grid->setTextMatrix(r, 3, edition != 0 ? QString::number(edition) : QString());
  const QVariant cycle = rs.value(QStringLiteral("Zyklus"));
  grid->setTextMatrix(r, 4, cycle.isNull() ? kNoCycleShown : cycle.toString());
  // setText and SetCheckMarkStyle act on the current cell, so column 5 has to be current.
  grid->setCol(5);
  if (rs.value(QStringLiteral("GL")).toBool()) {
    grid->setText(kCheckGlyph);
    SetCheckMarkStyle(grid);
  } else {
    grid->setText(QString());
  }
  // A null remark shows empty: the row never keeps a remark the entry lost.
  grid->setTextMatrix(r, 6, rs.value(QStringLiteral("Bemerkung")).toString());
  WidenNrRange(nr);
  return nr;
}

void RefreshGridRow(FlexGrid* grid, const QString& sql, bool skipResort) {
  try {
    // If the query fails, g_Recordset ends up null and the row keeps its texts; it also keeps them
    // when no record is found.
    g_Recordset = OpenRecordset(*g_CollectionDb, sql, platform::Recordset::Type::ForwardOnly);
  } catch (const platform::DbError&) {
    g_Recordset.reset();
    return;
  }
  if (!g_Recordset->eof()) {
    const int r = grid->row();
    const int nr = FillGridRow(grid, *g_Recordset);
    if (!skipResort) {
      // Only this row changed: it moves to its place, the others stay.
      const int highlight = grid->highLight();
      grid->setHighLight(FlexGrid::kHighlightNever);
      grid->setCol(g_SortColumn);
      const int row = grid->resortRow(r, SortCodeFor(g_SortColumn, g_SortDirection));
      grid->setHighLight(highlight);
      int n = 0;
      // The row reported by the grid is used only if it really holds nr; otherwise the number is
      // searched for.
      if (GridRowNumber(grid, row, &n) && n == nr)
        BringRowToMiddle(grid, row);
      else
        FindRowByNr(grid, nr);
    }
  }
  if (g_Recordset) g_Recordset->close();
}

void RefreshGridRow(const QString& sql, bool skipResort) { RefreshGridRow(g_CurrentGrid, sql, skipResort); }

void NoteNrGone(int nr) {
  // Only the ends of the range matter: with 10 to 50, losing 30 changes nothing, while losing 50
  // calls for a new read. Call this after the number has left the table, or the old range comes
  // back.
  if (nr != g_MinNr && nr != g_MaxNr) return;
  try {
    GetNrRange(QStringLiteral(";"), g_MinNr, g_MaxNr);
  } catch (const platform::DbError&) {
  }
}

void AppendGridRow(FlexGrid* grid, int nr) {
  // Fewer than three rows means at most one data row; if that is the blank one, it is used instead
  // of adding another. Only the number is written here, the other cells are left to the caller.
  if (grid->rows() < 3 && grid->textMatrix(1, 0).isEmpty()) {
    grid->setRow(1);
  } else {
    grid->setRows(grid->rows() + 1);
    grid->setRow(grid->rows() - 1);
    grid->setTopRow(grid->rows() - 1);
  }
  grid->setTextMatrix(grid->row(), 0, QString::number(nr));
}

void AppendGridRow(int nr) { AppendGridRow(g_CurrentGrid, nr); }

void RemoveCurrentGridRow(FlexGrid* grid) {
  if (grid->rows() < 3) {
    if (IsFilterGrid(grid)) DisableListCommands();
    // The blank row is added before the last entry goes: 2 rows become 3, then 2 again, header and
    // blank row.
    grid->setRows(grid->rows() + 1);
  }
  grid->removeItem(grid->row());
}

int RemoveGridRowByNr(FlexGrid* grid, int nr) {
  if (!grid) return nr;
  // The lookup also makes the row current, which RemoveCurrentGridRow relies on. The same holds
  // for the whole list below. When grid is the whole list, the filter grid is not touched.
  if (FindRowByNr(grid, nr) == -1) return nr;
  if (IsFilterGrid(grid)) {
    FlexGrid* list = WholeListGrid();
    if (FindRowByNr(list, nr) != -1) RemoveCurrentGridRow(list);
  }
  RemoveCurrentGridRow(grid);
  return 0;
}

int RemoveGridRowByNr(int nr) { return RemoveGridRowByNr(g_CurrentGrid, nr); }
