/*
 * Shows a FlexGrid through Qt's table view and turns mouse and key events into calls on the grid.
 * The grid owns the cell data: the model hands Qt the texts, while the delegate, the headers and
 * the corner button all draw through the grid's paintCell. A fixed row or column shown as a header
 * is not part of the model, so model indexes are shifted by viewFixedRows() and viewFixedCols() to
 * get grid indexes. Mouse and key handlers first check inputBlocked(), then pass a grid cell or
 * the key event to the grid's user functions, which decide what it means.
 */
#include "platform/flexgrid_view.h"

#include "platform/flexgrid.h"
#include "platform/units.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace platform::flexgrid_detail {

namespace {

// The codes are those of the mouseDown signal. Another button, such as a side button, gives 0 and
// is still reported to the grid.
int buttonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

}  // namespace

// ---- GridModel

GridModel::GridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

// A table's cells have no children, hence 0 below a valid parent. With 10 grid rows and one shown
// as the header, the model has 9.
int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_->rows_ - grid_->viewFixedRows();
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_->cols_ - grid_->viewFixedCols();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int r = index.row() + grid_->viewFixedRows();
  const int c = index.column() + grid_->viewFixedCols();
  // The grid's cellAt computes a vector offset without checking it, so an index beyond the present
  // size must stop here.
  if (r >= grid_->rows_ || c >= grid_->cols_) return {};
  // Only text and tooltip are answered. Fonts, colours and pictures reach the screen through
  // paintCell, so a role added here for them would not change the drawing.
  switch (role) {
    case Qt::DisplayRole: return grid_->cellAt(r, c).text;
    case Qt::ToolTipRole:
      if (!grid_->toolTip_.isEmpty()) return grid_->toolTip_;
      return {};
    default: return {};
  }
}

// The horizontal header reads grid row 0 and the vertical one grid column 0. The section number is
// shifted along the other axis: with one fixed column shown as a header, horizontal section 0 is
// grid column 1.
QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  int r = 0;
  int c = 0;
  if (orientation == Qt::Horizontal) {
    // Without a header row, grid row 0 is an ordinary model row and its texts come from data().
    if (grid_->viewFixedRows() == 0) return {};
    c = section + grid_->viewFixedCols();
  } else {
    if (grid_->viewFixedCols() == 0) return {};
    r = section + grid_->viewFixedRows();
  }
  if (r >= grid_->rows_ || c >= grid_->cols_) return {};
  switch (role) {
    case Qt::DisplayRole: return grid_->cellAt(r, c).text;
    case Qt::ToolTipRole:
      if (!grid_->toolTip_.isEmpty()) return grid_->toolTip_;
      return {};
    default: return {};
  }
}

// Cells are enabled but neither selectable nor editable, because the current cell and the selected
// range are kept in FlexGrid.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// Takes model coordinates, not grid ones: below one header row, grid row 3 is passed as 2. The
// corners must lie inside the model, as index() gives an invalid index otherwise.
void GridModel::cellsChanged(int top, int left, int bottom, int right) {
  emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole});
}

