// The grid itself: its store, size, current cell, texts, rows and columns, scrolling, settings.

#include "platform/flexgrid.h"

#include "platform/flexgrid_view.h"
#include "platform/fonts.h"
#include "platform/units.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace platform {

using flexgrid_detail::GridDelegate;
using flexgrid_detail::GridHeader;
using flexgrid_detail::GridModel;
using flexgrid_detail::GridView;

namespace {

constexpr int kDefaultColWidth = 960;

// A bad cell, or a bad index given to addItem or removeItem, raises 381; a bad row or column given
// to a single property, or a count below the fixed ones, raises 30009.
[[noreturn]] void subscriptError() { throw GridError(381, "Subscript out of range"); }
[[noreturn]] void valueError() { throw GridError(30009, "Invalid row or column value"); }

}  // namespace

FlexGrid::FlexGrid(QWidget* parent, bool withView) : QObject(parent) {
  font_ = DialogFont();
  font_.setWeight(QFont::Normal);
  updateDefaultRowHeight();
  // One flat vector, row after row: with 4 columns, cell (2, 1) is element 9. Its size must stay
  // rows_ * cols_ through every change of either count.
  cells_.resize(size_t(rows_) * size_t(cols_));
  colWidth_.assign(size_t(cols_), kDefaultColWidth);
  colAlign_.assign(size_t(cols_), kAlignGeneral);
  fixedAlign_.assign(size_t(cols_), kAlignGeneral);
  // A stored height of 0 stands for the default height, so rows without a height of their own
  // follow it.
  rowHeight_.assign(size_t(rows_), 0);

  // Without a view the grid works as a plain store: view_ and model_ stay null, and the other
  // methods fall back on the grid's own fields for position, size and scrolling.
  if (parent && withView) {
    auto* view = new GridView(this, parent);
    view_ = view;
    view->setHorizontalHeader(new GridHeader(this, Qt::Horizontal, view));
    view->setVerticalHeader(new GridHeader(this, Qt::Vertical, view));
    model_ = new GridModel(this);
    view->setModel(model_);
    view->setItemDelegate(new GridDelegate(this, view));
    view->setFont(font_);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { userResizedColumn(logical + viewFixedCols(), size); });
    applyAllSizes();
    applyScrollBars();
    focusConnection_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    view->show();  // visible with its window, as a control is by design
  }
}

FlexGrid::~FlexGrid() {
  // The view calls back into the grid; it must not outlive it. Its last
  // events (focus leaving it) reach no handler: their window is going. The
  // focus handler goes first: the view's own destructor moves the focus,
  // when it is no longer a grid view.
  disconnect(focusConnection_);
  blockSignals(true);
  delete view_.data();
}

QTableView* FlexGrid::widget() const { return view_.data(); }

// ---- size

void FlexGrid::setRows(int n) {
  // The fixed rows must remain; they have to be lowered with setFixedRows before the count can go
  // below them.
  if (n < fixedRows_ || n < 0) valueError();
  if (n == rows_) return;
  const int vfr = viewFixedRows();
  if (n > rows_) {
    // One new (empty) row is the one out of order; more lose the order.
    if (n == rows_ + 1 && unsortedRow_ < 0)
      unsortedRow_ = rows_;
    else
      loseOrder();
    // The model counts rows without the one in the header, and the range is inclusive: growing
    // from 5 to 8 rows with one in the header announces 4 to 6. The store changes only between the
    // begin and end calls.
    if (model_) model_->beginRowInsert(rows_ - vfr, n - 1 - vfr);
    cells_.resize(size_t(n) * size_t(cols_));
    rowHeight_.resize(size_t(n), 0);
    rows_ = n;
    if (model_) model_->endRowInsert();
  } else {
    if (model_) model_->beginRowRemoval(n - vfr, rows_ - 1 - vfr);
    // The cells from the start of row n onwards give up their styles before the resize destroys
    // them.
    for (size_t i = size_t(n) * size_t(cols_); i < cells_.size(); ++i) releaseStyle(cells_[i]);
    cells_.resize(size_t(n) * size_t(cols_));
    rowHeight_.resize(size_t(n));
    rows_ = n;
    // -1 means that no single row is out of order.
    if (unsortedRow_ >= n) unsortedRow_ = -1;
    row_ = std::clamp(row_, 0, std::max(0, rows_ - 1));
    // With all of 2 rows fixed the lower bound is min(2, 1) = 1; without that cap it would pass
    // the upper one, which std::clamp does not allow.
    topRow_ = std::clamp(topRow_, std::min(fixedRows_, std::max(0, rows_ - 1)), std::max(0, rows_ - 1));
    if (model_) model_->endRowRemoval();
  }
  repaintSelection();
}

