/*
 * Starts the main list window on a prepared collection database and checks what a user and the
 * database would see of it. A test seeds entries through StartWith, which loads the list, then
 * acts through grid clicks, toolbar and menu actions or the grid functions, and reads back cells,
 * status panels, log lines and SQL counts. The window, its grids and the database share global
 * state such as g_CurrentGrid, g_SortColumn and g_MinNr, so the order of calls matters. Anything
 * that must differ at start (data folder, old log, missing tables, event hooks) has to be in place
 * before StartWith, and answers to message boxes are queued before the command that asks.
 */
#include "core/config.h"
#include "core/frm_splash.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/store.h"
#include "gridinput.h"
#include "ink.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "faultydisk.h"
#include "mainwindow_fixture.h"
#include "platform/dialog.h"
#include "platform/events.h"
#include "platform/statusbar.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace {

using platform::mb::kCancel;
using platform::mb::kOk;

// Needs a started window. Panels count from 1, as the loop over panelCount() below does.
QString Panel(frm_velmora* w, int n) { return w->sbar_stat->text(n); }

TEST_F(MainWindowTest, LoadShowsTheWholeList) {
  StartWith(DefaultEntries());
  EXPECT_EQ(win()->windowTitle(), QStringLiteral("VELMORA: Perry Rhodan (Heftromane)"));
  EXPECT_EQ(g_CurrentGrid, list());
  EXPECT_TRUE(list()->visible());
  EXPECT_FALSE(win()->fg_filter->visible());
  ASSERT_EQ(list()->rows(), 5);
  // Column() leaves out the heading row, so four values stand against the five rows counted above.
  EXPECT_EQ(Column(0), QStringList({"3", "7", "12", "20"}));
  EXPECT_EQ(Column(1), QStringList({"Ärger", "Mahr", "Zebra", "ärger"}));
  EXPECT_EQ(Column(3), QStringList({"3", "2", "", "1"}));
  EXPECT_EQ(Column(4), QStringList({"XXIII", "II", "? ? ?", "- - -"}));
  // In Wingdings the character "ü" (0xFC) is drawn as a check mark, so the cell text is the letter
  // and the font makes it a tick.
  EXPECT_EQ(Column(5), QStringList({"ü", "ü", "", ""}));
  EXPECT_EQ(Column(6), QStringList({"", "O'Neil", "Rand", ""}));
  for (int c = 0; c < kListColumns; ++c) EXPECT_EQ(list()->textMatrix(0, c), QString::fromUtf8(kListHeaders[c]));

  // The check glyph is styled, the empty read cell is not.
  list()->setRow(1);
  // The cell properties are those of the current cell, so both row and column must be set before
  // the font and colour are read.
  list()->setCol(5);
  EXPECT_EQ(list()->cellFontName(), QStringLiteral("Wingdings"));
  EXPECT_EQ(list()->cellFontSize(), 20);
  EXPECT_EQ(list()->cellForeColor(), QColor(0, 128, 0));
  list()->setRow(3);
  EXPECT_NE(list()->cellFontName(), QStringLiteral("Wingdings"));

  // The sort mark sits on "Nr".
  list()->setRow(0);
  list()->setCol(0);
  EXPECT_TRUE(list()->cellFontBold());
  EXPECT_FALSE(list()->cellPicture().isNull());
  EXPECT_EQ(g_SortColumn, 0);
  // False is ascending, as the numbers 3, 7, 12, 20 show; a descending sort sets it to true.
  EXPECT_FALSE(g_SortDirection);

  // The lowest and highest number in the list; inserting, renumbering and deleting entries have to
  // keep both up to date.
  EXPECT_EQ(g_MinNr, 3);
  EXPECT_EQ(g_MaxNr, 20);
  EXPECT_EQ(Panel(win(), kPanelStatus), QStringLiteral("Fertig und Bereit."));
  // Current row and number of entries, with the heading row not counted: row 1 of 4.
  EXPECT_EQ(Panel(win(), kPanelSelection), QStringLiteral("1/4"));
  EXPECT_TRUE(win()->tbar_user->isEnabled());
  // The window takes commands while the full bar is shown for its pause.
  EXPECT_TRUE(win()->pbar_load->isVisible());
  WaitForProgressEnd();
  EXPECT_FALSE(win()->pbar_load->isVisible());
  EXPECT_FALSE(list()->inputBlocked());
  // The column widths of the design ("Nr" at least); the remark column takes the rest.
  const int widths[] = {520, 1800, 3300, 520, 900, 520};
  // Widths are in twips, 15 to the pixel, so 1800 is 120 pixels. "Nr" has just a lower bound here
  // because it grows when its numbers need more room.
  EXPECT_GE(list()->colWidth(0), widths[0]);
  for (int c = 1; c < 6; ++c) EXPECT_EQ(list()->colWidth(c), widths[c]) << c;
  EXPECT_GT(list()->colWidth(6), 0);
}

// Measures drawn pixels instead of the column width: the number as painted in the header must be
// as wide as the same text drawn on its own.
TEST_F(MainWindowTest, FiveDigitNumbersShowWhole) {
  StartWith({{99999, "A", "Letzter", 0, nullptr, false, nullptr},
             {10000, "A", "Zehntausend", 0, nullptr, false, nullptr},
             {7, "A", "Klein", 0, nullptr, false, nullptr}});
  // "Nr" is the grid's fixed column: the table's row header.
  QHeaderView* numbers = list()->widget()->verticalHeader();
  const QImage image = numbers->grab().toImage();
  // The list is sorted on load, so rows 1 to 3 hold 7, 10000 and 99999 although they were seeded
  // the other way round.
  for (int r = 1; r <= 3; ++r) {
    const QString nr = list()->textMatrix(r, 0);
    // Grid row r is section r - 1, since the grid counts its heading as row 0 and the Qt header
    // does not. The edge pixels trimmed below stay out of the measured ink.
    const QRect cell(0, numbers->sectionViewportPosition(r - 1), numbers->width(), numbers->sectionSize(r - 1));
    // A cut number leaves a digit's less ink than the whole one; a pixel
    // comes and goes with where the text falls between pixels.
    EXPECT_NEAR(InkRect(image, cell.adjusted(1, 1, -2, -2)).width(), InkRect(nr, list()->font()).width(), 1)
        << nr.toStdString();
  }
  // The widening came off the remark column, not the window.
  int sum = 0;
  for (int c = 0; c < kListColumns; ++c) sum += list()->colWidth(c);
  // The grid's own width is in pixels, the sum in twips, hence the factor 15. A larger sum would
  // mean that the columns no longer fit into the grid.
  EXPECT_LE(sum, list()->width() * 15);
}