void GridModel::headersChanged() {
  // With no columns the last section would be -1, so the signal is left out; the same goes for the
  // rows.
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

// ---- GridHeader

GridHeader::GridHeader(FlexGrid* grid, Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent), grid_(grid) {
  setSectionsClickable(false);
  setHighlightSections(false);
  setSectionsMovable(false);
  setStretchLastSection(false);
  // Lets a column shrink to one pixel; the default minimum, taken from the style and font, would
  // stop it earlier.
  setMinimumSectionSize(1);
  setMouseTracking(true);
  // Only column borders can be dragged; rows keep their heights.
  setSectionResizeMode(orientation == Qt::Horizontal ? QHeaderView::Interactive
                                                     : QHeaderView::Fixed);
}

// At 15 twips to a pixel, a row height of 240 gives a header 16 pixels high.
QSize GridHeader::sizeHint() const {
  // The header is the fixed row (or column): its height (width) is that
  // row's height (column's width), not what the texts would need.
  if (orientation() == Qt::Horizontal)
    return {length(), TwipsToPixels(grid_->rowHeight(0))};
  return {TwipsToPixels(grid_->colWidth(0)), length()};
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  int r = 0;
  int c = 0;
  if (orientation() == Qt::Horizontal)
    c = logicalIndex + grid_->viewFixedCols();
  else
    r = logicalIndex + grid_->viewFixedRows();
  if (r >= grid_->rows_ || c >= grid_->cols_) return;
  // The same painter goes on to draw the next section, so pen, font or clip changes must not leak
  // out of paintCell. Headers are painted as without focus.
  painter->save();
  grid_->paintCell(painter, rect, r, c, palette(), false);
  painter->restore();
}

// Gives a grid cell even for a point off the sections, as mouseRow() and mouseCol() need one.
void GridHeader::cellAt(QPoint pos, int* row, int* col) const {
  const int along = orientation() == Qt::Horizontal ? pos.x() : pos.y();
  int section = logicalIndexAt(along);
  // A point before the start takes the first section, one past the end the last. With 5 grid
  // columns, one of them fixed, count() is 4, so a point past the end gives section 3 and grid
  // column 4. A header without sections leaves -1 here, which becomes the last grid column below.
  if (section < 0) section = along < 0 ? 0 : count() - 1;
  if (orientation() == Qt::Horizontal) {
    *row = 0;
    *col = section < 0 ? grid_->cols_ - 1 : section + grid_->viewFixedCols();
  } else {
    *col = 0;
    *row = section < 0 ? grid_->rows_ - 1 : section + grid_->viewFixedRows();
  }
}

// The grid reports press positions from the control's top left corner, so a position in the
// header's viewport has to be mapped to the view that holds the header.
QPointF GridHeader::toView(QPointF pos) const {
  QWidget* view = parentWidget();
  return view ? QPointF(viewport()->mapTo(view, pos.toPoint())) : pos;
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // Checked before the base class is called, so a blocked grid starts no border drag either.
  if (grid_->inputBlocked()) return;
  // The base class starts a border drag; it selects nothing, as sections
  // are not clickable.
  QHeaderView::mousePressEvent(event);
  int r = 0;
  int c = 0;
  cellAt(event->position().toPoint(), &r, &c);
  const QPointF p = toView(event->position());
  grid_->userPress(r, c, true, buttonCode(event->button()), event->modifiers(), p.x(), p.y());
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (grid_->inputBlocked()) return;
  // The base class resizes the dragged column first; the cell is then looked up against the new
  // widths.
  QHeaderView::mouseMoveEvent(event);
  int r = 0;
  int c = 0;
  cellAt(event->position().toPoint(), &r, &c);
  grid_->userMove(r, c);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (grid_->inputBlocked()) return;
  // Ends a border drag in the base class before the grid handles the release.
  QHeaderView::mouseReleaseEvent(event);
  int r = 0;
  int c = 0;
  cellAt(event->position().toPoint(), &r, &c);
  grid_->userRelease(r, c, buttonCode(event->button()));
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  // Not passed to the base class: it would fit the column to its contents,
  // which the program does itself, by its own rules.
  event->accept();
  if (grid_->inputBlocked()) return;
  int r = 0;
  int c = 0;
  cellAt(event->position().toPoint(), &r, &c);
  grid_->userDoubleClick(r, c, buttonCode(event->button()));
}

// Accepting the event keeps it from passing up to the parent widgets; the right button itself
// still arrives as a press.
void GridHeader::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

// ---- GridView

GridView::GridView(FlexGrid* grid, QWidget* parent) : QTableView(parent), grid_(grid) {
  // Current cell, selection and keys are handled by FlexGrid, so the item view's own selection,
  // editing, Tab movement and dragging are turned off and cannot disagree with it.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setAutoScroll(false);
  setDragEnabled(false);
  setShowGrid(false);  // the grid paints its own lines
  setWordWrap(false);
  // The scroll bars then count rows and columns instead of pixels, and the first ones in view
  // start at a whole cell.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // A 2-pixel sunken border: the program measures the cell area from it.
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves would arrive only while a button is held, and the cell under the mouse
  // would go stale.
  viewport()->setMouseTracking(true);
  viewport()->setBackgroundRole(QPalette::Dark);  // the area beyond the last cell

  // QTableView has no accessor for its corner button, so it is looked up among the direct
  // children. The lookup can give null, which is why corner_ is tested before use.
  corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner_) {
    corner_->installEventFilter(this);
    corner_->setMouseTracking(true);
  }
}

// Qt puts item layout off until later. Running it now, then recomputing header places and scroll
// ranges, lets positions be read correctly right after a change of size.
void GridView::syncLayout() {
  executeDelayedItemsLayout();
  updateGeometries();
}

// The result tells whether the point hit a cell; row and col are filled in either case with the
// nearest end.
bool GridView::cellAt(QPoint pos, int* row, int* col) const {
  int mr = rowAt(pos.y());
  int mc = columnAt(pos.x());
  const bool onCell = mr >= 0 && mc >= 0;
  const int modelRows = model() ? model()->rowCount() : 0;
  const int modelCols = model() ? model()->columnCount() : 0;
  // With 10 grid rows, one of them the header, a point below the last row gives model row 8, so
  // grid row 9. An empty model gives -1, which turns into the last grid row.
  if (mr < 0) mr = pos.y() < 0 ? 0 : modelRows - 1;
  if (mc < 0) mc = pos.x() < 0 ? 0 : modelCols - 1;
  *row = mr < 0 ? grid_->rows_ - 1 : mr + grid_->viewFixedRows();
  *col = mc < 0 ? grid_->cols_ - 1 : mc + grid_->viewFixedCols();
  return onCell;
}

