#pragma once

// The list grid control: a cell store with the properties the program's
// grids use (texts, per-cell styles, widths in twips, the current cell and
// its selected column range, the sort codes) and, for a grid that sits on a
// window, a view over it. A grid without a view is a hidden sorter grid and
// behaves the same for every property.
//
// Rows and columns count from 0; rows 0..fixedRows()-1 and columns
// 0..fixedCols()-1 are the fixed (header) cells. Sizes are twips (15 to a
// pixel) unless a name says pixels.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

class QKeyEvent;
class QPainter;
class QPalette;
class QRect;
class QTableView;
class QWidget;

namespace platform {

namespace flexgrid_detail {
class GridModel;
class GridView;
class GridHeader;
class GridDelegate;
}  // namespace flexgrid_detail

// A grid property used out of its range. number() is the classic error
// number (381 subscript out of range, 30009 invalid row or column value,
// 30015 the last non-fixed row cannot be removed).
class GridError : public std::runtime_error {
 public:
  GridError(int number, const char* what) : std::runtime_error(what), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

class FlexGrid : public QObject {
  Q_OBJECT

 public:
  // Alignment codes (cells, columns, pictures): left/centre/right ×
  // top/centre/bottom, and "general" (text left, numbers right).
  static constexpr int kAlignLeftTop = 0;
  static constexpr int kAlignLeftCenter = 1;
  static constexpr int kAlignLeftBottom = 2;
  static constexpr int kAlignCenterTop = 3;
  static constexpr int kAlignCenterCenter = 4;
  static constexpr int kAlignCenterBottom = 5;
  static constexpr int kAlignRightTop = 6;
  static constexpr int kAlignRightCenter = 7;
  static constexpr int kAlignRightBottom = 8;
  static constexpr int kAlignGeneral = 9;
  // Picture alignment only.
  static constexpr int kPictureStretch = 9;
  static constexpr int kPictureTile = 10;

  // Sort codes.
  static constexpr int kSortNone = 0;
  static constexpr int kSortGenericAscending = 1;
  static constexpr int kSortGenericDescending = 2;
  static constexpr int kSortNumericAscending = 3;
  static constexpr int kSortNumericDescending = 4;

  // HighLight.
  static constexpr int kHighlightNever = 0;
  static constexpr int kHighlightAlways = 1;
  static constexpr int kHighlightWithFocus = 2;

  // SelectionMode: free (a click selects the clicked cell) or by row (a
  // click or a row key selects the row's non-fixed columns).
  static constexpr int kSelectionFree = 0;
  static constexpr int kSelectionByRow = 1;

  // ScrollBars.
  static constexpr int kScrollNone = 0;
  static constexpr int kScrollHorizontal = 1;
  static constexpr int kScrollVertical = 2;
  static constexpr int kScrollBoth = 3;

  // With a parent widget (and withView) the grid owns a table view, a child
  // of that parent; otherwise it has no view. Design settings: 2 rows,
  // 2 columns, one fixed row and column, DejaVu Sans 8.25 pt (the screen's
  // "MS Sans Serif"), selection by row, HighLight always.
  explicit FlexGrid(QWidget* parent = nullptr, bool withView = true);
  ~FlexGrid() override;
  FlexGrid(const FlexGrid&) = delete;
  FlexGrid& operator=(const FlexGrid&) = delete;

  // The table view, nullptr for a sorter grid.
  QTableView* widget() const;
  bool hasView() const { return widget() != nullptr; }

  // Size. Shrinking drops the rows or columns beyond the new count; the
  // current cell moves inside. Fewer rows than fixed rows is an error.
  int rows() const { return rows_; }
  void setRows(int n);
  int cols() const { return cols_; }
  void setCols(int n);
  // Changing the fixed rows (columns) moves a current row (column) that is
  // still at the first non-fixed one along, as the design setting would.
  int fixedRows() const { return fixedRows_; }
  void setFixedRows(int n);
  int fixedCols() const { return fixedCols_; }
  void setFixedCols(int n);

  // Current cell. Setting the column also collapses the selected column
  // range to it (set colSel afterwards to widen it).
  int row() const { return row_; }
  void setRow(int r);
  int col() const { return col_; }
  void setCol(int c);
  int colSel() const { return colSel_; }
  void setColSel(int c);

  // Cell texts.
  QString textMatrix(int r, int c) const;
  // The same text where the cell keeps it, for a reader of many cells: no
  // copy to make and drop. Valid until the cell changes.
  const QString& cellText(int r, int c) const;
  void setTextMatrix(int r, int c, const QString& text);
  QString text() const { return textMatrix(row_, col_); }
  void setText(const QString& text) { setTextMatrix(row_, col_, text); }

  // Inserts a row (tab-separated cell texts) before row index, or at the
  // end when index is -1.
  void addItem(const QString& tabbedTexts, int index = -1);
  // Removes one row. A fixed row, a row out of range and the last non-fixed
  // row are refused with GridError (number 30015 for the last one); callers
  // that must keep a data row add a blank one first.
  void removeItem(int r);
  // Empties every cell's text and style; sizes, widths and alignments stay.
  void clear();

