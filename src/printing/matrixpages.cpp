// Number-matrix pages: one hundred-block per page, its numbers in a grid of
// 10 x 10 cells, the owned ones crossed out with their edition and condition.

#include "core/config.h"
#include "core/globals.h"
#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "listgrids/listgrids.h"
#include "platform/database.h"
#include "platform/printpreview.h"
#include "printing/frm_print.h"

#include <QCheckBox>
#include <QPointer>
#include <QProgressBar>

namespace {

// Draws one matrix page: a header band with the number range, then a 10 x 10 grid in which the
// numbers with an edition above 0 are crossed out. DrawMatrixPage works inside the area
// RunPrintJob has put in the Page members, opens one ordered query and steps through it alongside
// the cells. The helpers add cross, edition and condition on top. Font and text colour are state
// of the document, so a helper that changes them sets the number font and black again before it
// returns.
const QString kFont = QStringLiteral("Courier New");
const QString kTitleFont = QStringLiteral("Garamond");
constexpr int kBold = 4;
constexpr int kUpwards = 900;
constexpr int kDownwards = 2700;
constexpr int kCentred = 6;
constexpr int kBlack = 0;
constexpr int kYellow = 65535;
constexpr int kWhite = 16777215;
constexpr int kBand = 300;      // height of the header content
constexpr int kTitleWidth = 1160;
constexpr int kBox = 36;        // edition and condition boxes
constexpr int kNumberSize = 280;
constexpr int kBoxLetterSize = 110;

// Coordinates are whole units of 0.1 mm, halves to the even neighbour.
int Units(double value) { return static_cast<int>(RoundHalfEven(value)); }
// "\": both sides rounded to whole numbers, the quotient cut toward zero.
int IntDiv(double a, double b) { return Units(a) / Units(b); }

QString LogoPath() { return ConfiguredPicturePath(g_LogoFile); }

}  // namespace