// A grid keeps one row under the heading even without entries. That is why rows() is 2, the
// selection reads "1/1", and code that counts rows must tell a blank row from an entry by its
// empty number.
TEST_F(MainWindowTest, EmptyListShowsOneBlankRow) {
  StartWith({});
  EXPECT_EQ(list()->rows(), 2);
  EXPECT_EQ(list()->textMatrix(1, 0), QString());
  EXPECT_EQ(g_MinNr, 0);
  EXPECT_EQ(g_MaxNr, 0);
  EXPECT_EQ(Panel(win(), kPanelSelection), QStringLiteral("1/1"));
  EXPECT_EQ(Panel(win(), kPanelStatus), QStringLiteral("Fertig und Bereit."));
  // Commands stay harmless on the blank row.
  win()->mnu_delete_Click();
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Dezenter Hinweis"));
  win()->mnu_stat_Click();
  win()->mnu_insert_Click();
  win()->mnu_edit_Click();
  EXPECT_TRUE(win()->mnu_insert->isEnabled());
  EXPECT_TRUE(win()->mnu_import->isEnabled());
  // A click on a heading would sort; with just the blank row there it must leave the grid as it
  // is.
  ClickCell(list(), 0, 2);
  EXPECT_EQ(list()->rows(), 2);
}