void FlexGrid::setCols(int n) {
  if (n < fixedCols_ || n < 0) valueError();
  if (n == cols_) return;
  loseOrder();
  if (model_) model_->beginReset();
  // A new column count shifts the cells of later rows, so the store is rebuilt: going from 3 to 5
  // columns, cell (1, 2) moves from element 5 to element 7. Cells of dropped columns release their
  // styles instead.
  std::vector<Cell> cells(size_t(rows_) * size_t(n));
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      Cell& old = cellAt(r, c);
      if (c < n)
        cells[size_t(r) * size_t(n) + size_t(c)] = std::move(old);
      else
        releaseStyle(old);
    }
  }
  cells_ = std::move(cells);
  colWidth_.resize(size_t(n), kDefaultColWidth);
  colAlign_.resize(size_t(n), kAlignGeneral);
  fixedAlign_.resize(size_t(n), kAlignGeneral);
  cols_ = n;
  const int last = std::max(0, cols_ - 1);
  col_ = std::clamp(col_, 0, last);
  colSel_ = std::clamp(colSel_, 0, last);
  leftCol_ = std::clamp(leftCol_, std::min(fixedCols_, last), last);
  if (model_) {
    model_->endReset();
    // The reset makes the view build its sections anew, so the stored widths and heights have to
    // be applied again.
    applyAllSizes();
  }
}

void FlexGrid::setFixedRows(int n) {
  if (n < 0 || n > rows_) valueError();
  if (n == fixedRows_) return;
  loseOrder();
  // The header takes one fixed row at most, so only a change between none and some alters the
  // model's rows: 0 to 1 needs a reset, 1 to 3 just a repaint.
  const bool headerChanges = view_ && std::min(n, 1) != std::min(fixedRows_, 1);
  if (headerChanges) model_->beginReset();
  // Set before use, as a design setting: the current cell and the scroll
  // position still at the first non-fixed row follow it.
  const int firstBefore = fixedRows_;
  fixedRows_ = n;
  const int first = std::min(fixedRows_, std::max(0, rows_ - 1));
  if (row_ == firstBefore) row_ = first;
  if (topRow_ == firstBefore || topRow_ < first) topRow_ = first;
  if (headerChanges) {
    model_->endReset();
    applyAllSizes();
  }
  markAllDirty();
}

void FlexGrid::setFixedCols(int n) {
  if (n < 0 || n > cols_) valueError();
  if (n == fixedCols_) return;
  const bool headerChanges = view_ && std::min(n, 1) != std::min(fixedCols_, 1);
  if (headerChanges) model_->beginReset();
  const int firstBefore = fixedCols_;
  fixedCols_ = n;
  const int first = std::min(fixedCols_, std::max(0, cols_ - 1));
  // The current column follows only when no range is selected; with col_ and colSel_ apart, both
  // stay.
  if (col_ == firstBefore && colSel_ == firstBefore) col_ = colSel_ = first;
  if (leftCol_ == firstBefore || leftCol_ < first) leftCol_ = first;
  if (headerChanges) {
    model_->endReset();
    applyAllSizes();
  }
  markAllDirty();
}

// ---- current cell

void FlexGrid::checkRow(int r) const {
  if (r < 0 || r >= rows_) valueError();
}

void FlexGrid::checkCol(int c) const {
  if (c < 0 || c >= cols_) valueError();
}

void FlexGrid::checkCell(int r, int c) const {
  if (r < 0 || r >= rows_ || c < 0 || c >= cols_) subscriptError();
}

