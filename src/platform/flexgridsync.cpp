// The grid's view kept in step with its store: changed cells, sizes, scroll bars.

#include "platform/flexgrid.h"
#include "platform/flexgrid_view.h"
#include "platform/units.h"

#include <QAbstractButton>

#include <algorithm>

namespace platform {

// At most one fixed row becomes the view's header; further ones are numbered among its normal
// rows. With fixedRows_ at 2, grid row 1 is view row 0.
int FlexGrid::viewFixedRows() const { return view_ ? std::min(fixedRows_, 1) : 0; }
int FlexGrid::viewFixedCols() const { return view_ ? std::min(fixedCols_, 1) : 0; }

void FlexGrid::markDirty(int r, int c) {
  if (!view_) return;
  // A top of -1 means nothing is pending. Later changes widen one rectangle: cells (2,1) and (5,3)
  // give rows 2 to 5 and columns 1 to 3.
  if (dirtyTop_ < 0) {
    dirtyTop_ = dirtyBottom_ = r;
    dirtyLeft_ = dirtyRight_ = c;
  } else {
    dirtyTop_ = std::min(dirtyTop_, r);
    dirtyBottom_ = std::max(dirtyBottom_, r);
    dirtyLeft_ = std::min(dirtyLeft_, c);
    dirtyRight_ = std::max(dirtyRight_, c);
  }
  // Without redraw the changes wait for it to come back (setRedraw flushes).
  if (redraw_) scheduleFlush();
}

void FlexGrid::markAllDirty() {
  if (!view_ || rows_ == 0 || cols_ == 0) return;
  // Two opposite corners are enough to stretch the rectangle over the whole grid.
  markDirty(0, 0);
  markDirty(rows_ - 1, cols_ - 1);
}

// Cell changes reach the view once per turn of the event loop (or when
// Redraw comes back on), as one changed range: a fill writes thousands of
// cells between two repaints.
void FlexGrid::scheduleFlush() {
  if (flushPending_) return;
  flushPending_ = true;
  QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

void FlexGrid::flush() {
  // Cleared before the early return, so that a later change can queue a flush again. With redraw
  // off the dirty range stays as it is.
  flushPending_ = false;
  if (!view_ || !redraw_ || dirtyTop_ < 0) return;
  const int vfr = viewFixedRows();
  const int vfc = viewFixedCols();
  // From grid to view numbers, with the header part cut off: with one header row, dirty rows 0 to
  // 3 become 0 to 2. If only row 0 is dirty, bottom is -1 and the model is not told.
  const int top = std::max(dirtyTop_, vfr) - vfr;
  const int bottom = std::min(dirtyBottom_, rows_ - 1) - vfr;
  const int left = std::max(dirtyLeft_, vfc) - vfc;
  const int right = std::min(dirtyRight_, cols_ - 1) - vfc;
  const bool headers = dirtyTop_ < vfr || dirtyLeft_ < vfc;
  // Reset before the model is told, so that a cell marked dirty meanwhile starts a new range
  // instead of being wiped.
  dirtyTop_ = dirtyBottom_ = dirtyLeft_ = dirtyRight_ = -1;
  if (top <= bottom && left <= right) model_->cellsChanged(top, left, bottom, right);
  if (headers) {
    view_->horizontalHeader()->viewport()->update();
    view_->verticalHeader()->viewport()->update();
    if (QAbstractButton* corner = view_->corner()) corner->update();
  }
}

void FlexGrid::applyColumnWidth(int c) {
  if (!view_) return;
  const int vfc = viewFixedCols();
  // A column shown as the header has no section to resize, so the view is laid out anew.
  if (c < vfc) {
    view_->relayout();
    return;
  }
  // resizeSection emits its signal before it returns; the flag is up meanwhile to mark the change
  // as the program's own.
  applyingSizes_ = true;
  view_->horizontalHeader()->resizeSection(c - vfc, TwipsToPixels(colWidth_[size_t(c)]));
  applyingSizes_ = false;
}

void FlexGrid::applyRowHeight(int r) {
  if (!view_) return;
  const int vfr = viewFixedRows();
  if (r < vfr) {
    view_->relayout();
    return;
  }
  view_->verticalHeader()->resizeSection(r - vfr, TwipsToPixels(rowHeight(r)));
}

void FlexGrid::applyAllSizes() {
  if (!view_) return;
  QHeaderView* hh = view_->horizontalHeader();
  QHeaderView* vh = view_->verticalHeader();
  const int vfr = viewFixedRows();
  const int vfc = viewFixedCols();
  hh->setVisible(vfr > 0);
  vh->setVisible(vfc > 0);
  applyingSizes_ = true;
  vh->setDefaultSectionSize(std::max(1, TwipsToPixels(defaultRowHeight_)));
  for (int c = vfc; c < cols_; ++c) hh->resizeSection(c - vfc, TwipsToPixels(colWidth_[size_t(c)]));
  for (int r = vfr; r < rows_; ++r) {
    const int h = rowHeight_[size_t(r)];
    // A stored height of 0 or less means the row has none of its own and takes the default.
    vh->resizeSection(r - vfr, TwipsToPixels(h > 0 ? h : defaultRowHeight_));
  }
  applyingSizes_ = false;
  view_->relayout();
}

void FlexGrid::applyScrollBars() {
  if (!view_) return;
  view_->setHorizontalScrollBarPolicy(scrollBars_ & kScrollHorizontal ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(scrollBars_ & kScrollVertical ? Qt::ScrollBarAsNeeded
                                                                  : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::repaintSelection() {
  if (view_) view_->viewport()->update();
}

}  // namespace platform