TEST_F(MainWindowTest, MenusToolbarAndPanels) {
  StartWith(DefaultEntries());
  struct Item {
    QAction* action;
    const char* caption;
    QKeySequence shortcut;
  } items[] = {
      {win()->mnu_Info, "Programm&Info", QKeySequence(Qt::CTRL | Qt::Key_I)},
      {win()->mnu_zyklus, "&ZyklusInfo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {win()->mnu_help, "&Hilfe", QKeySequence(Qt::CTRL | Qt::Key_H)},
      {win()->mnu_Beenden, "&Beenden", QKeySequence(Qt::CTRL | Qt::Key_B)},
      {win()->mnu_edit, "Ände&rn", QKeySequence(Qt::CTRL | Qt::Key_R)},
      {win()->mnu_insert, "&Einfügen", QKeySequence(Qt::CTRL | Qt::Key_E)},
      {win()->mnu_delete, "&Löschen", QKeySequence(Qt::CTRL | Qt::Key_L)},
      {win()->mnu_detail_b, "De&tail Bearbeiten", QKeySequence(Qt::CTRL | Qt::Key_T)},
      {win()->mnu_detail, "Detail &Anzeigen", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {win()->mnu_goto, "Finde &Nr ...", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {win()->mnu_filter, "&Filter ...", QKeySequence(Qt::CTRL | Qt::Key_F)},
      {win()->mnu_stat, "&Statistik", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {win()->mnu_print, "&Drucken ...", QKeySequence(Qt::CTRL | Qt::Key_D)},
      {win()->mnu_import, "Daten Import ...", QKeySequence(Qt::CTRL | Qt::Key_F1)},
      {win()->mnu_export, "Daten Export ...", QKeySequence(Qt::CTRL | Qt::Key_F2)},
      {win()->mnu_tibi, "Titelbild anzeigen", QKeySequence(Qt::CTRL | Qt::Key_F5)},
      {win()->mnu_archiv, "PR Archiv Link", QKeySequence(Qt::CTRL | Qt::Key_F6)},
  };
  for (const Item& i : items) {
    EXPECT_EQ(i.action->text(), QString::fromUtf8(i.caption));
    EXPECT_EQ(i.action->shortcut(), i.shortcut) << i.caption;
    // DisableListCommands, a missing cycle database or a failed detail probe would turn some of
    // these off; none of that applies after this start.
    EXPECT_TRUE(i.action->isEnabled()) << i.caption;  // a printer (PDF) and the cycle database are there
  }
  QStringList menus;
  for (QAction* a : win()->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"Datei", "Bearbeiten", "Suchen", "Ausgabe", "Daten", "Sonderfunktionen"}));

  QStringList keys;
  // Actions without an object name are left out, so the comparison pins the keys and their order
  // on the bar. The keys are what tbar_user_ButtonClick and button() look up.
  for (QAction* a : win()->tbar_user->actions())
    if (!a->objectName().isEmpty()) keys << a->objectName();
  EXPECT_EQ(keys, QStringList({"edit", "insert", "delete", "goto", "filter", "stat", "print", "import", "export",
                               "zykinfo", "info", "help", "quit"}));
  EXPECT_EQ(win()->button(QStringLiteral("goto"))->text(), QStringLiteral("Finde &Nr"));
  EXPECT_EQ(win()->button(QStringLiteral("quit"))->toolTip(), QStringLiteral("Programm verlassen"));
  EXPECT_TRUE(win()->button(QStringLiteral("filter"))->isCheckable());
  EXPECT_FALSE(win()->button(QStringLiteral("edit"))->isCheckable());

  QStringList panelKeys;
  for (int p = 1; p <= win()->sbar_stat->panelCount(); ++p) panelKeys << win()->sbar_stat->key(p);
  EXPECT_EQ(panelKeys, QStringList({"Caps", "Num", "Selection", "Progress", "Status", "Filter"}));
  EXPECT_EQ(win()->sbar_stat->toolTip(3), QStringLiteral("Mausklick = Gehe zu ..."));
  EXPECT_EQ(win()->sbar_stat->toolTip(5), QStringLiteral("Mausklick = Hilfe"));
  EXPECT_EQ(win()->sbar_stat->text(6), QStringLiteral("-"));
  EXPECT_EQ(win()->sbar_stat->toolTip(6), QStringLiteral("Filter: KEINER"));
  EXPECT_EQ(win()->sbar_stat->height(), 20);
  EXPECT_GE(win()->sbar_stat->panelWidth(4), 180);

  // The selection panel opens the go-to dialog.
  win()->sbar_stat_PanelClick(3);
  EXPECT_EQ(modal.captions(), QStringList({QStringLiteral("Suche  Nummer ...")}));

  // The status panel opens the help; the filter panel only while it shows "F".
  win()->sbar_stat_PanelClick(5);
  // The filter panel shows "-" at this point and the progress panel has no click action, so these
  // two clicks add nothing to the one help call from panel 5.
  win()->sbar_stat_PanelClick(6);
  win()->sbar_stat_PanelClick(4);
  EXPECT_EQ(help.shown(), QStringList({g_HelpFile}));
  win()->tbar_user_ButtonClick(QStringLiteral("help"));
  win()->tbar_user_ButtonClick(QStringLiteral("Help"));  // keys are exact
  // One call from the status panel and one from the key "help"; the key "Help" matched nothing.
  EXPECT_EQ(help.shown().size(), 2);
  // Both open it over the main window.
  EXPECT_EQ(help.over(), QList<const QWidget*>({win(), win()}));
}

TEST_F(MainWindowTest, StatusPanelsFillTheBarDownToTheWindowsEdge) {
  StartWith(DefaultEntries());
  platform::StatusBar* bar = win()->sbar_stat;
  // QRect::bottom() is top + height - 1, so the last pixel row of the central widget is its height
  // minus 1.
  EXPECT_EQ(bar->geometry().bottom(), win()->centralWidget()->height() - 1);
  const QImage image = bar->grab().toImage();
  // The bar's background colour. A panel that leaves a gap at its top or bottom would show this
  // colour in the first or last pixel row of the image.
  const QRgb bare = bar->palette().color(QPalette::Window).rgb();
  for (int p = 1; p <= bar->panelCount(); ++p) {
    // No band of bare bar shows above or below a panel's frame.
    const int x = bar->panelLeft(p) + bar->panelWidth(p) / 2;
    EXPECT_NE(image.pixel(x, 0), bare) << p;
    EXPECT_NE(image.pixel(x, image.height() - 1), bare) << p;
  }
}

TEST_F(MainWindowTest, NoCycleDatabaseDisablesTheCycleCommand) {
  // The folder is set up by hand ahead of the start so that the cycle database is already gone
  // when the window looks for it.
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  QFile::remove(env.dataFolder() + QStringLiteral("/DBs/Perry Rhodan Zyklus.mdb"));
  StartWith(DefaultEntries());
  EXPECT_FALSE(win()->mnu_zyklus->isEnabled());
  EXPECT_FALSE(win()->button(QStringLiteral("zykinfo"))->isEnabled());
  // Enabling the list commands must not switch this one on: it depends on the cycle database, not
  // on the rows in the list.
  win()->EnableListCommands();
  EXPECT_FALSE(win()->mnu_zyklus->isEnabled());
}

TEST_F(MainWindowTest, HeaderClicksSortWithTheMark) {
  StartWith(DefaultEntries());
  ClickCell(list(), 2, 2);  // entry 7 current
  EXPECT_EQ(g_CurrentNr, 7);

  ClickCell(list(), 0, 1);  // "Autor": descending first
  // The entry that was current is current again.
  EXPECT_EQ(list()->textMatrix(list()->row(), 0), QStringLiteral("7"));
  EXPECT_EQ(Panel(win(), kPanelSelection), QStringLiteral("2/4"));
  // Umlauts sort with their base letter, so "Ärger" stands below "Mahr"; by plain character codes
  // "Ä" would come after "Z" and lead this descending list.
  EXPECT_EQ(Column(1), QStringList({"Zebra", "Mahr", "Ärger", "ärger"}));
  EXPECT_EQ(g_SortColumn, 1);
  EXPECT_TRUE(g_SortDirection);
  list()->setRow(0);
  list()->setCol(1);
  EXPECT_TRUE(list()->cellFontBold());
  // A pixmap has no comparison of its own, so the mark is compared as an image. pic_down belongs
  // to the descending order.
  EXPECT_EQ(list()->cellPicture().toImage(), win()->pic_down.toImage());
  // The column that was sorted before has to lose both its bold heading and its mark, or two
  // columns would look sorted.
  list()->setCol(0);
  EXPECT_FALSE(list()->cellFontBold());
  EXPECT_TRUE(list()->cellPicture().isNull());
  EXPECT_EQ(Panel(win(), kPanelStatus), QStringLiteral("Fertig und Bereit."));

  ClickCell(list(), 0, 1);  // ascending
  // "Ärger" led "ärger" in the descending order too: the two are not turned round with the rest of
  // the list.
  EXPECT_EQ(Column(1).first(), QStringLiteral("Ärger"));
  EXPECT_EQ(Column(1).last(), QStringLiteral("Zebra"));
  // Bold type and the picture carry the sort mark; the heading text itself stays unchanged.
  EXPECT_EQ(list()->textMatrix(0, 1), QStringLiteral("Autor"));

  ClickCell(list(), 0, 3);  // "AL" numerically, descending first
  // The empty cell ranks below 1, so it comes last when descending.
  EXPECT_EQ(Column(3), QStringList({"3", "2", "1", ""}));
  // Coming back to a column after sorting by another starts with descending again; a second click
  // on the same column is what reverses it.
  ClickCell(list(), 0, 0);
  EXPECT_EQ(Column(0), QStringList({"20", "12", "7", "3"}));
}

// Column 4 shows the cycle as a Roman numeral and its tooltip gives the plain number: "XXIII"
// becomes 23 and "II" becomes 2. Rows with "? ? ?" or "- - -", and clicks in another column, leave
// no tooltip.
TEST_F(MainWindowTest, CycleTooltipAndSelectionPanel) {
  StartWith(DefaultEntries());
  struct Case {
    int row;
    int col;
    const char* tip;
  } cases[] = {{1, 4, "Zyklus = 23"}, {2, 4, "Zyklus = 2"}, {3, 4, ""}, {4, 4, ""}, {1, 2, ""}};
  for (const Case& c : cases) {
    // An old text is planted first, so an empty tooltip afterwards proves that the click cleared
    // it.
    list()->setToolTipText(QStringLiteral("alt"));
    ClickCell(list(), c.row, c.col);
    EXPECT_EQ(list()->toolTipText(), QString::fromUtf8(c.tip)) << c.row << "," << c.col;
    EXPECT_EQ(Panel(win(), kPanelSelection), QStringLiteral("%1/4").arg(c.row));
  }
}

TEST_F(MainWindowTest, RightClickOnTheHeaderDoesNothing) {
  StartWith(DefaultEntries());
  ClickCell(list(), 3, 1);
  ClickCell(list(), 0, 1, Qt::RightButton);
  // The row clicked before stays current, and the sort order is not touched by way of a moved row.
  // The context menu stays closed as well.
  EXPECT_EQ(list()->row(), 3);
  EXPECT_FALSE(win()->mnu_bearbeiten->isVisible());
}

TEST_F(MainWindowTest, FindRowByNrScrollsToTheMiddle) {
  std::vector<TestEntry> many;
  for (int nr = 1; nr <= 600; ++nr) many.push_back({nr, "A", "T", 0, "I", false, nullptr});
  StartWith(many);
  // A number that is not in the list gives -1 and leaves the current row where it was; a number
  // that is found gives its row and makes it current.
  EXPECT_EQ(FindRowByNr(9999), -1);
  EXPECT_EQ(list()->row(), 1);
  EXPECT_EQ(FindRowByNr(500), 500);
  // The rows that fit under the heading: grid height in twips, less the heading row, divided by
  // the height of one row and rounded down.
  const int visible = (static_cast<int>(list()->height() * 15) - list()->rowHeight(0)) / list()->rowHeight(1);
  // If 20 rows fit, the top row is 500 - 10 + 1 = 491, which puts row 500 in the middle. The lower
  // bound of 1 covers a grid with room for hardly more than one row.
  EXPECT_EQ(list()->topRow(), 500 - std::max(1, visible / 2) + 1);
  EXPECT_EQ(Panel(win(), kPanelSelection), QStringLiteral("500/600"));
  EXPECT_EQ(g_CurrentNr, 500);
  EXPECT_EQ(FindRowByNr(5), 5);
  // Near the start the middle cannot be reached: with ten or more rows visible, 5 minus half of
  // them plus 1 is 1 or less, and the top row stops at 1.
  EXPECT_EQ(list()->topRow(), 1);
}

// A list filled in number order is known to stand so, and a number is found
// by halves in it; a fill in another order, or changes that break the order,
// leave the search to go row by row, which finds the same first row.
TEST_F(MainWindowTest, AListFilledInNumberOrderIsKnownSo) {
  StartWith(DefaultEntries());
  std::vector<int> rows;
  // The return value tells whether the number order is known; only then do the rows handed back
  // count. Entry 12 is third in 3, 7, 12, 20.
  ASSERT_TRUE(list()->rowsWithNumber(0, 12, &rows)) << "the loaded whole list";
  EXPECT_EQ(rows, std::vector<int>{3});

  const struct {
    const char* order;
    bool known;
  } fills[] = {{"Nr", true}, {"Titel", false}};
  platform::FlexGrid* filter = win()->fg_filter;
  for (const auto& f : fills) {
    SCOPED_TRACE(f.order);
    auto rs = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY %1;").arg(f.order));
    // The step to the last record comes before the count is taken. The grid gets one row for each
    // record plus the heading, and must have them before it is filled.
    rs->moveLast();
    filter->clear();
    filter->setRows(rs->recordCount() + 1);
    SetupListGrid(filter);
    FillGridFromRecordset(filter, *rs);
    EXPECT_EQ(filter->rowsWithNumber(0, 7, &rows), f.known);
    // Entry 7 is in row 2 by number and in row 4 by title. The second case is found row by row, as
    // the order is not known.
    EXPECT_EQ(FindRowByNr(filter, 7), f.known ? 2 : 4);
  }

  // Two rows renumbered: the order is no longer known; the upper of two
  // rows holding a number is found.
  list()->setTextMatrix(1, 0, QStringLiteral("99"));
  // The column now reads 99, 7, 12, 12, so a search by halves could miss a number that is there.
  list()->setTextMatrix(4, 0, QStringLiteral("12"));
  EXPECT_FALSE(list()->rowsWithNumber(0, 12, &rows));
  EXPECT_EQ(FindRowByNr(12), 3);
  EXPECT_EQ(FindRowByNr(99), 1);
}

TEST_F(MainWindowTest, RefreshAndAppendFollowTheSortOrder) {
  StartWith(DefaultEntries());
  // The zero "Auflage" shows as an empty cell, the null cycle as "? ? ?", and -1, which is true,
  // as the check glyph.
  RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (5, 'Neu', 'Neuer', 0, NULL, -1, NULL);"));
  // Appending and refreshing work as a pair: the first makes a row for the number, the second
  // writes the fields from the database and leaves the row in its sorted place, here row 2, as the
  // current one.
  AppendGridRow(5);
  EXPECT_EQ(list()->rows(), 6);
  RefreshGridRow(BuildSelectEntrySql(5), false);
  EXPECT_EQ(Column(0), QStringList({"3", "5", "7", "12", "20"}));
  EXPECT_EQ(list()->row(), 2);
  EXPECT_EQ(list()->textMatrix(2, 3), QString());
  EXPECT_EQ(list()->textMatrix(2, 4), QStringLiteral("? ? ?"));
  EXPECT_EQ(list()->textMatrix(2, 5), QStringLiteral("ü"));
  EXPECT_EQ(g_MinNr, 3);

  // A changed entry is written anew; a remark that became null shows empty.
  RunSql(QStringLiteral("UPDATE HEFTLIST SET Nr=99, Auflage=4, GL=0, Bemerkung=NULL WHERE Nr=7;"));
  // The database already says 99 while the grid still shows 7. The row is therefore made current
  // by its old number, and the refresh writes record 99 into the current row.
  ASSERT_EQ(FindRowByNr(7), 3);
  RefreshGridRow(BuildSelectEntrySql(99), false);
  // Sorted again after the change, the entry moves from row 3 to row 5, and the highest number
  // rises from 20 to 99 with it.
  EXPECT_EQ(Column(0).last(), QStringLiteral("99"));
  EXPECT_EQ(list()->textMatrix(5, 3), QStringLiteral("4"));
  EXPECT_EQ(list()->textMatrix(5, 5), QString());
  EXPECT_EQ(list()->textMatrix(5, 6), QString());
  EXPECT_EQ(g_MaxNr, 99);

  // A query without a row changes nothing.
  RefreshGridRow(BuildSelectEntrySql(4242), false);
  EXPECT_EQ(list()->rows(), 6);
  EXPECT_EQ(g_MaxNr, 99);
}

TEST_F(MainWindowTest, RemovingFromTheFilterGridRemovesFromBoth) {
  StartWith(DefaultEntries());
  platform::FlexGrid* filter = win()->fg_filter;
  // Has to come before SetupListGrid() without an argument, so that the filter grid is the one set
  // up. The test builds a filter result by hand here: two rows that are also in the whole list.
  g_CurrentGrid = filter;
  filter->setRows(3);
  SetupListGrid();
  filter->setTextMatrix(1, 0, QStringLiteral("7"));
  filter->setTextMatrix(2, 0, QStringLiteral("12"));
  ShowFilterGrid(true);

  // The result is 0 when the row was removed and the number itself when no row has it, as 4711
  // shows below.
  EXPECT_EQ(RemoveGridRowByNr(7), 0);
  EXPECT_EQ(filter->rows(), 2);
  EXPECT_EQ(Column(0), QStringList({"3", "12", "20"}));
  // Removing the row from the whole list as well must leave the filter grid as the current one.
  EXPECT_EQ(g_CurrentGrid, filter);
  EXPECT_TRUE(win()->mnu_edit->isEnabled());

  EXPECT_EQ(RemoveGridRowByNr(4711), 4711);
  EXPECT_EQ(RemoveGridRowByNr(12), 0);
  EXPECT_EQ(filter->rows(), 2);  // the blank row stands in
  EXPECT_EQ(filter->textMatrix(1, 0), QString());
  EXPECT_EQ(Column(0), QStringList({"3", "20"}));
  // With no entry left in the shown grid, the commands that need one are off, although the whole
  // list behind it still has two.
  EXPECT_FALSE(win()->mnu_edit->isEnabled());
  EXPECT_FALSE(win()->button(QStringLiteral("delete"))->isEnabled());

  // Clicks on the filter grid's blank row do nothing.
  ClickCell(filter, 0, 1);
  // The click was on column 1; had it sorted, the sort column would have changed to 1.
  EXPECT_EQ(g_SortColumn, 0);
  // A new entry fills the blank row.
  AppendGridRow(30);
  // The blank row is used up instead of being pushed down, so there are still just two rows.
  EXPECT_EQ(filter->rows(), 2);
  EXPECT_EQ(filter->textMatrix(1, 0), QStringLiteral("30"));
}

TEST_F(MainWindowTest, EnablingTheListCommands) {
  StartWith(DefaultEntries());
  win()->DisableListCommands();
  for (QAction* a : {win()->mnu_insert, win()->mnu_edit, win()->mnu_delete, win()->mnu_goto, win()->mnu_print,
                     win()->mnu_export, win()->mnu_detail, win()->mnu_tibi, win()->mnu_archiv})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  // These stay on because they do not need an entry in the shown grid: with an empty filter result
  // the user must still be able to change the filter, import or quit.
  for (QAction* a : {win()->mnu_detail_b, win()->mnu_filter, win()->mnu_stat, win()->mnu_import, win()->mnu_zyklus,
                     win()->mnu_Info, win()->mnu_help, win()->mnu_Beenden})
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  for (const char* key : {"insert", "edit", "delete", "goto", "print", "export"})
    EXPECT_FALSE(win()->button(QLatin1String(key))->isEnabled()) << key;
  EXPECT_TRUE(win()->button(QStringLiteral("filter"))->isEnabled());

  win()->EnableListCommands();
  for (QAction* a : {win()->mnu_insert, win()->mnu_edit, win()->mnu_delete, win()->mnu_goto, win()->mnu_print,
                     win()->mnu_export, win()->mnu_detail, win()->mnu_tibi, win()->mnu_archiv})
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

  // The archive command depends on the series too. Enabling reads the name anew, so the change
  // takes effect without a restart.
  g_SeriesName = QStringLiteral("Atlan");
  win()->DisableListCommands();
  win()->EnableListCommands();
  EXPECT_FALSE(win()->mnu_archiv->isEnabled());
}

TEST_F(MainWindowTest, OtherSeriesHasNoArchiveLink) {
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  {
    // The inner block drops this handle before StartWith opens the database, and the window then
    // reads the changed configuration at its start.
    auto db = platform::Database::open(g_DataFolder + QStringLiteral("/DBs/Velmora.mdb"));
    db->execute(QStringLiteral("UPDATE KONFIGURATION SET SeriesName='Atlan', ListKind='Hefte';"));
  }
  StartWith({{1, "A", "T", 0, "I", false, nullptr}});
  EXPECT_EQ(win()->windowTitle(), QStringLiteral("VELMORA: Atlan (Hefte)"));
  EXPECT_FALSE(win()->mnu_archiv->isEnabled());
  EXPECT_FALSE(win()->mnu_zyklus->isEnabled());  // no "Atlan Zyklus.mdb"
}

TEST_F(MainWindowTest, DeleteAsksAndRemovesTheEntry) {
  StartWith(DefaultEntries());
  // A second table holds data under the same number. Deleting the entry has to take this record
  // with it, which the count on Status below confirms.
  RunSql(QStringLiteral("INSERT INTO Status VALUES (3, 2, '0000002');"));
  // Deleting works on the current row, so the entry is searched first; the question then names its
  // number and title.
  ASSERT_EQ(FindRowByNr(3), 1);

  // The answer must be waiting before the command runs, since the question is asked and answered
  // inside the call.
  env.boxes.queue(kCancel);
  win()->mnu_delete_Click();
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Willst Du Ausgabe Nr. 3:\r\r\"Erster\"\r\rwirklich löschen?"));
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Sicherheits Rückfrage"));
  EXPECT_EQ(list()->rows(), 5);

  env.boxes.queue(kOk);
  win()->mnu_delete_Click();
  EXPECT_EQ(Column(0), QStringList({"7", "12", "20"}));
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr=3;")), 0);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status WHERE Nr=3;")), 0);
  // Entry 3 was the lowest, so the bound moves up to 7 while the upper one stays.
  EXPECT_EQ(g_MinNr, 7);
  EXPECT_EQ(g_MaxNr, 20);
}

