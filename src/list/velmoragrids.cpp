// The main window's two list grids: their making and their mouse, key and
// timer events (both grids act on g_CurrentGrid).

#include "list/frm_velmora.h"

#include "core/globals.h"
#include "core/roman.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "platform/units.h"

#include <QCursor>
#include <QMenu>
#include <QTableView>

// Each lambda captures its own grid pointer, so one set of handlers serves both grids and can
// still tell which one sent the event. The handlers then work on g_CurrentGrid, mostly without a
// null test, and this method does not set it: it must point to a grid before the first event
// arrives.
void frm_velmora::BuildGrids() {
  for (platform::FlexGrid** slot : {&fg_heftliste, &fg_filter}) {
    auto* grid = new platform::FlexGrid(client_);
    grid->setCols(kListColumns);
    grid->setFont(platform::DialogFont());
    *slot = grid;
    connect(grid, &platform::FlexGrid::clicked, this, [this, grid] { Grid_Click(grid); });
    connect(grid, &platform::FlexGrid::doubleClicked, this, [this, grid] { Grid_DblClick(grid); });
    connect(grid, &platform::FlexGrid::keyDown, this,
            [this, grid](int key, int shift) { Grid_KeyDown(grid, key, shift); });
    connect(grid, &platform::FlexGrid::keyUp, this, [this, grid](int, int) { Grid_KeyUp(grid); });
    connect(grid, &platform::FlexGrid::mouseDown, this,
            [this, grid](int button, int, double, double) { Grid_MouseDown(grid, button); });
    // While a grid has the focus, each tick refreshes the selection panel and g_CurrentNr, so a
    // change of row by any means shows up there.
    connect(grid, &platform::FlexGrid::gotFocus, this, [this] { tim_sgrid.start(); });
    connect(grid, &platform::FlexGrid::lostFocus, this, [this] { tim_sgrid.stop(); });
  }
  fg_filter->setVisible(false);
}

// The null pointer asks only whether there is a number. The header row gives false too, as its
// text "Nr" is no number.
bool frm_velmora::CurrentRowHoldsNumber() const { return GridRowNumber(g_CurrentGrid, g_CurrentGrid->row(), nullptr); }

void frm_velmora::Grid_Click(platform::FlexGrid* grid) {
  // In the filter result the blank row must not react. The test reads the current row, not the one
  // under the mouse, so while the blank row is current even a header click is dropped.
  if (grid == fg_filter && !CurrentRowHoldsNumber()) return;
  HandleGridClick();
}

void frm_velmora::Grid_DblClick(platform::FlexGrid* grid) {
  if (grid == fg_filter && !CurrentRowHoldsNumber()) return;
  HandleGridDblClick();
}

void frm_velmora::Grid_KeyDown(platform::FlexGrid* grid, int keyCode, int) {
  if (grid == fg_filter && !CurrentRowHoldsNumber()) return;
  if (keyCode == platform::key::kEnter) mnu_edit_Click();
}

void frm_velmora::Grid_KeyUp(platform::FlexGrid*) { UpdateSelectionPanel(); }

void frm_velmora::Grid_MouseDown(platform::FlexGrid* grid, int button) {
  if (grid == fg_filter && !CurrentRowHoldsNumber()) return;
  platform::FlexGrid* current = g_CurrentGrid;
  if (button == 2 && current->mouseRow() > 0) {
    // The row becomes current before SelectGridRow, which selects the current row and notes its
    // number in g_CurrentNr; the menu opens only then.
    current->setRow(current->mouseRow());
    SelectGridRow();
    mnu_bearbeiten->popup(QCursor::pos());
  }
}

void frm_velmora::tim_sgrid_Timer() { UpdateSelectionPanel(); }

void frm_velmora::HandleGridClick() {
  platform::FlexGrid* grid = g_CurrentGrid;
  const int mouseRow = grid->mouseRow();
  const int mouseCol = grid->mouseCol();
  if (mouseRow == 0) {
    SortGridByColumn(mouseCol);
    // The sort leaves the header row current, so the noted entry is looked up at its new place.
    // With g_CurrentNr 0 and g_MinNr 5, number 5 is sought instead.
    FindRowByNr(std::max(g_CurrentNr, g_MinNr));
  }
  // Cleared first, so that the tip of a cycle cell does not linger over other cells. A result of 4
  // below shows "Zyklus = 4"; 0 or less shows none.
  grid->setToolTipText(QString());
  if (mouseCol == 4) {
    const int n = RomanToNumber(grid->textMatrix(mouseRow, 4));
    if (n > 0) grid->setToolTipText(QStringLiteral("Zyklus = %1").arg(n));
  }
  UpdateSelectionPanel();
}

void frm_velmora::HandleGridDblClick() {
  platform::FlexGrid* grid = g_CurrentGrid;
  if (grid->mouseRow() == 0)
    FitColumnAtCursor();
  else if (grid->mouseRow() > 0)
    mnu_edit_Click();
}

void frm_velmora::FitColumnAtCursor() {
  platform::FlexGrid* grid = g_CurrentGrid;
  QTableView* view = grid->widget();
  if (!view) return;
  // The cursor comes in screen pixels, column positions in twips: the point is mapped into the
  // view, freed of the frame and then converted.
  const QPoint local = view->mapFromGlobal(QCursor::pos());
  const int x = static_cast<int>(platform::PixelsToTwips(local.x() - view->frameWidth()));
  const int p = platform::kTwipsPerPixel;
  for (int k = 0; k < grid->cols(); ++k) {
    const int b = grid->colPos(k) + grid->colWidth(k);
    // One pixel of tolerance on both sides of a column's right edge. At 15 twips per pixel, an
    // edge at 2320 matches x from 2305 to 2335; the leftmost matching column wins.
    if (b - p <= x && x <= b + p) {
      const platform::Pointer saved = platform::ScreenPointer();
      platform::SetScreenPointer(platform::Pointer::Hourglass);
      AutoSizeColumn(k);
      platform::SetScreenPointer(saved);
      return;
    }
  }
}