  // Styles of the current cell. A colour or picture that is not valid/null
  // means "none" (the grid's own colour, no picture); reading a cell without
  // its own font gives the grid font's values.
  bool cellFontBold() const;
  void setCellFontBold(bool bold);
  QString cellFontName() const;
  void setCellFontName(const QString& name);
  double cellFontSize() const;
  void setCellFontSize(double points);
  QColor cellForeColor() const;
  void setCellForeColor(const QColor& color);
  QColor cellBackColor() const;
  void setCellBackColor(const QColor& color);
  QPixmap cellPicture() const;
  void setCellPicture(const QPixmap& picture);
  int cellPictureAlignment() const;
  void setCellPictureAlignment(int code);
  // The current cell's text alignment (its own, else its column's).
  int cellAlignment() const;
  void setCellAlignment(int code);

  // Columns and rows.
  int colWidth(int c) const;
  void setColWidth(int c, int twips);
  // Left edge of a column in the cell area (the fixed column starts at 0),
  // for the current horizontal scroll position.
  int colPos(int c) const;
  int rowHeight(int r) const;
  void setRowHeight(int r, int twips);
  // Top edge of a row in the cell area for the current vertical scroll.
  int rowPos(int r) const;
  int colAlignment(int c) const;
  void setColAlignment(int c, int code);
  int fixedAlignment(int c) const;
  void setFixedAlignment(int c, int code);

  // Scrolling: the first non-fixed row and column in view. Setting them
  // scrolls as far as the view can.
  int topRow() const;
  void setTopRow(int r);
  int leftCol() const;
  void setLeftCol(int c);

  int highLight() const { return highLight_; }
  void setHighLight(int mode);
  int selectionMode() const { return selectionMode_; }
  void setSelectionMode(int mode) { selectionMode_ = mode; }
  int scrollBars() const { return scrollBars_; }
  void setScrollBars(int code);

  // While false the view does not repaint; true repaints once.
  bool redraw() const { return redraw_; }
  void setRedraw(bool on);

  // The cell under the mouse at the last mouse event (a point beyond the
  // last row or column gives the last one).
  int mouseRow() const { return mouseRow_; }
  int mouseCol() const { return mouseCol_; }

  QString toolTipText() const { return toolTip_; }
  void setToolTipText(const QString& text);

  // Sorts the non-fixed rows by the columns col()..colSel(); stable. Generic
  // codes compare two numbers by value and everything else as German text
  // without case, empty cells first and numbers before texts; numeric codes
  // read every cell as a number (empty or not a number counts as 0). The
  // current cell keeps its indexes.
  void sort(int code);
  // Sorts again (as sort(code) would) after the keys of row r alone changed
  // since the last sort by the same code and columns: r moves to its place,
  // found by a binary search. Any other change of the order sorts the whole
  // grid. Returns the row's index after the sort.
  int resortRow(int r, int code);
  // The rows already stand as sort(code) by the columns col()..colSel()
  // would leave them (checked, one comparison per row): from here on the
  // grid knows that order, as after the sort, and no row moves. False, and
  // nothing known, when they do not.
  bool markSorted(int code);
  // While the rows stand in the order of a numeric sort by column c alone
  // (one changed row aside): the rows whose key in c is number, top down,
  // found by a binary search; false when the order is not known.
  bool rowsWithNumber(int c, double number, std::vector<int>* rows) const;

  // The grid font; "MS Sans Serif" stands for DejaVu Sans and "Arial" for
  // Liberation Sans.
  QFont font() const { return font_; }
  void setFont(const QFont& font);
  // The narrowest column width, twips, that shows text whole in the grid font.
  int fittingColWidth(const QString& text) const;

  bool visible() const;
  void setVisible(bool on);
  bool enabled() const { return enabled_; }
  // A disabled grid ignores the user (it keeps its look).
  void setEnabled(bool on) { enabled_ = on; }
  // Keeps mouse and keyboard away from the grid while it is being filled;
  // calls from the program still work.
  void blockInput(bool on) { inputBlocked_ = on; }
  bool inputBlocked() const { return inputBlocked_ || !enabled_; }

  // Position and size of the control in its parent, in pixels.
  void setGeometry(int x, int y, int width, int height);
  int left() const;
  int top() const;
  int width() const;
  int height() const;
  void setFocus();

  // Classic virtual key code and shift bits (1 shift, 2 ctrl, 4 alt) of a
  // key event; 0 for keys without one.
  static int virtualKeyCode(const QKeyEvent& event);
  static int shiftState(Qt::KeyboardModifiers modifiers);

 signals:
  void clicked();
  void doubleClicked();
  void keyDown(int keyCode, int shift);
  void keyUp(int keyCode, int shift);
  // button: 1 left, 2 right, 4 middle; position in twips from the control's
  // top left corner.
  void mouseDown(int button, int shift, double xTwips, double yTwips);
  void gotFocus();
  void lostFocus();