// "Löschen" on a full disk: the entry stays whole in the file and the grid,
// the failure is logged, and the program runs on.
TEST_F(MainWindowTest, DeleteOnAFullDiskKeepsTheEntry) {
  FaultyDisk disk;
  StartWith(DefaultEntries());
  RunSql(QStringLiteral("INSERT INTO Status VALUES (3, 2, '0000002');"));
  ASSERT_EQ(FindRowByNr(3), 1);
  // Taken after the extra Status record is in, and compared once the disk is healed, so both the
  // snapshot and the comparison read from a working disk.
  const QStringList stored = CollectionContents();
  env.boxes.queue(kOk);
  // The fault covers just the delete. Switched on sooner, it would hit the load or the insert
  // instead.
  disk.fail(FaultyDisk::Fault::Full);
  win()->mnu_delete_Click();
  disk.heal();
  EXPECT_EQ(CollectionContents(), stored);
  EXPECT_EQ(Column(0), QStringList({"3", "7", "12", "20"}));
  EXPECT_EQ(g_MinNr, 3);
  // Exactly one entry: the error is logged once, not again on the way out.
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 3026]")).size(), 1);

  // The same command works once the disk does, so the failed attempt leaves nothing behind that
  // blocks the next one.
  env.boxes.queue(kOk);
  win()->mnu_delete_Click();
  EXPECT_EQ(Column(0), QStringList({"7", "12", "20"}));
}

