/*
 * Builds a report list on a tree widget that holds top-level items only, one per row. A finished
 * label edit goes through the delegate, which asks the list's hook before it writes to the model.
 * Key events are first checked for coming from the in-place editor, so that its keys raise no
 * signals of the list. Mouse press, release and double-click share two flags that decide whether a
 * release counts as a click. Column widths come and go in twips, but the header keeps them in
 * pixels.
 */
#include "platform/listview.h"

#include "platform/units.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform {

// Draws the grid lines and hands a finished label edit to the list's hook.
class ListViewDelegate : public QStyledItemDelegate {
 public:
  explicit ListViewDelegate(ListView* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // Drawn after the cell, so the lines lie on top of its background. Each cell draws only its
    // bottom and right edge; its neighbours supply the other two.
    if (!list_->gridLines()) return;
    painter->save();
    painter->setPen(QColor(192, 192, 192));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    QString text = edit->text();
    bool cancel = false;
    // The hook gets both by reference, so what it leaves in text is what is stored. With no hook
    // set, the text goes in as typed.
    if (list_->afterLabelEdit_) list_->afterLabelEdit_(index.row(), cancel, text);
    if (!cancel) model->setData(index, text, Qt::DisplayRole);
  }

 private:
  ListView* list_;
};

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setIndentation(0);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSortingEnabled(false);
  // setItemDelegate does not take ownership; the delegate is freed because the list is its parent.
  setItemDelegate(new ListViewDelegate(this));
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(true);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  connect(header(), &QHeaderView::sectionClicked, this, &ListView::columnClick);
  setLabelEditAutomatic(true);
}

void ListView::setColumns(const QStringList& headers, const QList<int>& widthsTwips) {
  setColumnCount(int(headers.size()));
  setHeaderLabels(headers);
  // The shorter list sets the limit: with three headers and two widths, the third column keeps its
  // default width.
  for (int c = 0; c < widthsTwips.size() && c < headers.size(); ++c) setColumnWidthTwips(c, widthsTwips[c]);
}

int ListView::columnWidthTwips(int column) const { return int(PixelsToTwips(columnWidth(column))); }

void ListView::setColumnWidthTwips(int column, int twips) { setColumnWidth(column, TwipsToPixels(twips)); }

int ListView::addRow(const QStringList& texts) {
  insertRow(count(), texts);
  return count() - 1;
}

void ListView::insertRow(int row, const QStringList& texts) {
  auto* item = new QTreeWidgetItem(texts);
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  // A row out of range is moved to the nearest end: in a list of three, 9 appends and -2 goes
  // first.
  insertTopLevelItem(std::clamp(row, 0, count()), item);
}

// Taking an item out does not delete it, hence the delete. For a row that does not exist the
// result is null, and nothing happens.
void ListView::removeRow(int row) { delete takeTopLevelItem(row); }

void ListView::clearRows() { clear(); }

QString ListView::text(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->text(column) : QString();
}

void ListView::setText(int row, int column, const QString& text) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, text);
}

void ListView::setRowBold(int row, bool bold) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return;
  // An item has a font for each column, so a bold row needs them all set. rowBold can then go by
  // column 0 alone.
  for (int c = 0; c < columnCount(); ++c) {
    QFont f = font();
    f.setBold(bold);
    item->setFont(c, f);
  }
}

bool ListView::rowBold(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item && item->font(0).bold();
}

int ListView::selectedRow() const {
  const QList<QTreeWidgetItem*> items = selectedItems();
  if (!items.isEmpty()) return indexOfTopLevelItem(items.first());
  return -1;
}

void ListView::selectRow(int row) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) {
    // A row that does not exist, such as -1, clears the selection.
    clearSelection();
    return;
  }
  setCurrentItem(item);
  item->setSelected(true);
}

QRect ListView::cellRectIn(const QWidget* widget, int row, int column) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return {};
  // Must come before the measuring, as visualRect depends on the scroll position.
  scrollToItem(item);
  // A column wider than the list runs on under its edge; only the part shown counts.
  const QRect r = visualRect(indexFromItem(item, column)) & viewport()->rect();
  return QRect(viewport()->mapTo(widget, r.topLeft()), r.size());
}

int ListView::textWidthTwips(const QString& text) const {
  return int(PixelsToTwips(fontMetrics().horizontalAdvance(text)));
}

int ListView::fittingColumnWidthTwips(const QString& text) const {
  // As a row paints it: the style's margins around the text.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // Without this flag the style would leave the text out of the size.
  option.features |= QStyleOptionViewItem::HasDisplay;
  option.text = text;
  const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
  return int(PixelsToTwips(size.width()));
}

void ListView::setLabelEditAutomatic(bool automatic) {
  automatic_ = automatic;
  // Even without triggers, editItem can open the editor from code, which is how startLabelEdit
  // works in both modes.
  setEditTriggers(automatic ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                            : QAbstractItemView::NoEditTriggers);
}

void ListView::startLabelEdit(int row) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return;
  setCurrentItem(item);
  scrollToItem(item);
  editItem(item, 0);
}

void ListView::setGridLines(bool on) {
  gridLines_ = on;
  viewport()->update();
}

void ListView::setBackgroundColour(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::Base, colour);
  setPalette(p);
}

QColor ListView::backgroundColour() const { return palette().color(QPalette::Base); }

void ListView::sortRows(int column, bool descending) {
  const int selected = selectedRow();
  // Remembered by item, since its row number changes with the sort. Taking the items out also
  // loses the selection, so it is set again at the end.
  QTreeWidgetItem* keep = selected >= 0 ? topLevelItem(selected) : nullptr;
  QList<QTreeWidgetItem*> items;
  while (count() > 0) items.append(takeTopLevelItem(0));
  std::stable_sort(items.begin(), items.end(), [column, descending](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    const int c = a->text(column).compare(b->text(column), Qt::CaseInsensitive);
    // Descending turns the comparison round instead of reversing the list, so equal texts keep
    // their order both ways. As text, "10" comes before "9".
    return descending ? c > 0 : c < 0;
  });
  addTopLevelItems(items);
  if (keep) selectRow(indexOfTopLevelItem(keep));
}

// While an edit is open the editor has the focus, so a key that arrives without the list having it
// was passed on.
bool ListView::keyFromEditor() const { return state() == QAbstractItemView::EditingState && !hasFocus(); }

void ListView::keyPressEvent(QKeyEvent* event) {
  // What the in-place editor passes on (it lets Enter through before its
  // commit) is the editor's key, not the list's.
  if (keyFromEditor()) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  emit keyDown(event->key(), event->modifiers());
  // Enter belongs to the list's own handler, never to a default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void ListView::keyReleaseEvent(QKeyEvent* event) {
  if (!keyFromEditor()) emit keyUp(event->key());
  QTreeWidget::keyReleaseEvent(event);
}

void ListView::mousePressEvent(QMouseEvent* event) {
  // Only a left press arms a click; the release checks this flag.
  pressInside_ = event->button() == Qt::LeftButton;
  // A new press starts a new click, also when the release of a double-click
  // never came (a window it opened took the mouse).
  afterDoubleClick_ = false;
  QTreeWidget::mousePressEvent(event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidget::mouseReleaseEvent(event);
  // The release that ends a double-click is no click of its own.
  const bool click = pressInside_ && !afterDoubleClick_ && event->button() == Qt::LeftButton &&
                     viewport()->rect().contains(event->position().toPoint());
  pressInside_ = false;
  afterDoubleClick_ = false;
  // Sent last, with both flags already cleared, so a handler that opens a window leaves no
  // half-finished click behind.
  if (click) emit listClick();
}

// Qt sends press, release, double-click, release. The first release emits listClick, this emits
// listDoubleClick, and the last release emits nothing because of afterDoubleClick_.
void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // Set before the signal, as its handler may run an event loop in which the release arrives.
  pressInside_ = true;
  afterDoubleClick_ = true;
  emit listDoubleClick();
}

namespace {

// The text field of a combo box over a cell: the whole height. Styles keep a
// frame's width around it also when the box has no frame.
class CellComboStyle : public QProxyStyle {
 public:
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control == CC_ComboBox && sub == SC_ComboBoxEditField) {
      // Only top and bottom are moved; left and right stay as the style has them, which leaves the
      // arrow its room.
      r.setTop(option->rect.top());
      r.setBottom(option->rect.bottom());
    }
    return r;
  }
};

}  // namespace

void MakeCellEditor(QWidget* editor) {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setFrame(false);
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->setFrame(false);
    // One style serves all cell combo boxes and is made on first use, so the application object
    // must exist by then. setStyle does not take ownership; the application, as parent, deletes
    // it.
    static CellComboStyle* style = [] {
      auto* s = new CellComboStyle;
      s->setParent(qApp);
      return s;
    }();
    combo->setStyle(style);
  }
}

}  // namespace platform