void FlexGrid::setRow(int r) {
  checkRow(r);
  if (r == row_) return;
  row_ = r;
  repaintSelection();
}

// Also collapses the selection to this column, so a range is made by calling setCol first and
// setColSel after it. There is no early return for an unchanged column, because colSel_ may still
// differ.
void FlexGrid::setCol(int c) {
  checkCol(c);
  col_ = c;
  colSel_ = c;
  repaintSelection();
}

void FlexGrid::setColSel(int c) {
  checkCol(c);
  colSel_ = c;
  repaintSelection();
}

bool FlexGrid::isHighlighted(int r, int c, bool hasFocus) const {
  if (highLight_ == kHighlightNever || (highLight_ == kHighlightWithFocus && !hasFocus)) return false;
  if (r != row_ || isFixed(r, c)) return false;
  // The range may run either way: col_ 4 with colSel_ 2 highlights columns 2 to 4 of the current
  // row.
  return c >= std::min(col_, colSel_) && c <= std::max(col_, colSel_);
}

// ---- texts and rows

QString FlexGrid::textMatrix(int r, int c) const {
  checkCell(r, c);
  return cellAt(r, c).text;
}

// The reference points into the store: a later change of the text shows through it, and adding or
// removing rows or columns can leave it dangling.
const QString& FlexGrid::cellText(int r, int c) const {
  checkCell(r, c);
  return cellAt(r, c).text;
}

void FlexGrid::setTextMatrix(int r, int c, const QString& text) {
  checkCell(r, c);
  QString& cell = cellAt(r, c).text;
  // Only a text that really differs counts as a change, and it is announced while the cell still
  // holds the old one.
  if (sortedCode_ != kSortNone && cell != text) keyChanged(r, c);
  cell = text;
  markDirty(r, c);
}

void FlexGrid::addItem(const QString& tabbedTexts, int index) {
  if (index == -1) index = rows_;
  if (index < 0 || index > rows_) subscriptError();
  const int vfr = viewFixedRows();
  // A row landing in the header is no row of the model, so it cannot be announced as an insertion
  // and the model is reset instead.
  const bool inModel = index >= vfr;
  if (model_ && inModel) model_->beginRowInsert(index - vfr, index - vfr);
  if (model_ && !inModel) model_->beginReset();
  // The first row added below the fixed ones is remembered as the one out of order; a second, or
  // one among the fixed rows, gives the order up.
  if (unsortedRow_ < 0 && index >= fixedRows_)
    unsortedRow_ = index;
  else
    loseOrder();
  const auto at = cells_.begin() + std::ptrdiff_t(index) * cols_;
  cells_.insert(at, size_t(cols_), Cell{});
  rowHeight_.insert(rowHeight_.begin() + index, 0);
  ++rows_;
  const QStringList parts = tabbedTexts.split(u'\t');
  // With 3 columns, "a<tab>b" fills the first two and leaves the third empty; texts beyond the
  // last column are dropped.
  for (int c = 0; c < cols_ && c < parts.size(); ++c) cellAt(index, c).text = parts[c];
  if (model_ && inModel) model_->endRowInsert();
  if (model_ && !inModel) {
    model_->endReset();
    applyAllSizes();
  }
  markAllDirty();
}

void FlexGrid::removeItem(int r) {
  if (r < fixedRows_ || r >= rows_) subscriptError();
  // Three rows with two fixed are refused. This also keeps fixedRows_ <= rows_ - 1, which the
  // clamp of topRow_ below relies on.
  if (rows_ - fixedRows_ <= 1) throw GridError(30015, "Cannot remove last non-fixed row");
  const int vfr = viewFixedRows();
  if (model_) model_->beginRowRemoval(r - vfr, r - vfr);
  for (int c = 0; c < cols_; ++c) releaseStyle(cellAt(r, c));
  const auto at = cells_.begin() + std::ptrdiff_t(r) * cols_;
  cells_.erase(at, at + cols_);
  rowHeight_.erase(rowHeight_.begin() + r);
  --rows_;
  // The remembered row keeps pointing at the same texts: it is forgotten when it goes itself and
  // moves up when a row above it goes.
  if (unsortedRow_ == r)
    unsortedRow_ = -1;
  else if (unsortedRow_ > r)
    --unsortedRow_;
  // Removing row 3 turns a current row 5 into 4. When the current row itself goes, its number
  // stays and now names the next row, or the new last one.
  if (row_ > r) --row_;
  row_ = std::min(row_, rows_ - 1);
  topRow_ = std::clamp(topRow_, fixedRows_, rows_ - 1);
  if (model_) model_->endRowRemoval();
  repaintSelection();
}

