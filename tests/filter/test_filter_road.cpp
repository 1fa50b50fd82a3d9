// The road of a filter through the main window: the filter grid shown as
// the current grid, the description window, the fill dialog on the result,
// and switching the filter off again.

#include "core/config.h"
#include "core/status.h"
#include "filter/frm_smfilter.h"
#include "filter_fixture.h"
#include "gridinput.h"
#include "keyinput.h"
#include "list/frm_insertfill.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "platform/events.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Expected after a filter run and again after a fill on its result; once the filter is off, the
// panel has to read "Fertig und Bereit." alone.
const QString kReadyFiltered = QStringLiteral("Fertig und Bereit [Filter ist AKTIV].");

// The helpers read the live widgets at the moment of the call, so a value wanted for a later
// comparison has to be kept in a variable before the step that changes it.
class FilterRoadTest : public FilterTest {
 protected:
  QString Panel(int n) const { return win()->sbar_stat->text(n); }
  // The number of the grid's current row.
  static QString CurrentNr(const platform::FlexGrid* grid) { return grid->textMatrix(grid->row(), 0); }
};

// Follows one result through what a run changes: statement, cells, sort state, panels, progress
// bar and menus. Entries 5 and 12 are found, so each column check expects two values, the one of
// entry 5 first.
TEST_F(FilterRoadTest, AResultBecomesTheShownFilterGrid) {
  // Set before the run, so that the comparison of widths further down shows the filter grid taking
  // over the list's present widths.
  list()->setColWidth(2, 4000);
  const FilterOutcome out = Run({{fTitel, AEHNLICH, "Sonne"}}, false);
  ASSERT_TRUE(out.shown);
  EXPECT_EQ(g_SqlText, QStringLiteral("SELECT DISTINCT h.nr, h.autor, h.titel, h.auflage, h.zyklus, h.gl, h.bemerkung "
                                      "FROM HEFTLIST h WHERE h.Titel LIKE '*Sonne*' ORDER BY h.Nr;"));
  EXPECT_EQ(Cells(filter(), 1), QStringList({"Ärger", "Kurt Mahr"}));
  EXPECT_EQ(Cells(filter(), 3), QStringList({"2", "3"}));
  EXPECT_EQ(Cells(filter(), 4), QStringList({"II", "XII"}));
  EXPECT_EQ(Cells(filter(), 5), QStringList({kCheckGlyph, ""}));
  EXPECT_EQ(Cells(filter(), 6), QStringList({"", "Rand"}));
  // The font is asked of the current cell, so row and column are set first. Row 1 is entry 5,
  // whose cell in this column holds the check glyph.
  filter()->setRow(1);
  filter()->setCol(5);
  EXPECT_EQ(filter()->cellFontName(), QStringLiteral("Wingdings"));
  EXPECT_EQ(filter()->textMatrix(0, 0), QStringLiteral("Nr"));
  for (int c = 0; c < kListColumns; ++c) EXPECT_EQ(filter()->colWidth(c), list()->colWidth(c)) << c;
  EXPECT_EQ(g_SortColumn, 0);
  EXPECT_FALSE(g_SortDirection);
  EXPECT_EQ(Panel(kPanelStatus), kReadyFiltered);
  EXPECT_EQ(Panel(kPanelFilter), QStringLiteral("F"));
  EXPECT_EQ(win()->sbar_stat->toolTip(kPanelFilter), QStringLiteral("Mausklick = FILTER anzeigen"));
  // The progress bar can outlast the run, so its end is awaited; without this the next check would
  // depend on timing.
  WaitForProgressEnd();
  EXPECT_FALSE(win()->pbar_load->isVisible());
  // The main window stays in filter mode.
  EXPECT_TRUE(win()->button(QStringLiteral("filter"))->isChecked());
  EXPECT_FALSE(win()->button(QStringLiteral("import"))->isEnabled());
  EXPECT_FALSE(win()->mnu_import->isEnabled());
  EXPECT_TRUE(win()->mnu_filter->isChecked());
  EXPECT_EQ(win()->mnu_filter->text(), QStringLiteral("Filter"));
  // Passes for a missing shared record set as well as for a closed one; the null test comes first
  // to keep isOpen off a null pointer.
  EXPECT_FALSE(g_Recordset && g_Recordset->isOpen());
}

