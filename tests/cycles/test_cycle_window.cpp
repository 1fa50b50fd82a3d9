// The cycle window: opening from the main window, the grid, the selection
// of the shown entry's cycle, deleting the last cycle, keys and the mouse.

#include "core/status.h"
#include "core/sysmenu.h"
#include "cycle_fixture.h"
#include "gridinput.h"
#include "ink.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "platform/flexgrid.h"
#include "platform/statusbar.h"
#include "platform/units.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

namespace {

using namespace platform::mb;

class CycleWindowTest : public CycleTest {};

// The default list and an entry of cycle XII.
std::vector<TestEntry> WithCycleTwelve() {
  std::vector<TestEntry> entries = DefaultEntries();
  entries.push_back({25, "Voltz", "Zwölf", 1, "XII", false, nullptr});
  return entries;
}

TEST_F(CycleWindowTest, WindowAsItOpens) {
  StartWithCycles(3);
  frm_zyklus* w = Open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Zyklus Information"));
  EXPECT_FALSE(HasSizeMenuItem(w));
  // The design's width and the scroll bar's, and what headers need more.
  int grown = 0;
  for (int c = 0; c < 8; ++c) grown += grid()->colWidth(c);
  grown -= 10650;
  EXPECT_EQ(w->centralWidget()->width(), platform::TwipsToPixels(10755 + g_ScrollBarWidth + grown));
  EXPECT_EQ(w->centralWidget()->height(), platform::TwipsToPixels(5130));

  const struct {
    const char* header;
    int width;
    int alignment;
  } columns[] = {{"Nr", 300, 7},          {"Zyklus", 750, 7},     {"Von Nr", 750, 7},
                 {"Bis Nr", 750, 7},      {"Von Jahr", 750, 7},   {"Bis Jahr", 750, 7},
                 {"Bezeichnung", 3300, 1}, {"Groß-Zyklus", 3300, 1}};
  ASSERT_EQ(grid()->cols(), 8);
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(grid()->textMatrix(0, c), QString::fromUtf8(columns[c].header));
    EXPECT_GE(grid()->colWidth(c), columns[c].width);
    EXPECT_EQ(grid()->colAlignment(c), columns[c].alignment);
    EXPECT_EQ(grid()->fixedAlignment(c), columns[c].alignment);
  }
  EXPECT_EQ(grid()->rows(), 4);
  EXPECT_EQ(Row(1), QStringLiteral("1|I|0|49|3551|3552|Zyklus 1|"));  // a null group shows empty
  EXPECT_EQ(Row(2), QStringLiteral("2|II|50|99|3552|3553|Zyklus 2|Groß"));
  EXPECT_EQ(grid()->scrollBars(), platform::FlexGrid::kScrollVertical);
  EXPECT_TRUE(w->zmnu_delete->isEnabled());
  EXPECT_FALSE(w->zmnu_import->isVisible());
  EXPECT_FALSE(w->zmnu_sep02->isVisible());
  EXPECT_EQ(win()->sbar_stat->text(kPanelStatus), QStringLiteral("Fertig und Bereit."));
}

// Every header shows whole in the grid font: as much ink as the text
// drawn on its own, inside a column wide enough for it.
TEST_F(CycleWindowTest, HeadersShowWhole) {
  StartWithCycles(3);
  Open();
  QTableView* view = grid()->widget();
  const QFontMetrics metrics(grid()->font());
  // Row 0 is the table's column header; its cell of column 0, the corner.
  QHeaderView* header = view->horizontalHeader();
  auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(corner);
  for (int c = 0; c < 8; ++c) {
    const QString text = grid()->textMatrix(0, c);
    SCOPED_TRACE(text.toStdString());
    QWidget* shown = c == 0 ? static_cast<QWidget*>(corner) : header;
    const QRect cell = c == 0 ? corner->rect()
                              : QRect(header->sectionViewportPosition(c - 1), 0, header->sectionSize(c - 1),
                                      header->height());
    // The text and the grid's two pixels of air on each side, inside the
    // cell's one-pixel border.
    EXPECT_LE(metrics.horizontalAdvance(text) + 2 * 2, cell.width() - 2);
    // On the screen: all of its ink, clear of the border.
    const QImage image = shown->grab().toImage();
    const QRect ink = InkRect(image, cell.adjusted(1, 1, -2, -2));
    EXPECT_NEAR(ink.width(), InkRect(text, grid()->font()).width(), 1);
    EXPECT_GT(ink.left(), cell.left() + 1);
    EXPECT_LT(ink.right(), cell.right() - 1);
  }
  // Wider columns widen the window: nothing runs under its edge.
  EXPECT_LE(header->length(), header->width());
}