void FlexGrid::clear() {
  loseOrder();
  for (Cell& cell : cells_) {
    cell.text.clear();
    // Styles are set back to 0 in all cells before the table is emptied, so that no cell refers to
    // an entry that is gone. Counts, sizes and alignments stay.
    cell.style = 0;
  }
  styles_.clear();
  freeStyles_.clear();
  markAllDirty();
}

// ---- columns and rows

int FlexGrid::colWidth(int c) const {
  checkCol(c);
  return colWidth_[size_t(c)];
}

void FlexGrid::setColWidth(int c, int twips) {
  checkCol(c);
  colWidth_[size_t(c)] = std::max(0, twips);
  applyColumnWidth(c);
}

int FlexGrid::colPos(int c) const {
  checkCol(c);
  if (view_) {
    const int vfc = viewFixedCols();
    if (c < vfc) return 0;
    const QHeaderView* vh = view_->verticalHeader();
    // Viewport positions start to the right of the row header, so its width is added, unless it is
    // hidden and takes no room.
    const int base = vh->isHidden() ? 0 : vh->width();
    return kTwipsPerPixel * (base + view_->horizontalHeader()->sectionViewportPosition(c - vfc));
  }
  int pos = 0;
  for (int k = 0; k < std::min(c, fixedCols_); ++k) pos += colWidth_[size_t(k)];
  if (c < fixedCols_) return pos;
  // Only one of the two loops runs. With one fixed column, widths of 960 and leftCol_ 3, column 5
  // is at 960 + 1920 = 2880, and column 1, scrolled out, at 960 - 1920 = -960.
  for (int k = leftCol_; k < c; ++k) pos += colWidth_[size_t(k)];
  for (int k = c; k < leftCol_; ++k) pos -= colWidth_[size_t(k)];
  return pos;
}

int FlexGrid::rowHeight(int r) const {
  checkRow(r);
  const int h = rowHeight_[size_t(r)];
  return h > 0 ? h : defaultRowHeight_;
}

void FlexGrid::setRowHeight(int r, int twips) {
  checkRow(r);
  // Zero or less brings the default height back; it does not hide the row, whereas a column width
  // of 0 is kept as 0.
  rowHeight_[size_t(r)] = std::max(0, twips);
  applyRowHeight(r);
}

int FlexGrid::rowPos(int r) const {
  checkRow(r);
  if (view_) {
    const int vfr = viewFixedRows();
    if (r < vfr) return 0;
    const QHeaderView* hh = view_->horizontalHeader();
    const int base = hh->isHidden() ? 0 : hh->height();
    return kTwipsPerPixel * (base + view_->verticalHeader()->sectionViewportPosition(r - vfr));
  }
  int pos = 0;
  // Summed through rowHeight(), since the stored 0 of a default row would add nothing.
  for (int k = 0; k < std::min(r, fixedRows_); ++k) pos += rowHeight(k);
  if (r < fixedRows_) return pos;
  for (int k = topRow_; k < r; ++k) pos += rowHeight(k);
  for (int k = r; k < topRow_; ++k) pos -= rowHeight(k);
  return pos;
}

int FlexGrid::colAlignment(int c) const {
  checkCol(c);
  return colAlign_[size_t(c)];
}

void FlexGrid::setColAlignment(int c, int code) {
  checkCol(c);
  colAlign_[size_t(c)] = code;
  markAllDirty();
}

