#pragma once

// A list in report view as the detail window uses it: rows of texts in
// columns of fixed width (twips), bold rows, optional grid lines, in-place
// editing of a row's first column that is either automatic (a click on the
// selected row starts it) or only started by the program, with a hook that
// sees and may change or refuse the new text. Rows are 0-based here.

#include <QTreeWidget>

#include <functional>

namespace platform {

class ListView : public QTreeWidget {
  Q_OBJECT
 public:
  // The after-label-edit hook: row, cancel flag and the new text, both of
  // which it may change. cancel keeps the old text.
  using AfterLabelEdit = std::function<void(int row, bool& cancel, QString& text)>;

  explicit ListView(QWidget* parent = nullptr);

  void setColumns(const QStringList& headers, const QList<int>& widthsTwips);
  int columnWidthTwips(int column) const;
  void setColumnWidthTwips(int column, int twips);

  int count() const { return topLevelItemCount(); }
  int addRow(const QStringList& texts);
  void insertRow(int row, const QStringList& texts);
  void removeRow(int row);
  void clearRows();

  QString text(int row, int column = 0) const;
  void setText(int row, int column, const QString& text);
  void setRowBold(int row, bool bold);
  bool rowBold(int row) const;

  // -1 when no row is selected.
  int selectedRow() const;
  void selectRow(int row);

  // The shown part of a cell in the coordinates of widget (an ancestor);
  // the row is scrolled into view first.
  QRect cellRectIn(const QWidget* widget, int row, int column);

  // Width of a text in the list's font, in twips.
  int textWidthTwips(const QString& text) const;
  // The narrowest column width, twips, that shows text whole in a row.
  int fittingColumnWidthTwips(const QString& text) const;

  void setLabelEditAutomatic(bool automatic);
  bool labelEditAutomatic() const { return automatic_; }
  // Starts the in-place edit of the row's first column (in either mode).
  void startLabelEdit(int row);
  bool isLabelEditing() const { return state() == QAbstractItemView::EditingState; }
  void setAfterLabelEdit(AfterLabelEdit hook) { afterLabelEdit_ = std::move(hook); }

  void setGridLines(bool on);
  bool gridLines() const { return gridLines_; }
  void setBackgroundColour(const QColor& colour);
  QColor backgroundColour() const;

  // Reorders the rows by the text of a column, without regard to case
  // (numbers compare as text); equal texts keep their order.
  void sortRows(int column, bool descending);

 signals:
  void listClick();
  void listDoubleClick();
  // Before the list acts on the key.
  void keyDown(int key, Qt::KeyboardModifiers modifiers);
  void keyUp(int key);
  void columnClick(int column);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  friend class ListViewDelegate;

  // A key the in-place editor did not use and passed on to the list.
  bool keyFromEditor() const;

  bool automatic_ = true;
  bool gridLines_ = false;
  bool pressInside_ = false;
  bool afterDoubleClick_ = false;
  AfterLabelEdit afterLabelEdit_;
};

// Readies a text box or a combo box to lie exactly over a list cell, which
// is lower than a framed box: no frame, and its text takes the cell's height.
void MakeCellEditor(QWidget* editor);

}  // namespace platform
