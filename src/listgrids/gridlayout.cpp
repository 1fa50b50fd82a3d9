/*
 * Gives a list grid its headers, widths and alignments, fills it with records and fits single
 * columns to their texts. SetupListGrid also resets the sort state shared through g_SortColumn and
 * g_SortDirection, which the sorting functions go on from. FillGridFromRecordset writes into rows
 * that are already there, so the row count has to be set before it runs; it ends by selecting row
 * 1. Much of the work goes to the grid's current cell, so the setRow and setCol calls must stay
 * ahead of the calls that rely on them.
 */
#include "listgrids/gridlayout.h"

#include "core/globals.h"
#include "core/status.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/events.h"
#include "platform/flexgrid.h"
#include "platform/system.h"
#include "platform/units.h"

#include <QFontMetrics>
#include <QWidget>
#include <QProgressBar>

#include <cmath>

using platform::FlexGrid;

const char* const kListHeaders[kListColumns] = {"Nr", "Autor", "Titel", "AL", "Zyklus", "GE", "Bemerkung"};
const QString kCheckGlyph = QStringLiteral("ü");
const QString kNoCycleShown = QStringLiteral("? ? ?");

namespace {

struct ColumnDesign {
  int width;    // twips; column 6 takes the rest
  int first;    // header cell alignment
  int second;   // data cell alignment
  int margin;   // pixels, for fitting
};

// "AL", "Zyklus" and "GE" have a left header over centred data.
const ColumnDesign kColumns[kListColumns] = {
    {520, FlexGrid::kAlignRightCenter, FlexGrid::kAlignRightCenter, 18},
    {1800, FlexGrid::kAlignLeftCenter, FlexGrid::kAlignLeftCenter, 6},
    {3300, FlexGrid::kAlignLeftCenter, FlexGrid::kAlignLeftCenter, 6},
    {520, FlexGrid::kAlignLeftCenter, FlexGrid::kAlignCenterCenter, 17},
    {900, FlexGrid::kAlignLeftCenter, FlexGrid::kAlignCenterCenter, 21},
    {520, FlexGrid::kAlignLeftCenter, FlexGrid::kAlignCenterCenter, 17},
    {0, FlexGrid::kAlignLeftCenter, FlexGrid::kAlignLeftCenter, 32},
};

// The narrowest the remark column gets when the grid is too narrow for it.
constexpr int kMinRemarkWidth = 1200;

// Numbers have up to five digits; "Nr" keeps its design width where the
// grid font shows them whole in it.
const QString kWidestNumber = QStringLiteral("99999");

}  // namespace

// AutoSizeColumn checks a column against the grid's own column count, which may differ from
// kListColumns; a column outside the table gets 0 instead of a read past its end.
int AutoSizeMargin(int col) { return col >= 0 && col < kListColumns ? kColumns[col].margin : 0; }

// The whole trimmed text must be a number: " 12 " gives 12, "12a" and an empty cell fail. number
// is written only on success, so a caller's earlier value survives a failure. A null grid or a row
// out of range gives false.
bool GridRowNumber(const FlexGrid* grid, int row, int* number) {
  if (!grid || row < 0 || row >= grid->rows()) return false;
  bool ok = false;
  const int n = grid->textMatrix(row, 0).trimmed().toInt(&ok);
  if (ok && number) *number = n;
  return ok;
}

void SetGridColumn(FlexGrid* grid, int col, double widthTwips, int firstAlignment, int secondAlignment) {
  grid->setColWidth(col, static_cast<int>(std::lround(widthTwips)));
  grid->setFixedAlignment(col, firstAlignment);
  grid->setColAlignment(col, secondAlignment);
}

// setText and the picture calls act on the current cell, so row 0 is made current first and setCol
// leads each step.
void SetupListGrid(FlexGrid* grid) {
  grid->setRow(0);
  grid->setCol(0);
  int fixedWidth = 0;
  for (int c = 0; c < 6; ++c) {
    grid->setCol(c);
    grid->setText(QString::fromUtf8(kListHeaders[c]));
    // "Nr" takes the larger of its design width and the width five digits need: 520 stays if they
    // need 450, but becomes 610 if they need 610. The other columns keep their design width.
    const int width = c == 0 ? std::max(kColumns[c].width, grid->fittingColWidth(kWidestNumber)) : kColumns[c].width;
    SetGridColumn(grid, c, width, kColumns[c].first, kColumns[c].second);
    grid->setCellPictureAlignment(c == 0 ? FlexGrid::kAlignLeftCenter : FlexGrid::kAlignRightCenter);
    fixedWidth += width;
  }
  grid->setCol(6);
  grid->setText(QString::fromUtf8(kListHeaders[6]));
  grid->setCellPictureAlignment(FlexGrid::kAlignRightCenter);
  // The remark column gets what the other six leave. With a grid of 12000 twips, fixed columns of
  // 7560 and a scroll bar of 255, that is 12000 - 7560 - 120 - 255 = 4065. A grid of 8000 would
  // leave 65, so the minimum of 1200 applies.
  const double rest = platform::PixelsToTwips(grid->width()) - fixedWidth - 120 - g_ScrollBarWidth;
  SetGridColumn(grid, 6, std::max<double>(rest, kMinRemarkWidth), kColumns[6].first, kColumns[6].second);
  grid->setCol(0);
  grid->setCellFontBold(true);
  grid->setCellPicture(MainWindow() ? SortMark(true) : QPixmap());
  // This must agree with the mark just set on "Nr". The next click on that header flips the
  // direction and so sorts descending.
  g_SortColumn = 0;
  g_SortDirection = false;
}