int FlexGrid::fixedAlignment(int c) const {
  checkCol(c);
  return fixedAlign_[size_t(c)];
}

void FlexGrid::setFixedAlignment(int c, int code) {
  checkCol(c);
  fixedAlign_[size_t(c)] = code;
  markAllDirty();
}

// ---- scrolling

int FlexGrid::topRow() const {
  // The bar's value 0 is the first row below the header: with one row in the header, value 4 means
  // row 5.
  if (view_) return view_->verticalScrollBar()->value() + viewFixedRows();
  return topRow_;
}

void FlexGrid::setTopRow(int r) {
  checkRow(r);
  r = std::max(r, std::min(fixedRows_, rows_ - 1));
  if (view_) {
    // A scroll bar clamps setValue to its present range, so the layout is synchronised before the
    // value is set.
    view_->syncLayout();
    view_->verticalScrollBar()->setValue(r - viewFixedRows());
    return;
  }
  topRow_ = r;
}

int FlexGrid::leftCol() const {
  if (view_) return view_->horizontalScrollBar()->value() + viewFixedCols();
  return leftCol_;
}

void FlexGrid::setLeftCol(int c) {
  checkCol(c);
  c = std::max(c, std::min(fixedCols_, cols_ - 1));
  if (view_) {
    view_->syncLayout();
    view_->horizontalScrollBar()->setValue(c - viewFixedCols());
    return;
  }
  leftCol_ = c;
}

// Counts by the default height, so rows with a height of their own make it an estimate. The result
// is at least 1, and so is the divisor.
int FlexGrid::visibleDataRows() const {
  const int rowPx = std::max(1, TwipsToPixels(defaultRowHeight_));
  if (view_) return std::max(1, view_->viewport()->height() / rowPx);
  // Without a view only row 0 is taken off as the header, however many rows are fixed.
  const int heightPx = height_ - (fixedRows_ > 0 ? TwipsToPixels(rowHeight(0)) : 0);
  return std::max(1, heightPx / rowPx);
}

void FlexGrid::ensureRowVisible(int r) {
  if (r < fixedRows_) return;
  const int top = topRow();
  const int n = visibleDataRows();
  // Scrolls no further than needed: with top row 10 and 5 rows visible, row 14 leaves the grid
  // alone, row 17 makes 13 the top row, and row 8 becomes the top row itself.
  if (r < top)
    setTopRow(r);
  else if (r >= top + n)
    setTopRow(std::max(fixedRows_, r - n + 1));
}

// ---- settings

void FlexGrid::setHighLight(int mode) {
  highLight_ = mode;
  repaintSelection();
}

void FlexGrid::setScrollBars(int code) {
  scrollBars_ = code;
  applyScrollBars();
}

void FlexGrid::setRedraw(bool on) {
  if (on == redraw_) return;
  redraw_ = on;
  if (!view_) return;
  view_->setUpdatesEnabled(on);
  // Updates are on again by now; the layout comes first, then the collected changes, then one
  // repaint of the whole viewport.
  if (on) {
    view_->syncLayout();
    flush();
    view_->viewport()->update();
  }
}

void FlexGrid::setToolTipText(const QString& text) {
  toolTip_ = text;
  if (view_) view_->setToolTip(text);
}

// Tells what was last set, not whether the grid can be seen: its window may be hidden.
bool FlexGrid::visible() const { return visible_; }

void FlexGrid::setVisible(bool on) {
  visible_ = on;
  if (view_) view_->setVisible(on);
}

void FlexGrid::setGeometry(int x, int y, int width, int height) {
  // With a view the widget alone holds the geometry, and x_, y_, width_ and height_ are left
  // untouched; the getters choose in the same way.
  if (view_) {
    view_->setGeometry(x, y, width, height);
    return;
  }
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
}

int FlexGrid::left() const { return view_ ? view_->x() : x_; }
int FlexGrid::top() const { return view_ ? view_->y() : y_; }
int FlexGrid::width() const { return view_ ? view_->width() : width_; }
int FlexGrid::height() const { return view_ ? view_->height() : height_; }

void FlexGrid::setFocus() {
  if (view_) view_->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform
