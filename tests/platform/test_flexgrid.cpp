/*
 * Exercises a grid control addressed by row and column, first without a window and then as a table
 * view. The cell style calls work on a current row and column, so tests place those before they
 * style a cell, and a sort takes its key from the current column. Faster paths, such as moving one
 * changed row, are compared with a whole sort or a plain scan. The view tests share a fixture that
 * turns grid cells into points on the headers or the viewport, sends events there and compares the
 * log of signals.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>

#include <ostream>
#include <string>
#include <vector>

#include "platform/flexgrid.h"
#include "platform/units.h"

namespace {

using platform::FlexGrid;
using platform::GridError;

// Reads one column top down with the fixed rows included, so where a header row exists the
// expected lists start with its text.
QStringList column(const FlexGrid& g, int c) {
  QStringList out;
  for (int r = 0; r < g.rows(); ++r) out << g.textMatrix(r, c);
  return out;
}

// Runs f and gives the number of the GridError it throws, or 0 when it returns normally, so a call
// that fails to raise shows up as a wrong number. An exception of another type passes through to
// the test framework.
template <typename F>
int errorNumber(F&& f) {
  try {
    f();
  } catch (const GridError& e) {
    return e.number();
  }
  return 0;
}

// ---- sorter grids (no view)

TEST(FlexGridSorterTest, PropertiesRoundTripWithoutAView) {
  // With no parent the grid makes no view, yet it keeps layout, visibility and scroll properties
  // that nothing displays; the lines below read them back.
  FlexGrid g;
  EXPECT_EQ(g.widget(), nullptr);
  EXPECT_EQ(g.fixedRows(), 1);
  EXPECT_EQ(g.fixedCols(), 1);
  EXPECT_EQ(g.font().family(), "DejaVu Sans");
  EXPECT_DOUBLE_EQ(g.font().pointSizeF(), 8.25);

  g.setCols(7);
  g.setRows(4);
  g.setTextMatrix(2, 3, "Titel");
  g.setRow(2);
  g.setCol(3);
  EXPECT_EQ(g.text(), "Titel");
  g.setText("neu");
  EXPECT_EQ(g.textMatrix(2, 3), "neu");

  // Setting the column collapses the selected range; colSel widens it again.
  g.setColSel(6);
  EXPECT_EQ(g.colSel(), 6);
  g.setCol(1);
  EXPECT_EQ(g.colSel(), 1);

  g.setColWidth(2, 3300);
  EXPECT_EQ(g.colWidth(2), 3300);
  g.setColAlignment(3, FlexGrid::kAlignLeftCenter);
  g.setFixedAlignment(3, FlexGrid::kAlignCenterCenter);
  // The alignment constants are plain numbers: left centre is 1, centre centre 4 and right centre,
  // used further down, 7.
  EXPECT_EQ(g.colAlignment(3), 1);
  EXPECT_EQ(g.fixedAlignment(3), 4);
  g.setHighLight(0);
  g.setRedraw(false);
  g.setToolTipText("Zyklus = 23");
  g.setVisible(false);
  g.setGeometry(0, 0, 640, 300);
  EXPECT_EQ(g.highLight(), 0);
  EXPECT_FALSE(g.redraw());
  EXPECT_EQ(g.toolTipText(), "Zyklus = 23");
  EXPECT_FALSE(g.visible());
  EXPECT_EQ(g.width(), 640);
  EXPECT_EQ(g.height(), 300);
  // Row 3 is the last of four. No view limits the scroll position here, whereas a shown grid stops
  // earlier to keep its last page full.
  g.setTopRow(3);
  EXPECT_EQ(g.topRow(), 3);

  // The grid swaps the requested family for another one, so font() reports the replacement and not
  // the name that was set.
  QFont arial("Arial");
  arial.setPointSizeF(10);
  g.setFont(arial);
  EXPECT_EQ(g.font().family(), "Liberation Sans");
}

TEST(FlexGridSorterTest, OutOfRangeUseRaisesGridErrors) {
  FlexGrid g;
  g.setRows(3);
  g.setCols(3);
  // Rows and columns run from 0 to 2 here. A cell address outside them gives 381, a current row or
  // column outside them 30009, and an unknown sort code 380.
  EXPECT_EQ(errorNumber([&] { (void)g.textMatrix(3, 0); }), 381);
  EXPECT_EQ(errorNumber([&] { g.setTextMatrix(0, -1, "x"); }), 381);
  EXPECT_EQ(errorNumber([&] { g.setRow(3); }), 30009);
  EXPECT_EQ(errorNumber([&] { g.setCol(-1); }), 30009);
  EXPECT_EQ(errorNumber([&] { g.setRows(0); }), 30009);  // below the fixed row
  EXPECT_EQ(errorNumber([&] { g.sort(7); }), 380);
}

TEST(FlexGridSorterTest, StylesBelongToTheCurrentCellOnly) {
  FlexGrid g;
  g.setCols(7);
  g.setRows(3);
  g.setRow(1);
  g.setCol(5);
  g.setText(QString::fromUtf8("ü"));
  g.setCellFontName("Wingdings");
  g.setCellFontSize(20);
  g.setCellForeColor(QColor(0, 128, 0));
  g.setCellFontBold(true);
  QPixmap arrow(9, 5);
  arrow.fill(Qt::black);
  g.setCellPicture(arrow);
  g.setCellPictureAlignment(FlexGrid::kAlignRightCenter);
  g.setCellBackColor(QColor(0, 255, 0));

  EXPECT_EQ(g.cellFontName(), "Wingdings");
  EXPECT_DOUBLE_EQ(g.cellFontSize(), 20);
  EXPECT_EQ(g.cellForeColor(), QColor(0, 128, 0));
  EXPECT_EQ(g.cellBackColor(), QColor(0, 255, 0));
  EXPECT_TRUE(g.cellFontBold());
  EXPECT_EQ(g.cellPicture().size(), QSize(9, 5));
  EXPECT_EQ(g.cellPictureAlignment(), 7);
  EXPECT_EQ(g.text(), QString::fromUtf8("ü"));  // the glyph is mapped only when drawn

  // Neighbours keep the grid's font and colour.
  for (const auto& [r, c] : {std::pair{1, 4}, std::pair{2, 5}, std::pair{0, 5}}) {
    // The style getters look at the current cell, so each neighbour has to be made current first.
    // An invalid foreground colour means that the cell has none of its own.
    g.setRow(r);
    g.setCol(c);
    EXPECT_EQ(g.cellFontName(), "DejaVu Sans") << r << "," << c;
    EXPECT_DOUBLE_EQ(g.cellFontSize(), 8.25);
    EXPECT_FALSE(g.cellForeColor().isValid());
    EXPECT_FALSE(g.cellFontBold());
    EXPECT_TRUE(g.cellPicture().isNull());
  }

  // Taking the mark off a header cell, as a new sort column does.
  g.setRow(1);
  g.setCol(5);
  g.setCellFontBold(false);
  g.setCellPicture(QPixmap());
  EXPECT_FALSE(g.cellFontBold());
  EXPECT_TRUE(g.cellPicture().isNull());
  EXPECT_EQ(g.cellFontName(), "Wingdings");
}

TEST(FlexGridSorterTest, AlignmentOfACellFollowsItsColumnUnlessSet) {
  FlexGrid g;
  g.setCols(4);
  g.setRows(3);
  g.setColAlignment(3, FlexGrid::kAlignLeftCenter);
  g.setFixedAlignment(3, FlexGrid::kAlignCenterCenter);
  g.setRow(0);
  g.setCol(3);
  EXPECT_EQ(g.cellAlignment(), 4);  // header cell: fixed alignment
  g.setRow(2);
  EXPECT_EQ(g.cellAlignment(), 1);
  // Sets the alignment of cell (2, 3) alone. Row 1 in the same column still answers 1, the
  // column's value.
  g.setCellAlignment(FlexGrid::kAlignRightCenter);
  EXPECT_EQ(g.cellAlignment(), 7);
  g.setRow(1);
  EXPECT_EQ(g.cellAlignment(), 1);
}

// One sort to try: keys go into column 1 from row 1 down, code is passed to sort(), and expected
// is the same column afterwards without its header.
struct SortCase {
  const char* name;
  int code;
  std::vector<const char*> keys;
  std::vector<const char*> expected;
};

// GoogleTest finds this by argument lookup and prints a failing case by its name, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class FlexGridSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(FlexGridSortTest, SortsDataRowsByTheCurrentColumn) {
  const SortCase& sc = GetParam();
  FlexGrid g;
  g.setCols(3);
  g.setRows(int(sc.keys.size()) + 1);
  g.setTextMatrix(0, 0, "Nr");
  g.setTextMatrix(0, 1, "Titel");
  for (size_t i = 0; i < sc.keys.size(); ++i) {
    const int r = int(i) + 1;
    g.setTextMatrix(r, 0, QString::number(r));  // where the row came from
    g.setTextMatrix(r, 1, QString::fromUtf8(sc.keys[i]));
  }
  // The first row's other cell carries a style, which travels with it.
  g.setRow(1);
  g.setCol(2);
  g.setCellFontBold(true);
  g.setText("fett");

  // Column 1 becomes the key. The sort must leave this current cell where it is, although the data
  // rows move.
  g.setRow(0);
  g.setCol(1);
  g.sort(sc.code);

  QStringList expected{"Titel"};
  for (const char* k : sc.expected) expected << QString::fromUtf8(k);
  EXPECT_EQ(column(g, 1), expected);
  EXPECT_EQ(g.textMatrix(0, 0), "Nr");
  EXPECT_EQ(g.row(), 0);
  EXPECT_EQ(g.col(), 1);
  for (int r = 1; r < g.rows(); ++r) {
    g.setRow(r);
    g.setCol(2);
    // Column 0 still holds the row's number from before the sort. In NumericDescendingStable the
    // first "3" starts in row 1 and ends in row 2, behind "10", so bold and "fett" are expected in
    // row 2 and in no other.
    const bool fromFirst = g.textMatrix(r, 0) == "1";
    EXPECT_EQ(g.cellFontBold(), fromFirst) << "row " << r;
    EXPECT_EQ(g.text(), fromFirst ? "fett" : "") << "row " << r;
  }
}

// Codes 1 and 2 sort generically: empty cells, then numbers by value, then texts without regard to
// case, and the reverse for 2. Codes 3 and 4 compare numbers, with empty cells and texts counted
// as 0, so "-1" comes before "" and "x", and these before "2.5". Equal keys keep their order in
// both directions. The lambda makes the name part of the test's name, so names must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Codes, FlexGridSortTest,
    ::testing::Values(
        SortCase{"GenericAscendingEmptyNumbersTexts", 1,
                 {"10", "9", "Zebra", "", "Ärger", "apfel", "2", "XXIII"},
                 {"", "2", "9", "10", "apfel", "Ärger", "XXIII", "Zebra"}},
        SortCase{"GenericDescending", 2,
                 {"10", "9", "Zebra", "", "Ärger", "apfel", "2"},
                 {"Zebra", "Ärger", "apfel", "10", "9", "2", ""}},
        SortCase{"GenericIgnoresCaseAndKeepsEqualKeysInOrder", 1,
                 {"b", "ärger", "B", "a", "Ärger", "A"},
                 {"a", "A", "ärger", "Ärger", "b", "B"}},
        SortCase{"GenericNumbersByValueNotText", 1,
                 {"100", "20", "3", "- - -"},
                 {"3", "20", "100", "- - -"}},
        SortCase{"NumericAscendingEmptyAndTextAreZero", 3,
                 {"10", "", "3", "x", "-1", "2.5"},
                 {"-1", "", "x", "2.5", "3", "10"}},
        SortCase{"NumericDescendingStable", 4,
                 {"3", "", "10", "x", "3"},
                 {"10", "3", "3", "", "x"}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return info.param.name; });

TEST(FlexGridSorterTest, EqualKeysKeepTheirOrderInLargeGrids) {
  // Keys with the same group compare equal under the sort.
  struct Key {
    const char* text;
    // Equal numbers in one of these fields mean equal keys under that kind of sort. "A" and "a"
    // share generic group 2, while numerically "b", "A", "a" and "" count as 0 and share group 0.
    int generic;
    int numeric;
  };
  const Key keys[] = {{"b", 0, 0}, {"7", 1, 1}, {"A", 2, 0}, {"a", 2, 0}, {"", 3, 0}, {"7.0", 1, 1}};
  for (const int code : {1, 2, 3, 4}) {
    FlexGrid g;
    g.setCols(2);
    g.setRows(301);
    for (int r = 1; r < 301; ++r) {
      g.setTextMatrix(r, 0, QString::number(r));
      // Each of the six texts fills 50 of the 300 data rows, so the runs of equal keys are long:
      // 100 rows for 7 and 7.0, and 200 rows of zeros under the numeric codes.
      g.setTextMatrix(r, 1, keys[r % 6].text);
    }
    g.setCol(1);
    g.sort(code);
    // Finds a row's key again from its old number, as column 0 moved along with it: old row 13 has
    // 13 % 6 = 1, the text "7".
    auto group = [&](int r) {
      const Key& k = keys[g.textMatrix(r, 0).toInt() % 6];
      return code <= 2 ? k.generic : k.numeric;
    };
    for (int r = 2; r < 301; ++r) {
      // Within a run of equal keys the old row numbers must rise, for the descending codes as
      // well; a sort that reversed its ascending result would turn them round.
      if (group(r - 1) == group(r)) {
        EXPECT_LT(g.textMatrix(r - 1, 0).toInt(), g.textMatrix(r, 0).toInt()) << "code " << code << " row " << r;
      }
    }
  }
}

// Moving one changed row to its place gives what sorting the whole grid
// gives, equal keys in the same order; a second changed row, a new row or
// another code sort the whole grid.
TEST(FlexGridSorterTest, ResortingOneRowEqualsSortingAll) {
  const char* const keys[] = {"b", "7", "A", "a", "", "7.0", "Ärger", "x", "10", "-1"};
  // As 7 and 10 share no factor, (r * 7) % 10 goes through the ten keys in every ten rows: row 1
  // gets "x", row 2 gets "", and each key occurs four times.
  auto fill = [&](FlexGrid& g) {
    g.setCols(2);
    g.setRows(41);
    for (int r = 1; r < 41; ++r) {
      g.setTextMatrix(r, 0, QString::number(r));
      g.setTextMatrix(r, 1, QString::fromUtf8(keys[(r * 7) % 10]));
    }
    g.setRow(0);
    g.setCol(1);
  };
  struct Change {
    int row;
    const char* key;
  };
  // Row numbers apply to the grid as the earlier rounds left it, which is the same in both grids.
  // Under code 1 the second round puts "" into the last row; four empty cells stand in rows 1 to
  // 4, so the row moves to row 5, behind its equals.
  const std::vector<std::vector<Change>> rounds = {
      {{5, "a"}}, {{40, ""}}, {{1, "zz"}}, {{17, "7"}}, {{12, "b"}, {30, "A"}}, {{20, "Ärger"}}, {{3, "-5"}}};
  for (const int code : {1, 2, 3, 4}) {
    SCOPED_TRACE(code);
    FlexGrid g, whole;
    fill(g);
    fill(whole);
    g.sort(code);
    whole.sort(code);
    for (const auto& round : rounds) {
      for (const Change& c : round) {
        g.setTextMatrix(c.row, 1, QString::fromUtf8(c.key));
        whole.setTextMatrix(c.row, 1, QString::fromUtf8(c.key));
      }
      // Taken before the resort, since the row may leave its place. resortRow() returns the row
      // where it ended, and the old number found there shows that the right row was followed. In
      // the round with two changes just the last is named, and the other must be put in order too.
      const QString moved = g.textMatrix(round.back().row, 0);
      const int at = g.resortRow(round.back().row, code);
      whole.sort(code);
      EXPECT_EQ(column(g, 0), column(whole, 0)) << round.back().key;
      EXPECT_EQ(column(g, 1), column(whole, 1)) << round.back().key;
      EXPECT_EQ(g.textMatrix(at, 0), moved);
    }
    // A row added at the end is the one out of place.
    g.setRows(g.rows() + 1);
    // No other row carries 99 in column 0, as the fill numbered the rows 1 to 40, so this row can
    // be recognised after its move.
    g.setTextMatrix(g.rows() - 1, 0, QStringLiteral("99"));
    g.setTextMatrix(g.rows() - 1, 1, QStringLiteral("m"));
    whole.setRows(whole.rows() + 1);
    whole.setTextMatrix(whole.rows() - 1, 0, QStringLiteral("99"));
    whole.setTextMatrix(whole.rows() - 1, 1, QStringLiteral("m"));
    EXPECT_EQ(g.textMatrix(g.resortRow(g.rows() - 1, code), 0), QStringLiteral("99"));
    whole.sort(code);
    EXPECT_EQ(column(g, 0), column(whole, 0));
  }
}

TEST(FlexGridSorterTest, RowsWithANumberAreFoundWhileTheOrderHolds) {
  FlexGrid g;
  g.setCols(2);
  g.setRows(12);
  const char* const numbers[] = {"", "5", "3", "9", "3", "x", "12", "7", "3.0", "1", "20"};
  for (int r = 1; r < 12; ++r) g.setTextMatrix(r, 0, QString::fromUtf8(numbers[r - 1]));
  std::vector<int> rows;
  g.setRow(0);
  g.setCol(0);
  EXPECT_FALSE(g.rowsWithNumber(0, 3, &rows)) << "no order known before a sort";
  for (const int code : {3, 4}) {
    SCOPED_TRACE(code);
    g.sort(code);
    // The plain scan to compare with, reading empty cells and texts as 0 like the numeric sorts
    // do. After code 3 the column is "", x, 1, 3, 3, 3.0, 5, 7, 9, 12, 20, so 3 gives rows 4, 5
    // and 6, and 0 gives rows 1 and 2.
    auto linear = [&g](double n) {
      std::vector<int> found;
      for (int r = 1; r < g.rows(); ++r) {
        const QString t = g.textMatrix(r, 0);
        bool ok = false;
        const double v = t.toDouble(&ok);
        if ((ok ? v : 0) == n) found.push_back(r);
      }
      return found;
    };
    for (const double n : {3.0, 0.0, 20.0, 4.0, 1.0}) {
      // The return value tells whether the order is known, not whether a row matched: searching 4
      // returns true with an empty list.
      ASSERT_TRUE(g.rowsWithNumber(0, n, &rows));
      EXPECT_EQ(rows, linear(n)) << n;
    }
    // One changed row is found where it stands.
    g.setTextMatrix(2, 0, QStringLiteral("4"));
    ASSERT_TRUE(g.rowsWithNumber(0, 4, &rows));
    EXPECT_EQ(rows, linear(4));
    EXPECT_FALSE(g.rowsWithNumber(1, 4, &rows)) << "not the sorted column";
    g.setTextMatrix(5, 0, QStringLiteral("8"));
    EXPECT_FALSE(g.rowsWithNumber(0, 8, &rows)) << "two changed rows: order unknown";
    g.setTextMatrix(2, 0, QStringLiteral("3"));
  }
  // Column 1 is empty, so no row changes place, but the known order now belongs to that column.
  g.setCol(1);
  g.sort(1);
  EXPECT_FALSE(g.rowsWithNumber(0, 3, &rows)) << "sorted by another column";
}

// Rows that already stand as a sort would leave them are taken as sorted,
// after one look at each row; rows out of that order are not.
TEST(FlexGridSorterTest, AnOrderTheRowsHaveIsMarkedOnlyWhenItHolds) {
  const struct {
    const char* keys;  // column 1, top down
    // Empty cells and texts count as 0 for codes 3 and 4, so ",x,3" reads as 0, 0, 3 and holds,
    // while "a,2" fails under code 1 because numbers come before texts. Equal neighbours do not
    // break an order.
    int code;
    bool holds;
  } cases[] = {
      {"1,2,2,10", 3, true},    {"1,10,2", 3, false},       {"10,2,2,1", 4, true},  {"1,2", 4, false},
      {",x,3", 3, true},        {"a,Ärger,b,Zebra", 1, true}, {"b,a", 1, false},      {"Zebra,b,ärger,A", 2, true},
      {"2,10,a", 1, true},      {"a,2", 1, false},          {"", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " code " + std::to_string(c.code));
    // An empty string splits into one empty entry, so the last case is a grid with one data row.
    const QStringList keys = QString::fromUtf8(c.keys).split(u',');
    FlexGrid g;
    g.setCols(2);
    g.setRows(int(keys.size()) + 1);
    for (int r = 1; r < g.rows(); ++r) g.setTextMatrix(r, 1, keys[r - 1]);
    g.setRow(0);
    g.setCol(1);
    const QStringList before = column(g, 1);
    EXPECT_EQ(g.markSorted(c.code), c.holds);
    EXPECT_EQ(column(g, 1), before) << "no row moves";
    std::vector<int> rows;
    // A lookup by number needs a numeric order: it succeeds after a mark with code 3 or 4 and not
    // after a generic one, even where the numbers rise as in "2,10,a".
    EXPECT_EQ(g.rowsWithNumber(1, 2, &rows), c.holds && c.code >= 3);
    // Marked, a resort of one changed row gives what a whole sort gives.
    g.setTextMatrix(1, 1, QStringLiteral("5"));
    g.resortRow(1, c.code);
    // Built anew from the same keys with row 1 already changed, so its result owes nothing to the
    // mark. Where the mark was refused, resortRow() has to give this order too.
    FlexGrid whole;
    whole.setCols(2);
    whole.setRows(g.rows());
    for (int r = 1; r < g.rows(); ++r) whole.setTextMatrix(r, 1, r == 1 ? QStringLiteral("5") : keys[r - 1]);
    whole.setRow(0);
    whole.setCol(1);
    whole.sort(c.code);
    EXPECT_EQ(column(g, 1), column(whole, 1));
  }
}

TEST(FlexGridSorterTest, SortWithoutFixedRowsSortsEveryRow) {
  FlexGrid g;
  // Without fixed rows and columns the current cell is (0, 0), and row 0 takes part in the sort.
  // The texts in column 1 show the old rows: the empty key comes from row 1 and the last key, 12,
  // from row 2.
  g.setFixedRows(0);
  g.setFixedCols(0);
  g.setCols(2);
  g.setRows(4);
  EXPECT_EQ(g.row(), 0);
  EXPECT_EQ(g.col(), 0);
  const char* numbers[] = {"9", "", "12", "1"};
  for (int r = 0; r < 4; ++r) {
    g.setTextMatrix(r, 0, numbers[r]);
    g.setTextMatrix(r, 1, QString("code%1").arg(r));
  }
  g.sort(FlexGrid::kSortGenericAscending);
  EXPECT_EQ(column(g, 0), (QStringList{"", "1", "9", "12"}));
  EXPECT_EQ(column(g, 1), (QStringList{"code1", "code3", "code0", "code2"}));
}

// ---- rows

TEST(FlexGridSorterTest, RemoveItemShiftsRowsAndKeepsTheLastDataRow) {
  FlexGrid g;
  g.setCols(2);
  g.setRows(5);
  for (int r = 1; r < 5; ++r) g.setTextMatrix(r, 0, QString::number(r * 10));
  g.setRow(2);
  g.setCol(1);
  g.setCellFontBold(true);
  g.setRow(4);

  // Row 4, with "40", is current and becomes row 3 when a row above it goes.
  g.removeItem(2);
  EXPECT_EQ(column(g, 0), (QStringList{"", "10", "30", "40"}));
  EXPECT_EQ(g.row(), 3);  // still on "40"
  for (int r = 1; r < g.rows(); ++r) {
    // Column 1, where the style had been set, is still current. The loop ends on row 3, the last
    // one, which the next removal relies on.
    g.setRow(r);
    EXPECT_FALSE(g.cellFontBold()) << "the removed row's style is gone, row " << r;
  }

  g.removeItem(3);  // the current, last row
  EXPECT_EQ(g.rows(), 3);
  EXPECT_EQ(g.row(), 2);

  // Three rows are left, 0 to 2. Row 0 is fixed and row 3 is past the end, and both give 381;
  // taking out the last data row, below, gives 30015 instead.
  EXPECT_EQ(errorNumber([&] { g.removeItem(0); }), 381);
  EXPECT_EQ(errorNumber([&] { g.removeItem(3); }), 381);
  g.removeItem(1);
  EXPECT_EQ(errorNumber([&] { g.removeItem(1); }), 30015);
  // The caller's way: a blank row first, then the removal.
  g.setRows(g.rows() + 1);
  g.removeItem(1);
  EXPECT_EQ(column(g, 0), (QStringList{"", ""}));
}

TEST(FlexGridSorterTest, RowCountChangesKeepOrDropCells) {
  FlexGrid g;
  g.setCols(3);
  g.setRows(3);
  g.setTextMatrix(2, 2, "b");
  g.setRows(10001);
  EXPECT_EQ(g.textMatrix(2, 2), "b");
  EXPECT_EQ(g.textMatrix(10000, 2), "");
  g.setRow(10000);
  // Shrinking to two rows drops the current row 10000, so the current row becomes the last one
  // left, row 1.
  g.setRows(2);
  EXPECT_EQ(g.row(), 1);
  g.setRows(3);
  EXPECT_EQ(g.textMatrix(2, 2), "") << "a dropped row comes back empty";

  // A tab separates the cells of the new row. With a second argument the row is inserted there and
  // those from that place on move down: "1" lands in row 1 and "7" moves from row 3 to row 4.
  g.addItem("7\tsieben");
  EXPECT_EQ(g.rows(), 4);
  EXPECT_EQ(g.textMatrix(3, 0), "7");
  EXPECT_EQ(g.textMatrix(3, 1), "sieben");
  g.addItem("1", 1);
  EXPECT_EQ(column(g, 0), (QStringList{"", "1", "", "", "7"}));

  g.setCols(2);
  EXPECT_EQ(g.textMatrix(1, 0), "1");
  EXPECT_EQ(g.textMatrix(4, 1), "sieben");
}

TEST(FlexGridSorterTest, ClearEmptiesTextsAndStylesOnly) {
  FlexGrid g;
  g.setCols(3);
  g.setRows(4);
  g.setColWidth(1, 1800);
  g.setColAlignment(1, FlexGrid::kAlignRightCenter);
  g.setTextMatrix(0, 1, "Autor");
  g.setTextMatrix(3, 2, "x");
  g.setRow(0);
  g.setCol(1);
  g.setCellFontBold(true);
  g.setCellForeColor(Qt::red);

  // The current cell stays (0, 1), so the style getters below look at the cell that was bold and
  // red. Header texts go as well as data, while counts, widths and column alignments remain.
  g.clear();
  EXPECT_EQ(g.rows(), 4);
  EXPECT_EQ(g.cols(), 3);
  EXPECT_EQ(g.textMatrix(0, 1), "");
  EXPECT_EQ(g.textMatrix(3, 2), "");
  EXPECT_FALSE(g.cellFontBold());
  EXPECT_FALSE(g.cellForeColor().isValid());
  EXPECT_EQ(g.colWidth(1), 1800);
  EXPECT_EQ(g.colAlignment(1), 7);
}

TEST(FlexGridSorterTest, WidthsAndPositionsInTwips) {
  FlexGrid g;
  g.setCols(4);
  g.setColWidth(0, 520);
  g.setColWidth(1, 1800);
  g.setColWidth(2, 3300);
  // Positions are sums of the widths in twips, 520 + 1800 = 2320 and then + 3300 = 5620, without
  // passing through pixels. At 15 twips to the pixel 520 rounds to 35 pixels, and 35 pixels give
  // 525 twips back, so going there and back can change a value.
  EXPECT_EQ(g.colPos(0), 0);
  EXPECT_EQ(g.colPos(2), 2320);
  EXPECT_EQ(g.colPos(3), 5620);
  EXPECT_EQ(g.rowHeight(1), 240);  // one line of 8.25 pt
  EXPECT_EQ(platform::TwipsToPixels(520), 35);
  EXPECT_EQ(platform::TwipsToPixels(7560), 504);
  EXPECT_EQ(platform::PixelsToTwips(35), 525);
}

// ---- a grid on a window

class FlexGridViewTest : public ::testing::Test {
 protected:
  // Builds a grid with one fixed row, one fixed column and 100 data rows, numbered in column 0.
  // The signals are connected last, so what filling and showing the grid cause here is not in
  // events_.
  void SetUp() override {
    window_.resize(900, 420);
    grid_ = new FlexGrid(&window_);
    grid_->setCols(7);
    grid_->setRows(101);
    const int widths[] = {520, 1800, 3300, 520, 900, 520, 3000};
    const char* headers[] = {"Nr", "Autor", "Titel", "AL", "Zyklus", "GE", "Bemerkung"};
    for (int c = 0; c < 7; ++c) {
      grid_->setColWidth(c, widths[c]);
      grid_->setTextMatrix(0, c, headers[c]);
    }
    for (int r = 1; r < 101; ++r) {
      grid_->setTextMatrix(r, 0, QString::number(r));
      grid_->setTextMatrix(r, 2, QString("Titel %1").arg(r));
    }
    grid_->setGeometry(0, 0, 880, 400);
    window_.show();
    QApplication::processEvents();

    QObject::connect(grid_, &FlexGrid::clicked, [this] { log("click"); });
    QObject::connect(grid_, &FlexGrid::doubleClicked, [this] { log("dblclick"); });
    QObject::connect(grid_, &FlexGrid::mouseDown, [this](int b, int s, double x, double y) {
      log("down " + std::to_string(b) + " " + std::to_string(s));
      downX_ = x;
      downY_ = y;
    });
    QObject::connect(grid_, &FlexGrid::keyDown,
                     [this](int k, int s) { log("keydown " + std::to_string(k) + " " + std::to_string(s)); });
    QObject::connect(grid_, &FlexGrid::keyUp,
                     [this](int k, int s) { log("keyup " + std::to_string(k) + " " + std::to_string(s)); });
    QObject::connect(grid_, &FlexGrid::gotFocus, [this] { log("gotfocus"); });
    QObject::connect(grid_, &FlexGrid::lostFocus, [this] { log("lostfocus"); });
  }

  // Appends the cell under the mouse as the grid reports it at that moment. A plain left press on
  // cell (5, 2) gives "down 1 0 @5,2"; key events without mouse action before them end in @0,0.
  void log(const std::string& s) {
    events_.push_back(s + " @" + std::to_string(grid_->mouseRow()) + "," + std::to_string(grid_->mouseCol()));
  }

  struct Target {
    QWidget* widget;
    QPoint pos;
  };
  // Row 0 and column 0 are drawn by the view's headers and the model holds the rest, so a grid row
  // or column is one higher than its section or index. The position is relative to the returned
  // widget. The corner cell (0, 0) cannot be asked for, as it would need section -1.
  Target target(int r, int c) const {
    QTableView* v = grid_->widget();
    QHeaderView* hh = v->horizontalHeader();
    QHeaderView* vh = v->verticalHeader();
    if (r == 0)
      return {hh->viewport(), {hh->sectionViewportPosition(c - 1) + hh->sectionSize(c - 1) / 2, hh->height() / 2}};
    if (c == 0)
      return {vh->viewport(), {vh->width() / 2, vh->sectionViewportPosition(r - 1) + vh->sectionSize(r - 1) / 2}};
    return {v->viewport(), v->visualRect(v->model()->index(r - 1, c - 1)).center()};
  }
  // Sends the event straight to the widget and returns after it is handled. The set of held
  // buttons is empty for a release, because the button is already up then.
  static void mouse(const Target& t, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton,
                    QPoint offset = {}) {
    const QPoint p = t.pos + offset;
    QMouseEvent ev(type, QPointF(p), QPointF(t.widget->mapToGlobal(p)), button,
                   type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(t.widget, &ev);
  }
  void click(int r, int c, Qt::MouseButton button = Qt::LeftButton) {
    const Target t = target(r, c);
    mouse(t, QEvent::MouseButtonPress, button);
    mouse(t, QEvent::MouseButtonRelease, button);
  }
  void key(QEvent::Type type, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent ev(type, k, mods);
    QCoreApplication::sendEvent(grid_->widget(), &ev);
  }
  // The view's pixels of cell (r, c), in widget coordinates of the view.
  QImage cellImage(int r, int c) {
    QTableView* v = grid_->widget();
    QRect rect = v->visualRect(v->model()->index(r - 1, c - 1));
    // visualRect() counts from the viewport's corner and grab() from the view's, so the headers
    // and frame have to be added. One fixed pixel format lets two images be compared as wholes.
    rect.moveTopLeft(v->viewport()->mapTo(v, rect.topLeft()));
    return v->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
  }

  // A second control for the focus to move to, in the activated window;
  // nullptr when the platform activates no window.
  QLineEdit* ActivateWithAnotherControl() {
    auto* other = new QLineEdit(&window_);
    other->setGeometry(0, 405, 100, 14);
    other->show();
    window_.activateWindow();
    QApplication::setActiveWindow(&window_);
    QApplication::processEvents();
    return window_.isActiveWindow() ? other : nullptr;
  }

  std::vector<std::string> events_;
  double downX_ = 0;
  double downY_ = 0;
  // Declared after events_ and so destroyed before it: the log still exists while the window and
  // its children go.
  QWidget window_;
  FlexGrid* grid_ = nullptr;
};

TEST_F(FlexGridViewTest, ViewFollowsWidthsAndHeightsInTwips) {
  QTableView* v = grid_->widget();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->parentWidget(), &window_);
  EXPECT_EQ(v->verticalHeader()->width(), 35);  // the fixed column, 520 twips
  EXPECT_EQ(v->horizontalHeader()->sectionSize(1), 220);  // "Titel", 3300 twips
  EXPECT_EQ(v->horizontalHeader()->height(), 16);  // row 0, 240 twips
  EXPECT_EQ(v->verticalHeader()->sectionSize(0), 16);
  EXPECT_EQ(grid_->width(), 880);
  EXPECT_EQ(grid_->height(), 400);

  grid_->setColWidth(0, 900);
  grid_->setRowHeight(0, 450);
  EXPECT_EQ(v->verticalHeader()->width(), 60);
  EXPECT_EQ(v->horizontalHeader()->height(), 30);
  EXPECT_EQ(grid_->colPos(1), 900);
  EXPECT_EQ(grid_->colPos(3), 900 + 1800 + 3300);

  // Scrolled sideways, the fixed column stays and the first column in view
  // starts right after it.
  grid_->setGeometry(0, 0, 300, 400);
  // At 300 pixels the columns no longer fit, so the grid can scroll. Column 3 then starts at 900
  // twips, the fixed column's width, and column 1 lies at 900 - 1800 - 3300 = -4200.
  grid_->setLeftCol(3);
  EXPECT_EQ(grid_->leftCol(), 3);
  EXPECT_EQ(grid_->colPos(0), 0);
  EXPECT_EQ(grid_->colPos(3), 900);
  EXPECT_LT(grid_->colPos(1), 0);
}

TEST_F(FlexGridViewTest, ClickOnDataCellMakesItsRowCurrent) {
  grid_->setRow(1);
  click(5, 2);
  EXPECT_EQ(grid_->row(), 5);
  // A click selects the whole data row, from column 1 to the last column 6, rather than the
  // clicked cell.
  EXPECT_EQ(grid_->col(), 1);
  EXPECT_EQ(grid_->colSel(), 6);
  EXPECT_EQ(events_, (std::vector<std::string>{"down 1 0 @5,2", "click @5,2"}));
  // Position in twips from the control's corner: inside column 2 behind the
  // 2-pixel border.
  EXPECT_GE(downX_, grid_->colPos(2) + 30);
  EXPECT_LT(downX_, grid_->colPos(2) + grid_->colWidth(2) + 30);
  EXPECT_GT(downY_, grid_->rowPos(5));
}

TEST_F(FlexGridViewTest, ClickOnHeaderOrRightClickKeepsTheCurrentRow) {
  grid_->setRow(7);
  click(0, 4);
  EXPECT_EQ(grid_->row(), 7);
  click(3, 1, Qt::RightButton);
  EXPECT_EQ(grid_->row(), 7);
  click(4, 0);  // the fixed column selects its row
  EXPECT_EQ(grid_->row(), 4);
  // The right button reports a press as button 2 with no click after it, while a click on the
  // header is reported but leaves row 7 current.
  EXPECT_EQ(events_, (std::vector<std::string>{"down 1 0 @0,4", "click @0,4", "down 2 0 @3,1",
                                               "down 1 0 @4,0", "click @4,0"}));
}

TEST_F(FlexGridViewTest, DoubleClickGivesOneClickThenDoubleClick) {
  // Qt sends the second press of a double click as its own event type, so the sequence is press,
  // release, double click, release. The last release must not give a second click, nor the double
  // click a second press.
  const Target t = target(9, 2);
  mouse(t, QEvent::MouseButtonPress);
  mouse(t, QEvent::MouseButtonRelease);
  mouse(t, QEvent::MouseButtonDblClick);
  mouse(t, QEvent::MouseButtonRelease);
  EXPECT_EQ(events_, (std::vector<std::string>{"down 1 0 @9,2", "click @9,2", "dblclick @9,2"}));
  EXPECT_EQ(grid_->row(), 9);

  events_.clear();
  const Target h = target(0, 1);
  mouse(h, QEvent::MouseButtonDblClick);
  mouse(h, QEvent::MouseButtonRelease);
  EXPECT_EQ(events_, (std::vector<std::string>{"dblclick @0,1"}));
  EXPECT_EQ(grid_->colWidth(2), 3300) << "the header does not fit columns by itself";
}

TEST_F(FlexGridViewTest, DraggingAColumnBorderSetsItsWidthWithoutAClick) {
  QHeaderView* hh = grid_->widget()->horizontalHeader();
  const int border = hh->sectionViewportPosition(1) + hh->sectionSize(1) - 1;  // right edge of "Titel"
  const Target t{hh->viewport(), {border, hh->height() / 2}};
  mouse(t, QEvent::MouseButtonPress);
  // Moving 30 pixels to the right widens the column from 220 to 250 pixels, or 3750 twips. The
  // release ends the drag and must not count as a click on the heading.
  mouse(t, QEvent::MouseMove, Qt::LeftButton, {30, 0});
  mouse(t, QEvent::MouseButtonRelease, Qt::LeftButton, {30, 0});
  EXPECT_EQ(grid_->colWidth(2), (220 + 30) * 15);
  EXPECT_EQ(events_, (std::vector<std::string>{"down 1 0 @0,2"}));
}

TEST_F(FlexGridViewTest, KeysReportClassicCodesAndMoveTheRow) {
  grid_->setRow(3);
  key(QEvent::KeyPress, Qt::Key_Return);
  key(QEvent::KeyRelease, Qt::Key_Return);
  key(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid_->row(), 4);
  key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
  key(QEvent::KeyPress, Qt::Key_Escape);
  // Keys arrive as 13 for Return, 40 for Down, 65 for A and 27 for Escape; the second number is 1
  // with Shift and 2 with Ctrl.
  EXPECT_EQ(events_, (std::vector<std::string>{"keydown 13 0 @0,0", "keyup 13 0 @0,0", "keydown 40 1 @0,0",
                                               "keydown 65 2 @0,0", "keydown 27 0 @0,0"}));

  key(QEvent::KeyPress, Qt::Key_Up);
  key(QEvent::KeyPress, Qt::Key_Up);
  key(QEvent::KeyPress, Qt::Key_Up);
  // From row 4 three steps reach row 1, and this fourth one has no data row left to go to.
  key(QEvent::KeyPress, Qt::Key_Up);
  EXPECT_EQ(grid_->row(), 1) << "stops at the first data row";
  key(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid_->row(), 100);
  EXPECT_GT(grid_->topRow(), 1) << "the current row is scrolled into view";
  key(QEvent::KeyPress, Qt::Key_PageUp);
  EXPECT_LT(grid_->row(), 100);
  EXPECT_LE(grid_->topRow(), grid_->row());
}

TEST_F(FlexGridViewTest, BlockedInputIgnoresUserButNotProgram) {
  grid_->setRow(2);
  // Blocking stops clicks, keys and their signals, while setRow() from the program still works.
  // Disabling the grid, below, silences clicks in the same way until it is enabled again.
  grid_->blockInput(true);
  click(6, 2);
  key(QEvent::KeyPress, Qt::Key_Down);
  EXPECT_EQ(grid_->row(), 2);
  EXPECT_TRUE(events_.empty());
  grid_->setRow(8);
  EXPECT_EQ(grid_->row(), 8);

  grid_->blockInput(false);
  grid_->setEnabled(false);
  click(6, 2);
  EXPECT_TRUE(events_.empty());
  grid_->setEnabled(true);
  click(6, 2);
  EXPECT_EQ(grid_->row(), 6);
}

TEST_F(FlexGridViewTest, FocusInAndOutAreReported) {
  QLineEdit* other = ActivateWithAnotherControl();
  if (!other) GTEST_SKIP() << "the platform gives the test window no activation";
  // Puts the focus elsewhere first, so that setFocus() on the grid is a real change, and drops
  // what was logged on the way.
  other->setFocus();
  QApplication::processEvents();
  events_.clear();
  grid_->setFocus();
  QApplication::processEvents();
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(events_, (std::vector<std::string>{"gotfocus @0,0", "lostfocus @0,0"}));

  // Leaving the program or closing the window moves the focus nowhere: no
  // event (a closing window's handlers must not run).
  grid_->setFocus();
  QApplication::processEvents();
  events_.clear();
  window_.hide();
  QApplication::processEvents();
  EXPECT_TRUE(events_.empty());
}

// The view hands the focus on while it is destroyed; by then it is no grid
// view any more, and the grid's focus handler must not look at it (the
// sanitizer run reports such a call).
TEST_F(FlexGridViewTest, DestroyingAFocusedGridRunsNoFocusHandler) {
  if (!ActivateWithAnotherControl()) GTEST_SKIP() << "the platform gives the test window no activation";
  grid_->setFocus();
  QApplication::processEvents();
  // Without the focus on the view its deletion would hand no focus on, and the test would show
  // nothing.
  ASSERT_TRUE(grid_->widget()->hasFocus());
  events_.clear();
  delete grid_;
  grid_ = nullptr;
  QApplication::processEvents();
  EXPECT_TRUE(events_.empty());
}

TEST_F(FlexGridViewTest, TopRowScrollsTheViewAndStopsAtTheEnd) {
  QTableView* v = grid_->widget();
  grid_->setTopRow(50);
  EXPECT_EQ(grid_->topRow(), 50);
  EXPECT_EQ(v->rowAt(0), 49) << "row 50 is the first data row under the header";
  EXPECT_EQ(v->verticalHeader()->sectionViewportPosition(49), 0);
  EXPECT_EQ(grid_->rowPos(50), grid_->rowHeight(0));

  grid_->setTopRow(100);
  const int top = grid_->topRow();
  EXPECT_LT(top, 100) << "the last page stays full";
  // Rows are 16 pixels high, so the viewport height divided by 16 is the number of whole rows that
  // fit. The last of them must be row 99 or later, which leaves one row of play at the end.
  EXPECT_GE(top + (v->viewport()->height() / 16) - 1, 99);

  // Rows appended later can be scrolled to at once.
  grid_->setRows(301);
  // No events are processed after the rows are added, so the view's scroll range must already
  // cover them when this call uses it.
  grid_->setTopRow(250);
  EXPECT_EQ(grid_->topRow(), 250);
}

TEST_F(FlexGridViewTest, SelectionIsPaintedOnlyWithHighLight) {
  // Cell (3, 3) is empty, so its centre shows the background.
  grid_->setRow(3);
  grid_->setCol(1);
  grid_->setColSel(6);
  const QColor highlight = grid_->widget()->palette().color(QPalette::Highlight);
  const QColor base = grid_->widget()->palette().color(QPalette::Base);
  auto centre = [this](int r, int c) {
    const QImage img = cellImage(r, c);
    return img.pixelColor(img.width() / 2, img.height() / 2);
  };
  // The selected range is row 3 from column 1 to column 6, so the cell below it keeps the base
  // colour.
  EXPECT_EQ(centre(3, 3), highlight);
  EXPECT_EQ(centre(4, 3), base);
  grid_->setHighLight(FlexGrid::kHighlightNever);
  EXPECT_EQ(centre(3, 3), base);
}

TEST_F(FlexGridViewTest, WingdingsCheckIsDrawnAsHeavyCheckMark) {
  // Switches off the selection colour, which would otherwise give the compared rows different
  // backgrounds, as the row styled last is the current one.
  grid_->setHighLight(FlexGrid::kHighlightNever);
  auto style = [this](int r, const char* font, const char* text) {
    grid_->setRow(r);
    grid_->setCol(5);
    grid_->setText(QString::fromUtf8(text));
    grid_->setCellFontName(font);
    grid_->setCellForeColor(QColor(0, 128, 0));
  };
  style(1, "Wingdings", "ü");
  style(2, "DejaVu Sans", "✔");
  style(3, "DejaVu Sans", "ü");
  QApplication::processEvents();
  // The first cell must look exactly like the second, which holds a real check mark, and unlike
  // the third, where the same letter is drawn as a letter. The stored text remains the letter.
  const QImage wingdings = cellImage(1, 5);
  EXPECT_EQ(wingdings, cellImage(2, 5));
  EXPECT_NE(wingdings, cellImage(3, 5));
  EXPECT_EQ(grid_->textMatrix(1, 5), QString::fromUtf8("ü"));

  // Looks for one pixel in the full text colour; edges may be blended with the background, so not
  // every pixel of the mark need have it.
  bool green = false;
  for (int y = 0; y < wingdings.height() && !green; ++y)
    for (int x = 0; x < wingdings.width() && !green; ++x) green = wingdings.pixelColor(x, y) == QColor(0, 128, 0);
  EXPECT_TRUE(green);
}

TEST_F(FlexGridViewTest, SortMarkPictureSitsAtTheChosenEdgeOfItsHeader) {
  QPixmap arrow(8, 8);
  arrow.fill(Qt::red);
  auto mark = [&](int c, int alignment) {
    grid_->setRow(0);
    grid_->setCol(c);
    grid_->setCellFontBold(true);
    grid_->setCellPicture(arrow);
    grid_->setCellPictureAlignment(alignment);
  };
  // Moves the text "Nr" to the right, away from the picture at the left edge of the same narrow
  // cell.
  grid_->setFixedAlignment(0, FlexGrid::kAlignRightCenter);
  mark(0, FlexGrid::kAlignLeftCenter);  // "Nr", drawn in the corner cell
  mark(2, FlexGrid::kAlignRightCenter);
  QApplication::processEvents();

  QTableView* v = grid_->widget();
  QHeaderView* hh = v->horizontalHeader();
  const QImage image = v->grab().toImage();
  // Red columns of pixels in a header cell, as x offsets from its left edge.
  auto redColumns = [&](int left, int width) {
    std::vector<int> xs;
    // Looks along one line at mid height, which crosses the centred 8 by 8 picture, so a fully
    // visible picture gives 8 offsets.
    for (int x = 0; x < width; ++x)
      if (image.pixelColor(left + x, hh->y() + hh->height() / 2) == QColor(Qt::red)) xs.push_back(x);
    return xs;
  };
  const int frame = v->frameWidth();
  const std::vector<int> nr = redColumns(frame, v->verticalHeader()->width());
  ASSERT_EQ(nr.size(), 8u);
  EXPECT_LE(nr.front(), 2);
  const int titelLeft = hh->x() + hh->sectionViewportPosition(1);
  const std::vector<int> titel = redColumns(titelLeft, hh->sectionSize(1));
  ASSERT_EQ(titel.size(), 8u);
  // "Titel" is 220 pixels wide with offsets 0 to 219, so the picture's last column must be at 217
  // or beyond.
  EXPECT_GE(titel.back(), hh->sectionSize(1) - 3);
}

TEST_F(FlexGridViewTest, CellChangesReachTheViewInBatches) {
  int changes = 0;
  QObject::connect(grid_->widget()->model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
  for (int r = 1; r < 101; ++r) grid_->setTextMatrix(r, 3, "1");
  QApplication::processEvents();
  EXPECT_EQ(changes, 1) << "one change per turn of the event loop";

  grid_->setRedraw(false);
  EXPECT_FALSE(grid_->widget()->updatesEnabled());
  for (int r = 1; r < 101; ++r) grid_->setTextMatrix(r, 3, "2");
  grid_->sort(FlexGrid::kSortGenericDescending);
  QApplication::processEvents();
  EXPECT_EQ(changes, 1) << "nothing while Redraw is off";
  grid_->setRedraw(true);
  EXPECT_TRUE(grid_->widget()->updatesEnabled());
  // Counted without another turn of the event loop: switching Redraw on passes on the 100 changed
  // cells and the sort at once, as a single change.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(grid_->widget()->model()->index(99, 2).data().toString(), "2");
}

TEST_F(FlexGridViewTest, RowChangesReachTheView) {
  QTableView* v = grid_->widget();
  grid_->removeItem(1);
  EXPECT_EQ(v->model()->rowCount(), 99);
  EXPECT_EQ(v->model()->index(0, 1).data().toString(), "Titel 2");
  grid_->setRows(grid_->rows() + 1);
  EXPECT_EQ(v->model()->rowCount(), 100);
  grid_->setRow(1);
  grid_->setCol(0);
  // The row added above is empty and counts as 0, so it goes to the end and number 100 comes
  // first. The view's headers take their texts from column 0 and row 0 of the grid.
  grid_->sort(FlexGrid::kSortNumericDescending);
  EXPECT_EQ(v->model()->headerData(0, Qt::Vertical).toString(), "100");
  EXPECT_EQ(v->model()->headerData(1, Qt::Horizontal).toString(), "Titel");
}

// ---- collection size (the time of the same work is measured in bench/bench_list.cpp)

TEST(FlexGridAtCollectionSize, SortsTenThousandRowsAsWholes) {
  QWidget window;
  window.resize(900, 500);
  for (const bool withView : {false, true}) {
    SCOPED_TRACE(withView ? "view" : "sorter");
    // Declared inside the loop, so the grid goes before the window it may stand on. The same work
    // runs once without a view and once with one.
    FlexGrid g(withView ? &window : nullptr);
    g.setCols(3);
    g.setGeometry(0, 0, 880, 480);
    if (withView) window.show();
    auto title = [](int nr) { return QString("Titel %1 der Reihe").arg(nr % 977); };
    g.setRows(10001);
    for (int r = 1; r <= 10000; ++r) {
      // 7919 shares no factor with 10000, so the products give each remainder once; row 1 gets
      // number 7920.
      const int nr = (r * 7919) % 10000 + 1;  // every number once, scrambled
      g.setTextMatrix(r, 0, QString::number(nr));
      g.setTextMatrix(r, 1, title(nr));
      g.setTextMatrix(r, 2, r % 3 ? QString::number(r % 4) : QString());
    }
    g.setRow(0);
    g.setCol(1);
    g.sort(FlexGrid::kSortGenericAscending);
    EXPECT_EQ(g.textMatrix(1, 1), "Titel 0 der Reihe");
    // Titles compare as text and their numbers go up to 976, so "99" stands behind "976" and comes
    // last.
    EXPECT_EQ(g.textMatrix(10000, 1), "Titel 99 der Reihe");
    int apart = 0;
    // The title can be worked out again from the number in column 0, so a row whose cells were not
    // moved together is noticed. Counting gives one message instead of up to 10000.
    for (int r = 1; r <= 10000; ++r) apart += title(g.textMatrix(r, 0).toInt()) != g.textMatrix(r, 1);
    EXPECT_EQ(apart, 0) << "rows whose number and title no longer belong together";

    g.setCol(0);
    g.sort(FlexGrid::kSortNumericAscending);
    int misplaced = 0;
    // Numbers 1 to 10000 occur once each, so after the numeric sort row r must hold number r and
    // its title.
    for (int r = 1; r <= 10000; ++r)
      misplaced += g.textMatrix(r, 0) != QString::number(r) || g.textMatrix(r, 1) != title(r);
    EXPECT_EQ(misplaced, 0);
    QApplication::processEvents();
  }
}

}  // namespace