TEST_F(MainWindowTest, TheLastEntryCannotBeDeleted) {
  StartWith({{1, "A", "T", 0, "I", false, nullptr}});
  // No answer is queued, because this case shows a notice and not the question. The entry is
  // refused before the database is touched.
  win()->mnu_delete_Click();
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Der allerletzte Listeneintrag\rkann nicht gelöscht werden."));
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;")), 1);
  win()->mnu_stat_Click();
  ASSERT_EQ(env.boxes.shown().size(), 2u);
  EXPECT_EQ(env.boxes.shown()[1].text, QStringLiteral("Für eine aussagekräftige Statistik\rsollten zumindest 2 "
                                                      "Einträge in der\rListe vorhanden sein."));
}

TEST_F(MainWindowTest, SwitchingTheFilterOffRestoresTheWholeList) {
  StartWith(DefaultEntries());
  // Gives the whole list an order other than the one at start (column 2, descending), so restoring
  // it can be told from falling back to the default.
  ClickCell(list(), 0, 2);  // whole list by title, descending
  const int savedColumn = g_SortColumn;
  const bool savedDirection = g_SortDirection;

  // The state a filter run leaves behind.
  QAction* filterButton = win()->button(QStringLiteral("filter"));
  filterButton->setChecked(true);
  win()->mnu_filter->setChecked(true);
  win()->mnu_import->setEnabled(false);
  g_SavedSortColumn = savedColumn;
  g_SavedSortDirection = savedDirection;
  platform::FlexGrid* filter = win()->fg_filter;
  g_CurrentGrid = filter;
  filter->setRows(3);
  SetupListGrid();
  filter->setTextMatrix(1, 0, QStringLiteral("12"));
  filter->setTextMatrix(2, 0, QStringLiteral("7"));
  // A width changed in the filter grid is carried over to the whole list when the filter goes off.
  filter->setColWidth(2, 2000);
  // Row 2 holds entry 7. The list must make the same entry current, though it stands in another
  // row there.
  filter->setRow(2);
  ShowFilterGrid(true);
  SetStatus(kPanelFilter, QStringLiteral("F"));

  // Triggering a checkable action flips its check state before its handler runs, so the handler
  // finds the button released and takes that as filter off.
  filterButton->trigger();  // a click on the pressed button
  EXPECT_EQ(g_CurrentGrid, list());
  EXPECT_TRUE(list()->visible());
  EXPECT_FALSE(filter->visible());
  EXPECT_FALSE(filterButton->isChecked());
  EXPECT_FALSE(win()->mnu_filter->isChecked());
  EXPECT_EQ(win()->mnu_filter->text(), QStringLiteral("Filter ..."));
  EXPECT_TRUE(win()->mnu_import->isEnabled());
  EXPECT_EQ(g_SortColumn, savedColumn);
  EXPECT_EQ(g_SortDirection, savedDirection);
  EXPECT_EQ(list()->textMatrix(list()->row(), 0), QStringLiteral("7"));
  EXPECT_EQ(list()->colWidth(2), 2000);
  // The filter grid is emptied, so a later filter run does not start with old rows.
  EXPECT_EQ(filter->textMatrix(1, 0), QString());
  EXPECT_EQ(Panel(win(), kPanelStatus), QStringLiteral("Fertig und Bereit."));
  EXPECT_EQ(Panel(win(), kPanelFilter), QStringLiteral("-"));
  EXPECT_EQ(win()->sbar_stat->toolTip(kPanelFilter), QStringLiteral("Filter: KEINER"));
  // Must be down again, or the next call from the menu would be taken for one from the toolbar.
  EXPECT_FALSE(win()->FilterFromToolbar);
}