void SetupListGrid() { SetupListGrid(g_CurrentGrid); }

void SetCheckMarkStyle(FlexGrid* grid) {
  grid->setCellFontName(QStringLiteral("Wingdings"));
  grid->setCellFontSize(20);
  grid->setCellForeColor(QColor(0, 128, 0));
}

void SetCheckMarkStyle() { SetCheckMarkStyle(g_CurrentGrid); }

void FillGridFromRecordset(FlexGrid* grid, platform::Recordset& rs) {
  // Events are handled while the list loads; the grid itself must not react
  // to them before it is complete.
  grid->blockInput(true);
  // Painting the grid after every record would cost far more than filling it.
  const bool redraw = grid->redraw();
  grid->setRedraw(false);
  // SetCheckMarkStyle styles the current cell. With column 5 current from here on, the loop only
  // has to move the row.
  grid->setCol(5);
  const int n = rs.recordCount();
  if (n > 0) rs.moveFirst();
  QProgressBar* progress = ListProgressBar();
  platform::EventPump events(platform::EventPump::Start::AtOnce, progress);
  // The count taken before the loop sets the limit, and eof() ends it early if the set turns out
  // shorter.
  for (int i = 1; i <= n && !rs.eof(); ++i) {
    const QVariant nr = rs.value(0);
    grid->setTextMatrix(i, 0, nr.isNull() ? QString() : QString::number(nr.toInt()));
    grid->setTextMatrix(i, 1, rs.value(1).toString());
    grid->setTextMatrix(i, 2, rs.value(2).toString());
    // A null edition reads as 0, and both leave the cell blank.
    const int edition = rs.value(3).toInt();
    if (edition != 0) grid->setTextMatrix(i, 3, QString::number(edition));
    const QVariant cycle = rs.value(4);
    grid->setTextMatrix(i, 4, cycle.isNull() ? kNoCycleShown : cycle.toString());
    if (rs.value(5).toBool()) {
      grid->setRow(i);
      grid->setTextMatrix(i, 5, kCheckGlyph);
      SetCheckMarkStyle(grid);
    }
    const QVariant remark = rs.value(6);
    if (!remark.isNull()) grid->setTextMatrix(i, 6, remark.toString());
    rs.moveNext();
    // The bar moves at every twentieth record: 45 records set it to 20 and 40. Events are polled
    // after each record all the same.
    if (i % 20 == 0 && progress) progress->setValue(i);
    events.poll();
  }
  rs.close();
  // The lists come in number order: known as such, a number is found by halves.
  grid->setCol(0);
  grid->markSorted(FlexGrid::kSortNumericAscending);
  // Back to the setting found on entry, so a caller that had painting switched off keeps it off.
  grid->setRedraw(redraw);
  grid->setRow(1);
  grid->setTopRow(1);
  SelectGridRow(grid);
  grid->blockInput(false);
}

void FillGridFromRecordset(platform::Recordset& rs) { FillGridFromRecordset(g_CurrentGrid, rs); }

void AutoSizeColumn(FlexGrid* grid, int col) {
  if (col < 0 || col >= grid->cols()) return;
  const QFontMetrics fm(MainWindow() ? MainWindow()->font() : grid->font());
  // Only the header text carries the column's margin; the 8 pixels at the end go to whichever text
  // is widest. In column 1 a header of 40 pixels counts as 46; a data text of 120 wins and the
  // column becomes 128 pixels wide.
  int w = fm.horizontalAdvance(grid->textMatrix(0, col)) + AutoSizeMargin(col);
  for (int r = 1; r < grid->rows(); ++r) w = std::max(w, fm.horizontalAdvance(grid->textMatrix(r, col)));
  grid->setColWidth(col, static_cast<int>(std::lround(platform::PixelsToTwips(w + 8))));
}

void AutoSizeColumn(int col) { AutoSizeColumn(g_CurrentGrid, col); }

// Swaps which grid is visible but leaves g_CurrentGrid alone, so the caller has to switch that as
// well.
void ShowFilterGrid(bool show) {
  if (!MainWindow()) return;
  FilterGrid()->setVisible(show);
  WholeListGrid()->setVisible(!show);
}