// The result fills its grid with events running; a read of the shared
// record set meanwhile (the parameters' read) leaves the result whole: the
// fill reads a record set of its own.
TEST_F(FilterRoadTest, ASharedReadWhileTheResultFillsLeavesItWhole) {
  // Declared before the hook, whose lambda holds it by reference, so that it outlives the hook.
  int reads = 0;
  platform::ProcessEventsTestHook events([&](int) {
    ReadParameters();
    ++reads;
  });
  const FilterOutcome out = Run({{fNr, GROESSER, "0"}}, false);
  ASSERT_TRUE(out.shown);
  // Guards the test itself: had the hook not run, no shared read would have met the fill, and the
  // complete result below would prove nothing.
  EXPECT_GT(reads, 2);
  EXPECT_EQ(out.numbers, QStringList({"1", "2", "5", "12", "100", "150", "99999"}));
  EXPECT_EQ(Cells(filter(), 2), QStringList({"Unternehmen Stardust", "Die dritte Macht", "Kirk's Sonne", "Sonnenwind",
                                              "Die Hundert", "Ohne Zyklus", "Ende"}));
}

TEST_F(FilterRoadTest, ASingleEntryFillsOneRow) {
  const FilterOutcome out = Run({{fNr, IST, "12"}}, false);
  EXPECT_EQ(out.numbers, QStringList({"12"}));
  // The heading counts as a row, so one entry makes two.
  EXPECT_EQ(filter()->rows(), 2);
  EXPECT_EQ(Panel(3), QStringLiteral("1/1"));
}