void frm_print::DrawMatrixPage(int from, int to) {
  const int L = PageLeft, T = PageTop, R = PageRight, B = PageBottom, C = PageCenterX;
  const bool saving = chk_savem->isChecked();
  // The grid keeps 5 units from the sides and the bottom and starts 315 below the top, hence the
  // 10 and the 320 taken off. With L 100, R 2000, T 100 and B 2870 a cell is 189 wide and 245
  // high, and the title field starts at X = 100 + 740 / 2 = 470.
  const float cw = static_cast<float>((R - L) - 10) / 10;
  const double ch = static_cast<double>((B - T) - kBand - 20) / 10;
  const int X = L + IntDiv((R - L) - kTitleWidth, 2);
  // Only the title and the query start one higher; the cells still count from 0, so number 57
  // stays in row 5, column 7.
  const int d = from == 0 ? 1 : 0;  // there is no number 0

  ppDoc->setBackgroundMode(1);
  ppDoc->setTextAlign(kCentred);
  ppDoc->SetFont(kFont, 100, kBold, kUpwards);
  ppDoc->MeasureText(QStringLiteral("1"), MeasuredWidth, MeasuredHeight);
  int h = MeasuredHeight;  // the width of one side column
  ppDoc->SetPen(0, 10, kBlack);

  // The saving mode leaves out logos and rectangles and draws just the inner edge of each side
  // column.
  if (!saving) {
    int logo = 0;
    ppDoc->LoadPicture(LogoPath(), logo);
    ppDoc->DrawPicture(logo, L + 14 + 2 * h, T + 9, X + 1, T + 311, 10);
    ppDoc->DrawPicture(logo, X + kTitleWidth, T + 9, R - 8 - 2 * h, T + 311, 10);
    ppDoc->Rectangle(L + 5, T + 5, L + 10 + 2 * h, T + 315);
    ppDoc->Rectangle(R - 11 - 2 * h, T + 5, R - 5, T + 315);
    ppDoc->setTextColor(kYellow);
  } else {
    ppDoc->MoveTo(L + 10 + 2 * h, T + 5);
    ppDoc->LineTo(L + 10 + 2 * h, T + 315);
    ppDoc->MoveTo(R - 10 - 2 * h, T + 5);
    ppDoc->LineTo(R - 10 - 2 * h, T + 315);
  }
  // The list kind in the outer column, the series name in the inner one.
  ppDoc->DrawText(L + 8 + h, T + 160, g_ListKind, L + 10, T + 10, L + 12 + h, T + 310);
  ppDoc->DrawText(L + 8 + 2 * h, T + 160, g_SeriesName, L + 10, T + 10, L + 12 + 2 * h, T + 310);
  ppDoc->SetFont(kFont, 100, kBold, kDownwards);
  ppDoc->DrawText(R - 7 - h, T + 160, g_ListKind, R - 12 - h, T + 10, R - 10, T + 310);
  ppDoc->DrawText(R - 7 - 2 * h, T + 160, g_SeriesName, R - 12 - 2 * h, T + 10, R - 10, T + 310);

  ppDoc->MoveTo(L + 5, T + 5);
  ppDoc->LineTo(R - 5, T + 5);
  ppDoc->LineTo(R - 5, B - 5);
  ppDoc->LineTo(L + 5, B - 5);
  ppDoc->LineTo(L + 5, T + 5);
  ppDoc->MoveTo(L + 5, T + 315);
  ppDoc->LineTo(R - 5, T + 315);
  if (!saving) ppDoc->Rectangle(X + 5, T + 5, X + kTitleWidth - 5, T + 315);

  ppDoc->SetFont(kTitleFont, 780, kBold, 0);
  if (!saving) ppDoc->setTextColor(kWhite);
  ppDoc->TextOut(C, T + 7, QStringLiteral("%1-%2").arg(from + d).arg(to));
  // Black again for the numbers, whichever colours the header used.
  ppDoc->setTextColor(kBlack);

  for (int k = 1; k <= 9; ++k) {
    // Each line is rounded from its full distance, so rounding errors don't add up: with L 100 and
    // cw 189.5 the first three fall at 294, 484 and 674.
    const int x = Units(L + 5 + k * cw);
    ppDoc->MoveTo(x, T + 315);
    ppDoc->LineTo(x, B - 5);
  }
  for (int k = 1; k <= 9; ++k) {
    const int y = Units(T + 315 + k * ch);
    ppDoc->MoveTo(L + 5, y);
    ppDoc->LineTo(R - 5, y);
  }

  ppDoc->SetFont(kFont, kNumberSize, kBold, 0);
  ppDoc->SetPen(0, 8, kBlack);
  ppDoc->MeasureText(QStringLiteral("1"), MeasuredWidth, MeasuredHeight);
  h = MeasuredHeight;  // the height of a number

  // This is the shared record set: it is opened and closed within the page, and RunPrintJob calls
  // DoEvents only after the page is done.
  g_Recordset = OpenRecordset(
      *g_CollectionDb,
      QStringLiteral("SELECT Nr, Auflage FROM HEFTLIST WHERE Nr>=%1 AND Nr<=%2 ORDER BY Nr;").arg(from + d).arg(to));
  const QPointer<QProgressBar> bar = ListProgressBar();
  const int r = Units(cw);
  for (int row = 0; row < 10; ++row) {
    // Centres the number in the cell's height: with ch 245 and h 99 it starts 73 below the cell's
    // top offset.
    const int ty = Units(T + 322 + row * ch + IntDiv(ch - h, 2));
    const int by = Units(T + 320 + row * ch);
    for (int col = 0; col < 10; ++col) {
      const int n = from + 10 * row + col;
      if (from == 0 && row == 0 && col == 0) {
        // The cell of the number 0 is crossed out and shows no number.
        DrawCellCross(0, 0, kBand, static_cast<float>(ch), cw, 10, 5);
        continue;
      }
      // Past the list's highest number the cells stay empty, as when the list ends inside a block.
      if (n > g_MaxNr) continue;
      int e = 0;
      // The records come in number order, in step with the cells.
      if (!g_Recordset->eof() && g_Recordset->value(0).toInt() == n) {
        // A null or negative Auflage becomes 0, which leaves the number uncrossed.
        e = std::max(0, g_Recordset->value(1).toInt());
        // Moves on only after a match, so a gap in the numbers leaves the next record waiting for
        // its cell. This relies on one record per Nr.
        g_Recordset->moveNext();
      }
      ppDoc->TextOut(Units(L + 10 + col * cw + r / 2 - 2), ty, QString::number(n));
      if (e > 0) {
        DrawCellCross(col, row, kBand, static_cast<float>(ch), cw, 10, 5);
        const int bx = Units(L + 10 + col * cw);
        // The boxes come after the cross because their filled ground has to cover its ends.
        if (chk_auflage->isChecked()) DrawEditionBox(bx, by, QString::number(e), 5);
        if (chk_zustand->isChecked()) DrawConditionMark(Units(bx + cw - 10), by, n);
      }
    }
    // Ten per row makes 100 a page, matching the pages * 100 that RunPrintJob gives BeginProgress;
    // empty cells count too.
    if (bar) bar->setValue(bar->value() + 10);
  }
  g_Recordset->close();
  ppDoc->setBackgroundMode(2);
}