TEST_F(CycleWindowTest, SelectsTheCycleOfTheSelectedEntry) {
  const struct {
    const char* name;
    int entry;
    bool filter;  // the entry selected in the filter grid
    int row;
  } cases[] = {
      {"cycle XII", 25, false, 12}, {"cycle II", 7, false, 2},      {"no cycle", 20, false, 1},
      {"no stored cycle", 12, false, 1}, {"in the filter grid", 25, true, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithCycles(36, WithCycleTwelve());
    if (c.filter) {
      platform::FlexGrid* filter = win()->fg_filter;
      g_CurrentGrid = filter;
      filter->setRows(2);
      SetupListGrid();
      for (int col = 0; col < kListColumns; ++col) filter->setTextMatrix(1, col, list()->textMatrix(5, col));
      filter->setRow(1);
      ShowFilterGrid(true);
      FindRowByNr(list(), 3);  // the whole list's selection does not count
    } else {
      FindRowByNr(c.entry);
    }
    Open();
    EXPECT_EQ(grid()->row(), c.row);
    EXPECT_EQ(grid()->col(), 1);
    EXPECT_EQ(grid()->colSel(), 7);
    if (c.row == 12) {
      EXPECT_EQ(grid()->topRow(), 12);
    }
    frm_zyklus::UnloadWindow();
    TearDown();
  }
}

TEST_F(CycleWindowTest, WithoutItsTableTheWindowNeverOpens) {
  StartWithCycles(2);
  g_CycleDb->execute(QStringLiteral("DROP TABLE ZyklusListe;"));
  EXPECT_FALSE(Open());
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Probleme beim Lesen der Zyklus-DB"));
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Die Zyklus Datenbank\rkonnte nicht gelesen werden!"));
  EXPECT_EQ(env.boxes.shown()[0].style, kOkOnly | kCritical);

  env.boxes.clear();
  g_CycleDb.reset();
  EXPECT_FALSE(Open());
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Probleme beim Öffnen der Zyklus-DB"));
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Die Zyklus Datenbank\rkonnte nicht geöffnet werden!"));
  EXPECT_FALSE(g_DialogOk);
}

TEST_F(CycleWindowTest, SecondCommandOnlyBringsTheOpenWindowToTheFront) {
  StartWithCycles(3);
  frm_zyklus* w = Open();
  grid()->setRow(3);
  g_CycleDb->execute(QStringLiteral("INSERT INTO ZyklusListe VALUES ('IV', 150, 199, 1, 2, 'Neu', NULL);"));
  win()->tbar_user_ButtonClick(QStringLiteral("zykinfo"));
  EXPECT_EQ(frm_zyklus::Instance(), w);
  EXPECT_EQ(grid()->rows(), 4);  // not read again
  EXPECT_EQ(grid()->row(), 3);
}

TEST_F(CycleWindowTest, DeletingTheLastCycle) {
  StartWithCycles(2);
  frm_zyklus* w = Open();
  env.boxes.queue(kNo);
  w->zmnu_delete_Click();
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Rückfrage Löschen"));
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Zykluseintrag #2 (II)\r'Zyklus 2'\rwirklich löschen?"));
  EXPECT_EQ(env.boxes.shown()[0].style, kYesNo | kQuestion | kDefaultButton2);
  EXPECT_EQ(StoredCycles().size(), 2);
  EXPECT_EQ(grid()->rows(), 3);

  env.boxes.queue(kYes);
  w->zmnu_delete_Click();
  EXPECT_EQ(StoredCycles(), QStringList{"I|0|49|3551|3552|Zyklus 1|<null>"});
  EXPECT_EQ(grid()->rows(), 2);
  EXPECT_FALSE(w->zmnu_delete->isEnabled());
  env.boxes.clear();
  w->zmnu_delete_Click();  // the last cycle is never deleted
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_EQ(StoredCycles().size(), 1);
}

TEST_F(CycleWindowTest, RightClickOnACycleRowPopsUpTheMenuAndDeleteTakesTheLastRow) {
  StartWithCycles(4);
  frm_zyklus* w = Open();
  ClickCell(grid(), 0, 2, Qt::RightButton);
  EXPECT_FALSE(w->zmnu_bearbeiten->isVisible()) << "no menu on the header row";
  ClickCell(grid(), 3, 2, Qt::RightButton);
  EXPECT_TRUE(w->zmnu_bearbeiten->isVisible());
  EXPECT_EQ(w->zmnu_bearbeiten->defaultAction(), w->zmnu_edit);
  EXPECT_EQ(grid()->row(), 3);
  EXPECT_EQ(grid()->colSel(), 7);
  w->zmnu_bearbeiten->hide();
  env.boxes.queue(kYes);
  w->zmnu_delete->trigger();
  EXPECT_TRUE(env.boxes.shown()[0].text.startsWith(QStringLiteral("Zykluseintrag #4 (IV)")));
  EXPECT_EQ(StoredCycles().size(), 3);
  EXPECT_EQ(Row(3), QStringLiteral("3|III|100|149|3553|3554|Zyklus 3|"));
}

TEST_F(CycleWindowTest, CodeWithAQuoteIsDeletedAndOnlyItsOwnRow) {
  StartWithCycles(1);
  g_CycleDb->execute(QStringLiteral("INSERT INTO ZyklusListe VALUES ('X''I', 500, 549, 1, 2, 'Quote', NULL);"));
  // Another code that equals it but for letter case stays.
  g_CycleDb->execute(QStringLiteral("INSERT INTO ZyklusListe VALUES ('x''i', 10, 20, 1, 2, 'Klein', NULL);"));
  frm_zyklus* w = Open();
  ASSERT_EQ(grid()->textMatrix(3, 1), QStringLiteral("X'I"));
  env.boxes.queue(kYes);
  w->zmnu_delete_Click();
  EXPECT_EQ(StoredCycles(), (QStringList{"I|0|49|3551|3552|Zyklus 1|<null>", "x'i|10|20|1|2|Klein|<null>"}));
}

// A delete the database refuses says so with the engine's message; the
// row stays in grid and table.
TEST_F(CycleWindowTest, FailedDeleteIsShownAndKeepsTheRow) {
  StartWithCycles(2);
  g_CycleDb->execute(QStringLiteral(
      "CREATE TRIGGER Sperre BEFORE DELETE ON ZyklusListe BEGIN SELECT RAISE(ABORT, 'Zyklus gesperrt'); END;"));
  frm_zyklus* w = Open();
  env.boxes.queue(kYes);
  w->zmnu_delete_Click();
  ASSERT_EQ(env.boxes.shown().size(), 2u);
  EXPECT_EQ(env.boxes.shown()[1].title, QStringLiteral("Probleme beim Löschen in der Zyklus-DB"));
  EXPECT_TRUE(env.boxes.shown()[1].text.startsWith(QStringLiteral("Der Zykluseintrag konnte nicht gelöscht werden:\r\r")));
  EXPECT_TRUE(env.boxes.shown()[1].text.contains(QStringLiteral("Zyklus gesperrt"))) << env.boxes.shown()[1].text.toStdString();
  EXPECT_EQ(StoredCycles().size(), 2);
  EXPECT_EQ(grid()->rows(), 3);
  EXPECT_TRUE(w->zmnu_delete->isEnabled());
}

TEST_F(CycleWindowTest, EscClosesTheWindow) {
  StartWithCycles(2);
  Open();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(grid()->widget(), &esc);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(frm_zyklus::Instance());
  // The next command reads the table anew.
  g_CycleDb->execute(QStringLiteral("INSERT INTO ZyklusListe VALUES ('III', 100, 149, 1, 2, 'Neu', NULL);"));
  Open();
  EXPECT_EQ(grid()->rows(), 4);
}

// Its load and its export write "Fertig und Bereit."; once it has closed,
// the main window shows the ready text of its list, the filter's too.
TEST_F(CycleWindowTest, ClosedWindowLeavesTheReadyTextOfTheListShown) {
  StartWithCycles(2);
  FilterNumbersAbove(5);
  frm_zyklus* w = Open();
  EXPECT_EQ(win()->sbar_stat->text(kPanelStatus), QStringLiteral("Fertig und Bereit."));
  w->ExportCycles();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(frm_zyklus::Instance());
  EXPECT_EQ(win()->sbar_stat->text(kPanelStatus), QStringLiteral("Fertig und Bereit [Filter ist AKTIV]."));
}

TEST_F(CycleWindowTest, EmptyTableOpensWithoutACycle) {
  StartWithCycles(0);
  frm_zyklus* w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(grid()->rows(), 1);
  EXPECT_FALSE(w->zmnu_delete->isEnabled());
  w->zmnu_edit_Click();  // no row to change: no editor
  EXPECT_EQ(modal.shownCount(), 0);
}

}  // namespace