TEST_F(MainWindowTest, FilterWithoutAResultReturnsToTheWholeList) {
  StartWith(DefaultEntries());
  // The toolbar button checks itself when triggered and the menu command does not, so both ways
  // are run. The second pass also starts from the state the first one left.
  for (bool fromToolbar : {false, true}) {
    if (fromToolbar)
      win()->button(QStringLiteral("filter"))->trigger();
    else
      win()->mnu_filter_Click();
    EXPECT_FALSE(win()->button(QStringLiteral("filter"))->isChecked());
    EXPECT_TRUE(win()->mnu_import->isEnabled());
    EXPECT_TRUE(win()->button(QStringLiteral("import"))->isEnabled());
    EXPECT_FALSE(win()->mnu_filter->isChecked());
    EXPECT_EQ(g_CurrentGrid, list());
  }
}

TEST_F(MainWindowTest, DetailProbeFailureDisablesShowingDetails) {
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  {
    auto db = platform::Database::open(g_DataFolder + QStringLiteral("/DBs/Velmora.mdb"));
    // The start tries the detail table once. Without it the error is logged, showing details is
    // switched off, and the load goes on; editing details stays available.
    db->execute(QStringLiteral("DROP TABLE Details;"));
  }
  StartWith(DefaultEntries());
  EXPECT_FALSE(win()->mnu_detail->isEnabled());
  EXPECT_TRUE(win()->mnu_detail_b->isEnabled());
  const QStringList log = env.logLines();
  EXPECT_TRUE(log.contains(QStringLiteral("[Fehler 3078]")));
  EXPECT_FALSE(log.filter(QStringLiteral("Fehler beim Öffnen der Detail DB: ")).isEmpty());
  // Enabling the list commands does not ask for the result of that try: showing details comes back
  // on.
  win()->EnableListCommands();
  EXPECT_TRUE(win()->mnu_detail->isEnabled());
}

TEST_F(MainWindowTest, FittingAColumnToItsTexts) {
  StartWith(DefaultEntries());
  const QFontMetrics fm(win()->font());
  AutoSizeColumn(2);
  // The widest text decides, with 6 pixels added to the heading. A widest text of 60 pixels gives
  // (60 + 8) * 15 = 1020 twips.
  const int widest = std::max({fm.horizontalAdvance(QStringLiteral("Titel")) + 6, fm.horizontalAdvance(QStringLiteral("Der Titel")),
                               fm.horizontalAdvance(QStringLiteral("Letzter"))});
  EXPECT_EQ(list()->colWidth(2), (widest + 8) * 15);
  AutoSizeColumn(3);  // every cell narrower than the header
  EXPECT_EQ(list()->colWidth(3), (fm.horizontalAdvance(QStringLiteral("AL")) + 17 + 8) * 15);
}

