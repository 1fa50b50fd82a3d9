#pragma once

// The widgets behind a FlexGrid that sits on a window. Internal to the grid:
// the model shows the store with the first fixed row as the horizontal
// header and the first fixed column as the vertical header, so both stay in
// place while the cells scroll; all painting and all user input go back to
// the grid.

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPoint>
#include <QTableView>

class QAbstractButton;

namespace platform {
class FlexGrid;

namespace flexgrid_detail {

class GridModel final : public QAbstractTableModel {
 public:
  explicit GridModel(FlexGrid* grid);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The grid changes its store between these pairs.
  void beginRowInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
  void endRowInsert() { endInsertRows(); }
  void beginRowRemoval(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
  void endRowRemoval() { endRemoveRows(); }
  void beginReset() { beginResetModel(); }
  void endReset() { endResetModel(); }
  void cellsChanged(int top, int left, int bottom, int right);
  void headersChanged();

 private:
  FlexGrid* grid_;
};

class GridHeader final : public QHeaderView {
 public:
  GridHeader(FlexGrid* grid, Qt::Orientation orientation, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The grid cell under a point of the header's viewport.
  void cellAt(QPoint pos, int* row, int* col) const;
  QPointF toView(QPointF pos) const;

  FlexGrid* grid_;
};

class GridView final : public QTableView {
 public:
  GridView(FlexGrid* grid, QWidget* parent);

  // Runs a pending item layout now, so scroll ranges and header sizes follow
  // the store before the grid reads or sets a scroll position.
  void syncLayout();
  void relayout() { updateGeometries(); }
  QAbstractButton* corner() const { return corner_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The grid cell under a point of the viewport (clamped to the last row and
  // column); false when the point is beyond the cells.
  bool cellAt(QPoint pos, int* row, int* col) const;
  bool cornerEvent(QEvent* event);

  FlexGrid* grid_;
  QAbstractButton* corner_ = nullptr;
  // Dragging the fixed column's border in the corner cell.
  bool cornerResizing_ = false;
  int cornerStartX_ = 0;
  int cornerStartWidth_ = 0;
};

class GridDelegate final : public QAbstractItemDelegate {
 public:
  GridDelegate(FlexGrid* grid, QObject* parent) : QAbstractItemDelegate(parent), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  FlexGrid* grid_;
};

}  // namespace flexgrid_detail
}  // namespace platform