void GridView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (grid_->inputBlocked()) return;
  int r = 0;
  int c = 0;
  // A press on the empty area still carries a cell, so onCell is what tells the grid the two cases
  // apart.
  const bool onCell = cellAt(event->position().toPoint(), &r, &c);
  // Mapping from the viewport to the view adds the frame and the headers, so the position counts
  // from the control's corner.
  const QPointF p = viewport()->mapTo(this, event->position().toPoint());
  grid_->userPress(r, c, onCell, buttonCode(event->button()), event->modifiers(), p.x(), p.y());
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (grid_->inputBlocked()) return;
  int r = 0;
  int c = 0;
  cellAt(event->position().toPoint(), &r, &c);
  grid_->userMove(r, c);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (grid_->inputBlocked()) return;
  int r = 0;
  int c = 0;
  cellAt(event->position().toPoint(), &r, &c);
  grid_->userRelease(r, c, buttonCode(event->button()));
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (grid_->inputBlocked()) return;
  int r = 0;
  int c = 0;
  cellAt(event->position().toPoint(), &r, &c);
  grid_->userDoubleClick(r, c, buttonCode(event->button()));
}

// QTableView does not get the key, so arrow keys and its keyboard search move nothing by
// themselves. Accepting it also while blocked keeps it from the parent.
void GridView::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (grid_->inputBlocked()) return;
  grid_->userKeyPress(event);
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  if (grid_->inputBlocked()) return;
  grid_->userKeyRelease(event);
}

// Not the item view's handlers: they would make a cell current and scroll to
// it. The grid's focus events come from the application's focus changes.
void GridView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The delegate asks the view for its focus when painting, and the highlight can depend on it
  // (kHighlightWithFocus), so the cells must be redrawn.
  viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  viewport()->update();
}

void GridView::wheelEvent(QWheelEvent* event) {
  if (grid_->inputBlocked()) {
    // Accepted while blocked, so that a scrollable parent does not move instead.
    event->accept();
    return;
  }
  QTableView::wheelEvent(event);
}

void GridView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  // True ends the event here and the button never sees it; anything cornerEvent leaves alone goes
  // on as usual.
  if (corner_ && watched == corner_ && cornerEvent(event)) return true;
  return QTableView::eventFilter(watched, event);
}

// The corner button is the cell (0, 0). Its own handling would select all
// cells; the grid paints it and takes its mouse input instead.
bool GridView::cornerEvent(QEvent* event) {
  constexpr int kGrip = 3;  // pixels either side of the border that start a drag
  switch (event->type()) {
    case QEvent::Paint: {
      QPainter painter(corner_);
      grid_->paintCell(&painter, corner_->rect(), 0, 0, palette(), false);
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (grid_->inputBlocked()) return true;
      const QPoint pos = me->position().toPoint();
      // With a corner 40 pixels wide, a left press at x 37 or more starts a drag. The press is
      // reported to the grid as well.
      if (me->button() == Qt::LeftButton && pos.x() >= corner_->width() - kGrip) {
        cornerResizing_ = true;
        cornerStartX_ = qRound(me->globalPosition().x());
        cornerStartWidth_ = corner_->width();
      }
      const QPointF p = corner_->mapTo(this, pos);
      grid_->userPress(0, 0, true, buttonCode(me->button()), me->modifiers(), p.x(), p.y());
      return true;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (grid_->inputBlocked()) return true;
      if (cornerResizing_) {
        // Measured from the start of the drag, not from the last move: a start width of 40 and 12
        // pixels to the right give 52. Far to the left the width stops at 1.
        const int w = qMax(1, cornerStartWidth_ + qRound(me->globalPosition().x()) - cornerStartX_);
        // The grid gets the new width first, since applyColumnWidth is given only the column
        // number.
        grid_->userResizedColumn(0, w);
        grid_->applyColumnWidth(0);
      } else if (me->position().x() >= corner_->width() - kGrip) {
        corner_->setCursor(Qt::SplitHCursor);
      } else {
        corner_->unsetCursor();
      }
      grid_->userMove(0, 0);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (grid_->inputBlocked()) return true;
      cornerResizing_ = false;
      grid_->userRelease(0, 0, buttonCode(me->button()));
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (grid_->inputBlocked()) return true;
      grid_->userDoubleClick(0, 0, buttonCode(me->button()));
      return true;
    }
    // Other events, such as resizing or showing, stay with the button.
    default: return false;
  }
}

// ---- GridDelegate

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const int r = index.row() + grid_->viewFixedRows();
  const int c = index.column() + grid_->viewFixedCols();
  if (r >= grid_->rows_ || c >= grid_->cols_) return;
  const QWidget* view = option.widget;
  // Focus is asked of the view at paint time, so a focus change shows only after a repaint, which
  // the focus handlers request.
  const bool focus = view && view->hasFocus();
  painter->save();
  grid_->paintCell(painter, option.rect, r, c, option.palette, focus);
  painter->restore();
}

// Gives the size set in the grid, whatever the text needs: a column of 960 twips is 64 pixels
// wide.
QSize GridDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int r = index.row() + grid_->viewFixedRows();
  const int c = index.column() + grid_->viewFixedCols();
  return {TwipsToPixels(grid_->colWidth(c)), TwipsToPixels(grid_->rowHeight(r))};
}

}  // namespace platform::flexgrid_detail