TEST_F(MainWindowTest, ShutdownLogsTheGeometry) {
  StartWith(DefaultEntries());
  // Read before the unload, so the logged values can be compared with the window as it last stood.
  const QRect outer = win()->OuterGeometryTwips();
  win()->Form_QueryUnload();
  EXPECT_FALSE(g_CollectionDb);
  EXPECT_FALSE(g_CycleDb);
  const QStringList log = env.logLines();
  const int at = log.lastIndexOf(QStringLiteral("[Konfig]"));
  ASSERT_GT(at, 0);
  EXPECT_EQ(log[at - 1], QString());
  // The comparison runs to the end of the log, so nothing may be written after these four lines.
  // Size and place are the outer ones, frame included, in twips.
  EXPECT_EQ(log.mid(at + 1), QStringList({QStringLiteral("FB=%1").arg(outer.width()),
                                          QStringLiteral("FH=%1").arg(outer.height()),
                                          QStringLiteral("FX=%1").arg(outer.x()),
                                          QStringLiteral("FY=%1").arg(outer.y())}));
}

// The geometry of the previous run comes back where it fits the screen.
class GeometryTest : public MainWindowTest {
 protected:
  // In twips, like OuterGeometryTwips(), so the two can be compared and calculated with directly.
  QRect screen() const {
    const QRect px = QGuiApplication::primaryScreen()->geometry();
    return QRect(0, 0, px.width() * 15, px.height() * 15);
  }
  // An empty argument leaves a log without a "[Konfig]" record, which makes the window start in
  // its design size and place. The tests use that to learn the limits before they start again with
  // values of their own.
  QRect StartWithOldLog(const QString& lines) {
    g_DataFolder = GetSpecialFolder(platform::kUserAppData);
    InitDataFolder();
    // The previous run's log: the start turns it into "Velmora.old".
    env.temp.write(QStringLiteral("home/.local/share/Orvanta/Velmora/Velmora.log"),
                   QStringLiteral("[Info]\r\nalt\r\n%1").arg(lines).toLatin1());
    StartWith(DefaultEntries());
    return win()->OuterGeometryTwips();
  }
};

TEST_F(GeometryTest, AcceptedValuesApplyAndOthersAreIgnored) {
  const QRect s = screen();
  // The design width is the toolbar's; ask for a little more.
  const QRect design = StartWithOldLog(QString());
  // Ends the first window and its environment so that the same test can start a second one.
  TearDown();
  // Whole pixels between the design width and the screen. With 1000 pixels of design on a 1920
  // pixel screen this is 920, and half of it makes the window 1460 pixels or 21900 twips wide. At
  // least 2 are needed for the half to be a real widening.
  const int spare = (s.width() - design.width()) / 15;
  ASSERT_GE(spare, 2);
  const int w = design.width() + 15 * (spare / 2);
  // FY is the lowest place where a window 4500 high still fits, so the limit itself is accepted.
  // The sizes are multiples of 15 and survive the change to pixels and back.
  const QRect got = StartWithOldLog(QStringLiteral("\r\n[Konfig]\r\nFB=%1\r\nFH=4500\r\nFX=15\r\nFY=%2\r\n")
                                        .arg(w)
                                        .arg(s.height() - 4500));
  EXPECT_EQ(got.width(), w);
  EXPECT_EQ(got.height(), 4500);
  EXPECT_EQ(got.x(), 15);
  EXPECT_EQ(got.y(), s.height() - 4500);
}

TEST_F(GeometryTest, RefusedValues) {
  const QRect s = screen();
  const QRect design = StartWithOldLog(QString());
  TearDown();
  // FB is first one pixel wider than the screen, then ten pixels narrower than the design; FH is
  // 160 pixels and FY two pixels above the screen. Lines without a value, with an unknown key or
  // with text for a number must be passed over without stopping the read.
  const QRect got = StartWithOldLog(QStringLiteral("[Konfig]\r\nFB=%1\r\nFB=%2\r\nFH=2400\r\nFX=0\r\nFY=-30\r\n"
                                                   "F\r\nXX=5\r\nFB=abc\r\n")
                                        .arg(s.width() + 15)
                                        .arg(design.width() - 150));
  EXPECT_EQ(got.width(), design.width());
  EXPECT_EQ(got.height(), design.height());
  EXPECT_EQ(got.x(), design.x());
  EXPECT_EQ(got.y(), design.y());
}

TEST_F(GeometryTest, LaterRecordsWinAndPositionsFollowTheRestoredSize) {
  const QRect s = screen();
  // The last record gives height 6000. With it the second FY would put the lower edge 500 twips
  // below the screen, so it is refused and the 15 of the first record stays. Tested against 5000
  // it would have fitted.
  const QRect got = StartWithOldLog(QStringLiteral("[Konfig]\r\nFH=5000\r\nFY=15\r\n\r\n[Konfig]\r\nFH=6000\r\nFY=%1\r\n")
                                        .arg(s.height() - 5500));
  // FY is tested against the restored height 6000: too low for the screen.
  EXPECT_EQ(got.height(), 6000);
  EXPECT_EQ(got.y(), 15);
}

TEST_F(GeometryTest, ComesBackAsItWasLeftOverThreeStarts) {
  // Under a window manager the frame is known only some time after the show.
  platform::LateFrameTestHook frame;
  StartWithOldLog(QString());
  frame.decorate(win());
  // Without a frame, inner and outer geometry would be the same and the restarts below would prove
  // nothing.
  ASSERT_NE(win()->frameGeometry(), win()->geometry());
  // The user's own size and place.
  win()->resize(1100, 700);
  // In Qt, move() places the frame while resize() sizes the inside, so the outer position is known
  // in advance and the outer size has to be read.
  win()->move(90, 40);
  const QRect left = win()->OuterGeometryTwips();
  EXPECT_EQ(left.topLeft(), QPoint(90 * 15, 40 * 15));
  // One start could hide a small error. If the frame were counted once too often or too little,
  // the window would grow or wander with each start.
  for (int start = 1; start <= 3; ++start) {
    TearDown();
    // No old log is written here: the start has to work from what the run just ended has logged.
    StartWith(DefaultEntries());
    frame.decorate(win());
    EXPECT_EQ(win()->OuterGeometryTwips(), left) << "start " << start;
    EXPECT_EQ(win()->frameGeometry(), QRect(90, 40, left.width() / 15, left.height() / 15)) << "start " << start;
  }
}