 private:
  friend class flexgrid_detail::GridModel;
  friend class flexgrid_detail::GridView;
  friend class flexgrid_detail::GridHeader;
  friend class flexgrid_detail::GridDelegate;

  struct CellStyle {
    QString fontName;  // empty: the grid font
    double fontSize = 0;  // 0: the grid font's size
    int8_t bold = -1;  // -1: the grid font's weight
    int alignment = -1;  // -1: the column's
    int pictureAlignment = -1;  // -1: left, centred vertically
    QColor fore;
    QColor back;
    QPixmap picture;
    bool isEmpty() const;
  };
  struct Cell {
    QString text;
    uint32_t style = 0;  // 1-based index into styles_, 0: none
  };

  // Store
  Cell& cellAt(int r, int c) { return cells_[size_t(r) * size_t(cols_) + size_t(c)]; }
  const Cell& cellAt(int r, int c) const { return cells_[size_t(r) * size_t(cols_) + size_t(c)]; }
  const CellStyle* styleOf(const Cell& cell) const;
  CellStyle& editStyle(int r, int c);
  void releaseStyle(Cell& cell);
  void tidyStyle(int r, int c);
  void checkCell(int r, int c) const;
  void checkRow(int r) const;
  void checkCol(int c) const;
  bool isFixed(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }
  bool isHighlighted(int r, int c, bool hasFocus) const;
  int defaultRowHeight() const { return defaultRowHeight_; }
  void updateDefaultRowHeight();

  // Sorting
  struct SortKey {
    int kind = 0;  // 0 empty, 1 number, 2 text
    double number = 0;
    const QString* text = nullptr;
  };
  SortKey sortKeyOf(int r, int c, bool numeric) const;
  int compareSortKeys(int a, int b, int c0, int nk, bool numeric) const;  // -1, 0, 1 ascending
  int sortRows(int code, int follow);
  void keyChanged(int r, int c);
  void loseOrder() { sortedCode_ = kSortNone; }
  void moveRow(int from, int to);

  // View plumbing
  int viewFixedRows() const;  // fixed rows shown as the header (0 or 1)
  int viewFixedCols() const;
  void markDirty(int r, int c);
  void markAllDirty();
  void scheduleFlush();
  void flush();
  void applyColumnWidth(int c);
  void applyRowHeight(int r);
  void applyAllSizes();
  void applyScrollBars();
  void repaintSelection();
  void ensureRowVisible(int r);
  int visibleDataRows() const;

  // Painting (shared by the cells, the headers and the corner)
  void paintCell(QPainter* painter, const QRect& rect, int r, int c, const QPalette& palette,
                 bool hasFocus) const;

  // User input from the view
  void userPress(int r, int c, bool onCell, int button, Qt::KeyboardModifiers mods,
                 double xPixels, double yPixels);
  void userRelease(int r, int c, int button);
  void userDoubleClick(int r, int c, int button);
  void userMove(int r, int c);
  void userKeyPress(QKeyEvent* event);
  void userKeyRelease(QKeyEvent* event);
  void userResizedColumn(int c, int pixels);
  void cancelClick() { clickPending_ = false; }
  void focusMoved(QWidget* now);

  int rows_ = 2;
  int cols_ = 2;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  std::vector<Cell> cells_;
  std::vector<CellStyle> styles_;
  std::vector<uint32_t> freeStyles_;
  std::vector<int> colWidth_;
  std::vector<int> colAlign_;
  std::vector<int> fixedAlign_;
  std::vector<int> rowHeight_;  // 0: the default height
  int defaultRowHeight_ = 240;

  int row_ = 1;
  int col_ = 1;
  int colSel_ = 1;
  int topRow_ = 1;  // sorter grids only; a view keeps its scroll bars
  int leftCol_ = 1;
  int highLight_ = kHighlightAlways;
  int selectionMode_ = kSelectionByRow;
  int scrollBars_ = kScrollBoth;
  bool redraw_ = true;
  int mouseRow_ = 0;
  int mouseCol_ = 0;
  QString toolTip_;
  QFont font_;
  bool visible_ = true;
  bool enabled_ = true;
  bool inputBlocked_ = false;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;  // sorter grids only

  // The order of the last sort while it holds: its code and key columns,
  // and the one row whose keys changed since (-1 none). kSortNone: unknown.
  int sortedCode_ = kSortNone;
  int sortedCol_ = 0;
  int sortedKeys_ = 0;
  int unsortedRow_ = -1;

  QPointer<flexgrid_detail::GridView> view_;
  QMetaObject::Connection focusConnection_;
  flexgrid_detail::GridModel* model_ = nullptr;
  bool clickPending_ = false;
  bool hasFocus_ = false;
  bool flushPending_ = false;
  bool applyingSizes_ = false;
  int dirtyTop_ = -1, dirtyBottom_ = -1, dirtyLeft_ = -1, dirtyRight_ = -1;
};

}  // namespace platform