// One dialog serves two runs: the first finds nothing and must leave list, panels and typed text
// as they were, the second finds entry 5 and closes it. An ASSERT inside the lambda leaves only
// the lambda; the checks after WithDialog still run.
TEST_F(FilterRoadTest, NoResultKeepsTheDialogAndTheWholeList) {
  SetStatus(kPanelStatus, QStringLiteral("vorher"));
  WithDialog([this](frm_filter* d) {
    TypeInto(d->txt_1[0], QStringLiteral("3"));
    // The focus starts on the button, so finding it on cmb_choose[0] afterwards shows that the run
    // moved it.
    d->btn_ausf->setFocus();
    d->btn_ausf->click();
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    const platform::ShownMsgBox& box = env.boxes.shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("Keine Einträge vorhanden"));
    EXPECT_EQ(box.text, QStringLiteral("Zu den gegebenen Filter-Kriterien konnten\rin der Datenbank leider keine "
                                       "Einträge\rgefunden werden."));
    EXPECT_EQ(box.style, platform::mb::kOkOnly | platform::mb::kInformation);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->focusWidget(), d->cmb_choose[0]);
    EXPECT_EQ(d->txt_1[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(g_CurrentGrid, list());
    EXPECT_TRUE(list()->visible());
    EXPECT_FALSE(filter()->visible());
    EXPECT_EQ(Panel(kPanelStatus), QStringLiteral("vorher"));
    EXPECT_EQ(Panel(kPanelFilter), QStringLiteral("-"));
    // A second run with a result closes the dialog.
    d->txt_1[0]->clear();
    TypeInto(d->txt_1[0], QStringLiteral("5"));
    d->btn_ausf->click();
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(Cells(filter(), 0), QStringList({"5"}));
  EXPECT_TRUE(FilterShown());
}

// For both 0 and 1500 the first press puts "- - -" in the box and sets CycleInputRefused. The
// Enter clears the flag without moving the focus, and the second press then runs with the replaced
// text, which finds entry 100.
TEST_F(FilterRoadTest, ARefusedCycleRunsNothingUntilPressedAgain) {
  for (const char* typed : {"0", "1500"}) {
    SCOPED_TRACE(typed);
    WithDialog([&](frm_filter* d) {
      d->cmb_choose[0]->setCurrentIndex(fZyklus);
      TypeInto(d->txt_1[0], QLatin1String(typed));
      // Stands in for the last statement; finding it unchanged after the click shows that the
      // refused run built none.
      g_SqlText = QStringLiteral("vorher");
      d->btn_ausf->click();
      EXPECT_EQ(d->txt_1[0]->text(), QStringLiteral("- - -"));
      EXPECT_TRUE(d->CycleInputRefused);
      EXPECT_EQ(d->focusWidget(), d->txt_1[0]);
      EXPECT_EQ(g_SqlText, QStringLiteral("vorher"));
      EXPECT_TRUE(d->isVisible());
      EXPECT_TRUE(env.boxes.shown().empty());
      EXPECT_EQ(g_CurrentGrid, list());
      // The Enter released after the refusal stays in the box.
      KeyTo(d->txt_1[0], Qt::Key_Return, QStringLiteral("\r"));
      EXPECT_EQ(d->focusWidget(), d->txt_1[0]);
      EXPECT_FALSE(d->CycleInputRefused);
      d->btn_ausf->click();
      EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(WhereOf(g_SqlText), QStringLiteral("h.Zyklus='- - -'"));
    EXPECT_EQ(Cells(filter(), 0), QStringList({"100"}));
    // Ends the filter so that the second value starts from the whole list, as the check of
    // g_CurrentGrid inside the dialog needs.
    win()->mnu_filter_Click();
  }
}

TEST_F(FilterRoadTest, TheFilterPanelShowsTheDescription) {
  win()->sbar_stat_PanelClick(kPanelFilter);  // "-": nothing opens
  EXPECT_EQ(modal.shownCount(), 0);
  Run({{fGelesen, IST, "Ja", UND}, {fTitel, AEHNLICH, "Sonne"}}, false);
  ASSERT_EQ(g_FilterText, QStringLiteral("Gelesen = Ja UND Titel ähnlich wie '*Sonne*' "));
  // Expected below the description. The text box gives each CR LF back as a single newline, hence
  // \n\n in the expected text.
  g_ArchiveSearchText = QStringLiteral("\r\n\r\nStichwortsuche");
  // Queued before the panel is clicked, because the window is modal: it has to be examined and
  // closed from in here, while the click is still waiting for it.
  modal.queue([](QDialog* dialog) {
    auto* w = static_cast<frm_smfilter*>(dialog);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("FILTER Bedingung"));
    const QString shown = QStringLiteral("Gelesen = Ja UND Titel ähnlich wie '*Sonne*' \n\nStichwortsuche");
    EXPECT_EQ(w->txt_filter->toPlainText(), shown);
    EXPECT_EQ(w->txt_filter->palette().color(QPalette::Base), w->palette().color(QPalette::Button));
    EXPECT_EQ(w->focusWidget(), w->txt_filter);
    // Letters, backspace, Delete and Enter must leave the text as it is, and Enter must not close
    // the window; Escape does.
    TypeInto(w->txt_filter, QStringLiteral("abc\b"));
    KeyTo(w->txt_filter, Qt::Key_Delete);
    KeyTo(w->txt_filter, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->txt_filter->toPlainText(), shown);
    EXPECT_TRUE(w->isVisible());
    KeyTo(w->txt_filter, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  });
  win()->sbar_stat_PanelClick(kPanelFilter);
  EXPECT_EQ(modal.captions().last(), QStringLiteral("FILTER Bedingung"));
  EXPECT_TRUE(FilterShown());
}

// The insert command depends on the filter: with a result shown it fills a column of those
// entries, without one it opens the entry editor. A fill has to reach the filter grid, the list
// and the table, and each is checked.
TEST_F(FilterRoadTest, InsertOpensTheFillDialogOnTheResult) {
  Run({{fGelesen, IST, "Ja"}}, false);
  ASSERT_EQ(Cells(filter(), 0), QStringList({"1", "5", "100"}));
  modal.queue([](QDialog* dialog) {
    auto* d = static_cast<frm_insertfill*>(dialog);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Spalte füllen mit ..."));
    d->cmb_choose->setCurrentIndex(frm_insertfill::kBemerkung);
    d->txt_1->setText(QStringLiteral("gefüllt"));
    d->btn_ok->click();
    d->close();
  });
  win()->mnu_insert_Click();
  EXPECT_EQ(Cells(filter(), 6), QStringList({"gefüllt", "gefüllt", "gefüllt"}));
  // Entries 1, 5 and 100 stand in rows 1, 3 and 5 of the list but in rows 1 to 3 of the filter
  // grid. A fill that went by the filter's row numbers would have changed entry 2 here.
  EXPECT_EQ(Column(6), QStringList({"gefüllt", "O'Neil", "gefüllt", "Rand", "gefüllt", "", "Rand"}));
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Bemerkung='gefüllt';")), 3);
  EXPECT_EQ(Panel(kPanelStatus), kReadyFiltered);
  // Off again, "&Einfügen" is the entry editor's.
  win()->mnu_filter_Click();
  modal.queue([](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Eintrag Einfügen ..."));
    dialog->reject();
  });
  win()->mnu_insert_Click();
}

TEST_F(FilterRoadTest, SwitchingOffRestoresTheWholeListItsOrderAndSelection) {
  ClickCell(list(), 0, 2);  // by title, descending
  ClickCell(list(), 0, 2);
  ClickCell(list(), 0, 2);
  // Kept before the run, because a result sets the sort column to 0 and the direction to false;
  // read later, these would hold the filter's order and not the list's.
  const int column = g_SortColumn;
  const bool direction = g_SortDirection;
  const QStringList order = Column(0);
  ASSERT_EQ(column, 2);

  win()->button(QStringLiteral("filter"))->trigger();  // from the toolbar
  ASSERT_EQ(modal.shownCount(), 1);  // closed at once: no result
  EXPECT_FALSE(win()->button(QStringLiteral("filter"))->isChecked());

  Run({{fGelesen, IST, "Nein"}}, false);
  ASSERT_EQ(Cells(filter(), 0), QStringList({"2", "12", "150", "99999"}));
  // Row 0 is the heading, so row 3 is the third of 2, 12, 150 and 99999. The list must have the
  // same entry selected once the filter is off.
  filter()->setRow(3);  // entry 150
  // Widths travel back too: this one is set on the filter grid and expected on the list.
  filter()->setColWidth(1, 2222);
  win()->button(QStringLiteral("filter"))->trigger();
  EXPECT_EQ(g_CurrentGrid, list());
  EXPECT_TRUE(list()->visible());
  EXPECT_FALSE(filter()->visible());
  EXPECT_EQ(g_SortColumn, column);
  EXPECT_EQ(g_SortDirection, direction);
  EXPECT_EQ(Column(0), order);
  EXPECT_EQ(CurrentNr(list()), QStringLiteral("150"));
  EXPECT_EQ(list()->colWidth(1), 2222);
  // The filter grid is emptied when it goes off, so row 1 no longer holds the number 2.
  EXPECT_EQ(filter()->textMatrix(1, 0), QString());
  EXPECT_EQ(Panel(kPanelStatus), QStringLiteral("Fertig und Bereit."));
  EXPECT_EQ(Panel(kPanelFilter), QStringLiteral("-"));
  EXPECT_FALSE(win()->button(QStringLiteral("filter"))->isChecked());
  EXPECT_TRUE(win()->mnu_import->isEnabled());
  EXPECT_EQ(win()->mnu_filter->text(), QStringLiteral("Filter ..."));
}

// The fill leaves the list in number order and sets g_MainListChanged; switching the filter off
// must then bring back the order by author that was chosen before the run.
TEST_F(FilterRoadTest, AFillRunsOrderComesBackWhenTheFilterGoesOff) {
  ClickCell(list(), 0, 1);  // by author
  const QStringList authors = Column(1);
  Run({{fGelesen, IST, "Ja"}}, false);
  modal.queue([](QDialog* dialog) {
    auto* d = static_cast<frm_insertfill*>(dialog);
    d->cmb_choose->setCurrentIndex(frm_insertfill::kGelesen);
    d->cmb_gel->setCurrentIndex(1);
    d->btn_ok->click();
    d->close();
  });
  win()->mnu_insert_Click();
  EXPECT_TRUE(g_MainListChanged);
  EXPECT_EQ(Column(0), QStringList({"1", "2", "5", "12", "100", "150", "99999"}));
  win()->mnu_filter_Click();
  EXPECT_EQ(Column(1), authors);
  // Entries 1, 5 and 100 were the ones with GL set, and the fill cleared them, so none is left.
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE GL<>0;")), 0);
}

}  // namespace