TEST_F(GeometryTest, WithoutAnOldLogTheLogBecomesIt) {
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  StartWith(DefaultEntries());
  EXPECT_TRUE(QFile::exists(env.dataFolder() + QStringLiteral("/Velmora.old")));
  // This text was logged before the window started, so finding it shows that the current log was
  // turned into the old one with its contents.
  EXPECT_TRUE(ReadBytes(env.dataFolder() + QStringLiteral("/Velmora.old")).contains("Programmdaten in "));
}

}  // namespace

namespace {

TEST_F(MainWindowTest, TheGridTakesNoInputWhileItFills) {
  std::vector<TestEntry> many;
  for (int nr = 1; nr <= 200; ++nr) many.push_back({nr, "A", "T", 0, "I", false, nullptr});
  // A click that arrives while the list loads must not reach the grid.
  bool blockedDuringFill = false;
  int rowsSeen = 0;
  QTimer probe;
  // A timer with interval 0 fires whenever events are processed, which is how it gets its turn in
  // the middle of the load.
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    // Once the window fills its grid: the first rows are written.
    if (!win() || list()->rows() < 3 || list()->textMatrix(1, 0).isEmpty()) return;
    // Both values are taken once and the timer is stopped, so a later turn, after the load, cannot
    // overwrite them. If it never gets a turn during the fill, the start values make the test
    // fail.
    blockedDuringFill = list()->inputBlocked();
    rowsSeen = list()->rows();
    probe.stop();
  });
  probe.start();
  StartWith(many);
  EXPECT_TRUE(blockedDuringFill);
  // The grid has its full size, heading included, while it is still being filled; rows() alone
  // does not tell that the load is done.
  EXPECT_EQ(rowsSeen, 201);
  EXPECT_FALSE(list()->inputBlocked());
}

// The load fills the grid with events running: a command then would start
// on a list that is not complete, a close would close the databases under
// it. Commands are not taken; the close waits until the list stands.
TEST_F(MainWindowTest, WhileTheListLoadsCommandsAreNotTakenAndClosingWaits) {
  std::vector<TestEntry> many;
  for (int nr = 1; nr <= 200; ++nr) many.push_back({nr, "A", "T", 0, "I", false, nullptr});
  bool openDuringLoad = false;
  platform::ProcessEventsTestHook events([&](int call) {
    // The 50th time events are processed lies inside the fill of 200 rows. The window is checked
    // because events also run before it exists.
    if (call != 50 || !win()) return;
    win()->mnu_insert->trigger();
    win()->mnu_goto->trigger();
    win()->sbar_stat_PanelClick(3);  // "Gehe zu ..."
    win()->close();
    // Read right after close(): the request must have left both the window and the database open.
    openDuringLoad = win()->isVisible() && g_CollectionDb;
  });
  StartWith(many);
  EXPECT_EQ(modal.shownCount(), 0);
  EXPECT_TRUE(openDuringLoad);
  QStringList numbers;
  for (int nr = 1; nr <= 200; ++nr) numbers << QString::number(nr);
  EXPECT_EQ(Column(0), numbers);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;")), 200);

  // Then the close the user asked for.
  QCoreApplication::processEvents();
  EXPECT_FALSE(win()->isVisible());
  EXPECT_FALSE(g_CollectionDb);
}

// Another read of the shared record set while the list loads with events
// running (here the parameters' read, which ends before it returns) leaves
// the loading list whole: the fill reads a record set of its own.
TEST_F(MainWindowTest, ASharedReadWhileTheListLoadsLeavesTheListWhole) {
  std::vector<TestEntry> many;
  for (int nr = 1; nr <= 200; ++nr) many.push_back({nr, "Autor", "Titel", 0, "I", false, nullptr});
  int reads = 0;
  platform::ProcessEventsTestHook events([&](int call) {
    // Blocked input marks the time of the fill, so the extra reads fall into it and not before or
    // after. They are repeated at several points of the load.
    if (call % 40 != 0 || !win() || !list()->inputBlocked()) return;
    ReadParameters();
    ++reads;
  });
  StartWith(many);
  // Makes sure that the hook struck at all; the checks below would also pass on an undisturbed
  // load.
  EXPECT_GT(reads, 0);
  QStringList numbers, titles;
  for (int nr = 1; nr <= 200; ++nr) {
    numbers << QString::number(nr);
    titles << QStringLiteral("Titel");
  }
  EXPECT_EQ(Column(0), numbers);
  EXPECT_EQ(Column(2), titles);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, SplashStandsAboveTheLoadingWindowAndGoesWhenItIsReady) {
  std::vector<TestEntry> many;
  for (int nr = 1; nr <= 200; ++nr) many.push_back({nr, "A", "T", 0, "I", false, nullptr});
  bool loading = false;
  bool splashShown = false;
  bool splashOnTop = false;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    // The main window is shown and fills its grid.
    if (!win() || !win()->isVisible() || list()->textMatrix(1, 0).isEmpty()) return;
    loading = list()->inputBlocked();
    const frm_Splash* splash = frm_Splash::StartWindow();
    splashShown = splash && splash->isVisible();
    // What the window manager is told: the main window, shown later, does not cover it.
    splashOnTop = splash && splash->windowHandle() &&
                  splash->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    probe.stop();
  });
  probe.start();
  // The second argument asks for the splash. The load happens inside this call, so the probe had
  // to be running first.
  StartWith(many, true);
  EXPECT_TRUE(loading);
  EXPECT_TRUE(splashShown);
  EXPECT_TRUE(splashOnTop);
  // The splash is gone once the start returns, and its pointer with it.
  EXPECT_FALSE(frm_Splash::StartWindow());
}

TEST_F(MainWindowTest, InsertOpensTheFillDialogWhileTheFilterIsShown) {
  StartWith(DefaultEntries());
  platform::FlexGrid* filter = win()->fg_filter;
  g_CurrentGrid = filter;
  filter->setRows(2);
  SetupListGrid();
  filter->setTextMatrix(1, 0, QStringLiteral("7"));
  ShowFilterGrid(true);
  // Set by hand to match the filter state built above: the trigger below then releases the button,
  // which switches the filter off.
  win()->button(QStringLiteral("filter"))->setChecked(true);
  win()->mnu_insert_Click();
  win()->button(QStringLiteral("filter"))->trigger();  // filter off
  ASSERT_EQ(g_CurrentGrid, list());
  win()->mnu_insert_Click();
  // The same command opens two dialogs, chosen by the grid that is current: filling a column for
  // the filter result, inserting an entry for the whole list.
  EXPECT_EQ(modal.captions(), QStringList({QStringLiteral("Spalte füllen mit ..."), QStringLiteral("Eintrag Einfügen ...")}));
}

}  // namespace