// Joins the opposite corners of a cell. With band 300, margin 10 and inset 5, row 0 starts at
// PageTop + 315, the line under the header; at a cell height of 245 row 2 starts at PageTop + 805.
// Changing these arguments without the grid's offsets would move the crosses off the cells.
void frm_print::DrawCellCross(int col, int row, int band, float cellHeight, float cellWidth, uint8_t margin,
                              uint8_t inset) {
  const int x0 = Units(PageLeft + inset + col * static_cast<double>(cellWidth));
  const int x1 = Units(PageLeft + inset + (col + 1) * static_cast<double>(cellWidth));
  const int y0 = Units(PageTop + margin + band + inset + row * static_cast<double>(cellHeight));
  const int y1 = Units(PageTop + margin + band + inset + (row + 1) * static_cast<double>(cellHeight));
  ppDoc->MoveTo(x0, y1);
  ppDoc->LineTo(x1, y0);
  ppDoc->MoveTo(x0, y0);
  ppDoc->LineTo(x1, y1);
}

// x and y give the upper left corner. The box keeps its size whatever the text, which is placed by
// the measure of a single "1".
void frm_print::DrawEditionBox(int x, int y, const QString& text, uint8_t inset) {
  ppDoc->FillRect(x, y - 1, x + kBox, y + kBox, kBlack);
  ppDoc->SetFont(kFont, kBoxLetterSize, kBold, 0);
  ppDoc->setTextColor(kWhite);
  int a = 0, b = 0;
  ppDoc->MeasureText(QStringLiteral("1"), a, b);
  ppDoc->TextOut(x + inset + 6 + IntDiv(kBox - a, 2), y - 1 + IntDiv(kBox - b, 2), text);
  ppDoc->SetFont(kFont, kNumberSize, kBold, 0);
  ppDoc->setTextColor(kBlack);
}

// x is near the right edge here, so the box extends to the left. A database error is caught inside
// and doesn't end the job, unlike one from the page's own query.
void frm_print::DrawConditionMark(int x, int y, int nr) {
  QString c;
  // An unreadable condition counts as none recorded.
  try {
    // Up to a hundred cells a page ask: the statement is prepared once a job.
    if (!conditionQuery_ || !conditionQuery_->isOpen()) {
      // RunPrintJob resets the query when the job ends, so the next job prepares its own.
      conditionQuery_ =
          g_CollectionDb->createQueryDef(QStringLiteral("SELECT StatusWert FROM Status WHERE ENum=3 AND Nr=?;"));
      conditionQuery_->setMaxRecords(1);  // the mark is the first record's
    }
    conditionQuery_->setParameter(0, nr);
    auto rs = OpenRecordset(*conditionQuery_);
    if (!rs->eof()) c = rs->value(0).toString().left(1);
    rs->close();
  } catch (const platform::DbError&) {
  }
  // With no condition found, the mark is left out, or shows "?" when chk_zust_immer is checked.
  if (c.isEmpty() && !chk_zust_immer->isChecked()) return;
  if (c.isEmpty()) c = QStringLiteral("?");
  ppDoc->FillRect(x - kBox, y - 1, x + 5, y + kBox, kBlack);
  ppDoc->SetFont(kFont, kBoxLetterSize, kBold, 0);
  ppDoc->setTextColor(chk_savem->isChecked() ? kWhite : kYellow);
  int a = 0, b = 0;
  ppDoc->MeasureText(QStringLiteral("1"), a, b);
  ppDoc->TextOut(x - kBox + 15 + IntDiv(kBox - a, 2), y - 1 + IntDiv(kBox - b, 2), c);
  ppDoc->SetFont(kFont, kNumberSize, kBold, 0);
  ppDoc->setTextColor(kBlack);
}
