/*
 * Drives the dialog that writes one value into a chosen column for the entries of a filter result,
 * then compares what landed in the collection database, the filter grid and the whole-list grid. A
 * test builds its filter result with ShowFilter, then hands its steps to WithDialog, which runs
 * them inside the modal loop: choose a field, set its value control, click btn_ok. The grids, the
 * database and the sort state are globals shared with the program, so ShowFilter has to come
 * before WithDialog and several tests reset rows between cases. Refused writes are produced with
 * SQLite triggers or a faulty disk, and the message boxes are read from a recorded list.
 */
#include "core/status.h"
#include "core/sysmenu.h"
#include "list/frm_insertfill.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "faultydisk.h"
#include "keyinput.h"
#include "mainwindow_fixture.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

namespace {

using Dialog = frm_insertfill;

// Status panel text expected whenever a run has ended, including runs with failed entries, an
// aborted run and one over an empty filter result. Tests that must prove no run took place put a
// different text there first.
const QString kReadyFiltered = QStringLiteral("Fertig und Bereit [Filter ist AKTIV].");

// The default list holds the entries 3, 7, 12 and 20. Tests filter some of them and use one left
// outside, often 20 or 12, to show that a run stays within the filter.
class FillDialogTest : public MainWindowTest {
 protected:
  void SetUp() override { StartWith(DefaultEntries()); }

  platform::FlexGrid* filter() const { return win()->fg_filter; }

  // The filter result as the filter dialog leaves it: the entries of these
  // numbers (a number missing from the list gets a row of its own), the
  // whole list's sort state saved, fg_filter current and shown.
  void ShowFilter(const std::vector<int>& numbers) {
    // Must be taken before a test sorts the filter grid, because both grids share g_SortColumn and
    // g_SortDirection. Switching the filter off is expected to bring this saved order back to the
    // whole list.
    g_SavedSortColumn = g_SortColumn;
    g_SavedSortDirection = g_SortDirection;
    // Cleared so that a test can tell afterwards whether a run reordered the whole list: it is
    // expected to be true after a run on a sorted list and to stay false when the grids were
    // already in number order.
    g_MainListChanged = false;
    g_CurrentGrid = filter();
    // One header row plus at least one data row: three numbers give 4 rows, and an empty list
    // gives 2, leaving a single blank data row as an empty filter result.
    filter()->setRows(int(std::max<size_t>(numbers.size(), 1)) + 1);
    SetupListGrid();
    for (size_t i = 0; i < numbers.size(); ++i) {
      const int r = int(i) + 1;
      filter()->setTextMatrix(r, 0, QString::number(numbers[i]));
      // Looks the entry up by number, not by position, so the list may be in any sort order. If no
      // list row matches, the filter row keeps its number and gets no other text.
      for (int m = 1; m < list()->rows(); ++m) {
        if (list()->textMatrix(m, 0) != QString::number(numbers[i])) continue;
        for (int c = 1; c < kListColumns; ++c) filter()->setTextMatrix(r, c, list()->textMatrix(m, c));
        // Copying the text does not bring the font and colour along. SetCheckMarkStyle takes no
        // cell, so the grid's cursor has to be on column 5 of this row first.
        if (filter()->textMatrix(r, 5) == kCheckGlyph) {
          filter()->setRow(r);
          filter()->setCol(5);
          SetCheckMarkStyle();
        }
      }
    }
    // The loop above may have left the cursor on the last checked row; tests start from the first
    // data row.
    filter()->setRow(1);
    ShowFilterGrid(true);
  }

  // Opens the dialog from the main window; work runs inside its modal loop.
  void WithDialog(const std::function<void(Dialog*)>& work) {
    // The count is compared after ShowDialog returns. Without that check a dialog that failed to
    // open would skip the queued work, and the expectations inside it would pass unnoticed.
    const int before = modal.shownCount();
    // Queued before ShowDialog because that call does not return until the dialog closes. The cast
    // is unchecked, so the next modal dialog to open must be the fill dialog.
    modal.queue([work](QDialog* d) { work(static_cast<Dialog*>(d)); });
    Dialog::ShowDialog(win());
    ASSERT_EQ(modal.shownCount(), before + 1);
  }

  // Takes one of the dialog's field constants, which are at the same time the positions in
  // cmb_choose.
  static void Choose(Dialog* d, int item) { d->cmb_choose->setCurrentIndex(item); }

  // Every data row of column c of a grid, top to bottom.
  static QStringList Cells(const platform::FlexGrid* grid, int c) {
    QStringList texts;
    for (int r = 1; r < grid->rows(); ++r) texts << grid->textMatrix(r, c);
    return texts;
  }
  // The cell of entry nr in column c of a grid; "<none>" without a row.
  static QString CellOf(const platform::FlexGrid* grid, int nr, int c) {
    for (int r = 1; r < grid->rows(); ++r)
      if (grid->textMatrix(r, 0) == QString::number(nr)) return grid->textMatrix(r, c);
    return QStringLiteral("<none>");
  }
  // First column of the first result row as text. A missing row and an SQL NULL get their own
  // markers, so neither can be mistaken for a stored empty string, which some fields do write.
  static QString Stored(const QString& sql) {
    auto rs = g_CollectionDb->openRecordset(sql);
    if (rs->eof()) return QStringLiteral("<none>");
    const QVariant v = rs->value(0);
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
  }
  // The cast lets number and text columns be compared alike: an edition reads as "3", a set read
  // flag as "-1". The column name goes into the SQL unquoted, so pass a plain identifier.
  static QString StoredList(const char* column, int nr) {
    return Stored(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM HEFTLIST WHERE Nr=%2;").arg(QLatin1String(column)).arg(nr));
  }
  // Status holds one row per entry and property number ENum. This reads just the first match, so
  // tests that care about duplicates also ask StatusRows.
  static QString StoredStatus(int nr, int e) {
    return Stored(QStringLiteral("SELECT StatusWert FROM Status WHERE Nr=%1 AND ENum=%2;").arg(nr).arg(e));
  }
  static int StatusRows(int nr, int e) {
    return QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status WHERE Nr=%1 AND ENum=%2;").arg(nr).arg(e));
  }
  // A run marks a changed entry with a date and time text under ENum 1. Exactly one such row must
  // exist, so a second stamp added beside an old one counts as a failure too.
  static bool Stamped(int nr) {
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d um \\d\\d:\\d\\d:\\d\\d$"));
    return StatusRows(nr, 1) == 1 && stamp.match(StoredStatus(nr, 1)).hasMatch();
  }
  QString StatusPanel() const { return win()->sbar_stat->text(kPanelStatus); }
  // The style of a grid's cell is that of the check glyph.
  static bool CheckStyled(platform::FlexGrid* grid, int nr) {
    for (int r = 1; r < grid->rows(); ++r) {
      if (grid->textMatrix(r, 0) != QString::number(nr)) continue;
      // The style can only be read at the cursor, so this moves the grid's row and column. Check
      // the cursor position before calling it, as the sort test does.
      grid->setRow(r);
      grid->setCol(5);
      return grid->text() == kCheckGlyph && grid->cellFontName() == QLatin1String("Wingdings") &&
             grid->cellFontSize() == 20 && grid->cellForeColor() == QColor(0, 128, 0);
    }
    return false;
  }
  // sendEvent delivers synchronously, so the handlers have finished when this returns, and the
  // event may live on the stack.
  static void SendKey(QWidget* target, QEvent::Type type, int key, const QString& text = QString()) {
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &event);
  }
  // Sends a press and a release per character, since the dialog reacts to both. Qt's letter key
  // codes are the upper-case ones, so 'c' goes out with the key code of 'C' but the text "c";
  // other characters use their own code.
  static void Type(QWidget* target, const QString& text) {
    for (const QChar c : text) {
      const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
      SendKey(target, QEvent::KeyPress, key, QString(c));
      SendKey(target, QEvent::KeyRelease, key, QString(c));
    }
  }
};

TEST_F(FillDialogTest, OpensOnEditionOne) {
  ShowFilter({3, 7});
  WithDialog([](Dialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Spalte füllen mit ..."));
    QStringList items;
    for (int i = 0; i < d->cmb_choose->count(); ++i) items << d->cmb_choose->itemText(i);
    // The order matters: the field constants used by the other tests are indexes into this list.
    EXPECT_EQ(items, QStringList({"Auflage", "Zyklus", "Gelesen", "Bemerkung", "TiBiZeichner", "IlluZeichner",
                                  "Exemplare", "Zustand", "Verkäufer", "Preis", "Wert", "Lagerort", "Verlag",
                                  "Seitenzahl", "Format", "Coverart", "Genre", "Sprache", "Übersetzer"}));
    EXPECT_EQ(d->cmb_choose->currentIndex(), 0);
    QStringList editions;
    for (int i = 0; i < d->cmb_aufl->count(); ++i) editions << d->cmb_aufl->itemText(i);
    EXPECT_EQ(editions, QStringList({"Keine", "-1-", "-2-", "-3-", "-4-", "-5-"}));
    // Index 1 is "-1-" because "Keine" stands at 0. An edition's index is therefore also its
    // number, which the column run test relies on when it picks index 3 and expects 3 to be
    // stored.
    EXPECT_EQ(d->cmb_aufl->currentIndex(), 1);
    EXPECT_EQ(d->cmb_gel->currentText(), QStringLiteral("Ja"));
    EXPECT_TRUE(d->cmb_aufl->isVisible());
    EXPECT_FALSE(d->cmb_gel->isVisible());
    EXPECT_FALSE(d->txt_1->isVisible());
    EXPECT_FALSE(d->cmb_univf->isVisible());
    EXPECT_TRUE(d->CanClose);
    EXPECT_FALSE(d->SkipEnterUp);
    EXPECT_FALSE(HasSizeMenuItem(d));
  });
}

TEST_F(FillDialogTest, FieldChoiceSetsValueControlLimitAndKeys) {
  ShowFilter({3});
  // typed goes in key by key and must leave kept; pasted goes in through the clipboard and must
  // leave pastedKept. In the first row a, b, '-' and '.' are dropped by the character filter,
  // while the final x is dropped because cDiLm7v9 already fills the limit of 8; the pasted x is
  // kept as there is room.
  struct Case {
    int item;
    int limit;
    const char* typed;
    const char* kept;
    const char* pasted;
    const char* pastedKept;
  } texts[] = {
      {Dialog::kZyklus, 8, "ab-c.DiLm7v9x", "cDiLm7v9", "x1-Yv9", "x1v9"},
      {Dialog::kBemerkung, 64, "O'Neil & Co. 7", "O'Neil & Co. 7", "Zeile 1\r\nZeile 2", "Zeile 1Zeile 2"},
      {Dialog::kExemplare, 5, "1a2.3-456", "12345", "7x8.9", "789"},
      {Dialog::kPreis, 7, "12,50.7a99", "12,50.7", "1.5 €", "1.5"},
      {Dialog::kWert, 7, "x0.5", "0.5", "3,-", "3,"},
      {Dialog::kSeitenzahl, 5, "s.120", "120", "99 Seiten", "99"},
  };
  WithDialog([&](Dialog* d) {
    for (const Case& c : texts) {
      SCOPED_TRACE(d->cmb_choose->itemText(c.item).toStdString());
      // Leftover text that the field choice has to clear, or a value meant for one column could
      // end up in the next.
      d->txt_1->setText(QStringLiteral("alt"));
      Choose(d, c.item);
      EXPECT_TRUE(d->txt_1->isVisible());
      EXPECT_FALSE(d->cmb_aufl->isVisible() || d->cmb_gel->isVisible() || d->cmb_univf->isVisible());
      EXPECT_EQ(d->txt_1->text(), QString());
      EXPECT_EQ(d->txt_1->maxLength(), c.limit);
      Type(d->txt_1, QString::fromUtf8(c.typed));
      EXPECT_EQ(d->txt_1->text(), QString::fromUtf8(c.kept));
      // Backspace is no permitted character of these fields, yet the key filter has to let it
      // through.
      SendKey(d->txt_1, QEvent::KeyPress, Qt::Key_Backspace);
      EXPECT_EQ(d->txt_1->text(), QString::fromUtf8(c.kept).chopped(1));
      d->txt_1->clear();
      // Pasting does not pass through the key presses of single characters, so the permitted
      // characters need a check of their own here. For the remark the line break vanishes and both
      // lines are joined.
      QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
      d->txt_1->paste();
      EXPECT_EQ(d->txt_1->text(), QString::fromUtf8(c.pastedKept));
    }
    // The last case left the page count field chosen, so its limit of 5 applies. Text set from
    // code is cut to the length but not filtered by character, which is why the letters stay.
    d->txt_1->setText(QString(80, QLatin1Char('B')));
    EXPECT_EQ(d->txt_1->text().size(), 5);

    // The combos show alone and keep their choice from one field to the next.
    d->cmb_aufl->setCurrentIndex(3);
    // Set while the text box is the visible control, to show that hidden combos keep their
    // selection.
    d->cmb_gel->setCurrentIndex(1);
    Choose(d, Dialog::kAuflage);
    EXPECT_TRUE(d->cmb_aufl->isVisible());
    EXPECT_FALSE(d->txt_1->isVisible() || d->cmb_gel->isVisible() || d->cmb_univf->isVisible());
    EXPECT_EQ(d->cmb_aufl->currentIndex(), 3);
    Choose(d, Dialog::kGelesen);
    EXPECT_TRUE(d->cmb_gel->isVisible());
    EXPECT_FALSE(d->txt_1->isVisible() || d->cmb_aufl->isVisible() || d->cmb_univf->isVisible());
    EXPECT_EQ(d->cmb_gel->currentText(), QStringLiteral("Nein"));
    // Three fields taken from the group that shares the one editable suggestion box.
    for (int item : {Dialog::kTiBiZeichner, Dialog::kZustand, Dialog::kUebersetzer}) {
      Choose(d, item);
      EXPECT_TRUE(d->cmb_univf->isVisible()) << item;
      EXPECT_FALSE(d->txt_1->isVisible() || d->cmb_aufl->isVisible() || d->cmb_gel->isVisible()) << item;
    }
  });
}

TEST_F(FillDialogTest, SuggestionsAreTheStoredValuesTrimmedWithoutEmpties) {
  // ENum 9 is the publisher. The double value collapses into one, trailing blanks go, the empty
  // string and NULL give no item, and the row under ENum 4 belongs to another field. Three
  // suggestions remain.
  for (const char* row : {"(3, 9, 'Moewig')", "(7, 9, 'Moewig')", "(12, 9, 'Pabel  ')", "(20, 9, '')", "(5, 9, NULL)",
                          "(6, 9, 'Zauberkreis')", "(3, 4, 'Anderer')"})
    RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES %1;").arg(QLatin1String(row)));
  RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner) VALUES (3, ' Johnny Bruck', 'Illu');"));
  // Leaves TiBiZeichner NULL for this entry, so that column has one suggestion, while the same
  // IlluZeichner in two rows must also give just one.
  RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, IlluZeichner) VALUES (7, 'Illu');"));
  // Only entry 3 is filtered, yet the publishers stored for 6 and 12 are expected too: the
  // suggestions come from the whole table, not from the filter result.
  ShowFilter({3});
  WithDialog([](Dialog* d) {
    auto items = [d] {
      QStringList texts;
      for (int i = 0; i < d->cmb_univf->count(); ++i) texts << d->cmb_univf->itemText(i);
      return texts;
    };
    Choose(d, Dialog::kVerlag);
    EXPECT_EQ(items(), QStringList({"Moewig", "Pabel", "Zauberkreis"}));
    // The first suggestion is placed in the edit field as well, so a fill value is present before
    // anything is typed.
    EXPECT_EQ(d->cmb_univf->currentText(), QStringLiteral("Moewig"));
    Choose(d, Dialog::kTiBiZeichner);
    EXPECT_EQ(items(), QStringList({"Johnny Bruck"}));
    Choose(d, Dialog::kIlluZeichner);
    EXPECT_EQ(items(), QStringList({"Illu"}));
    // Nothing stored: list and text stay empty, also after a typed text.
    d->cmb_univf->setEditText(QStringLiteral("getippt"));
    // A field without stored values must not inherit the text typed for the previous one.
    Choose(d, Dialog::kGenre);
    EXPECT_EQ(items(), QStringList());
    EXPECT_EQ(d->cmb_univf->currentText(), QString());
  });
}

// Press and release are sent apart because they have different jobs: the press must neither start
// a run nor move the focus, and the release passes the focus to the fill button.
TEST_F(FillDialogTest, EnterReleasedInAValueControlMovesToFill) {
  ShowFilter({3});
  WithDialog([this](Dialog* d) {
    const QString before = StatusPanel();
    struct Case {
      int item;
      QWidget* control;
    } cases[] = {{Dialog::kAuflage, d->cmb_aufl},
                 {Dialog::kGelesen, d->cmb_gel},
                 {Dialog::kBemerkung, d->txt_1},
                 {Dialog::kZustand, d->cmb_univf}};
    for (const Case& c : cases) {
      Choose(d, c.item);
      c.control->setFocus();
      SendKey(c.control, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
      EXPECT_EQ(StatusPanel(), before) << c.item;  // the press alone starts nothing
      EXPECT_EQ(d->focusWidget(), c.control) << c.item;
      SendKey(c.control, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
      EXPECT_EQ(d->focusWidget(), d->btn_ok) << c.item;
    }
    // Other keys released leave the focus where it is.
    Choose(d, Dialog::kBemerkung);
    d->txt_1->setFocus();
    Type(d->txt_1, QStringLiteral("a"));
    EXPECT_EQ(d->focusWidget(), d->txt_1);
  });
}

TEST_F(FillDialogTest, ListColumnRunsWriteDatabaseAndBothGrids) {
  ShowFilter({3, 7, 12});
  // stored is the database text, shown the grid text. They differ for zero values: no edition and
  // "Nein" are stored as 0 but shown as an empty cell. A number typed as cycle becomes a Roman
  // numeral, 999 giving CM + XC + IX = CMXCIX, and the text box then shows it too; an empty box
  // stores "- - -" but stays empty.
  struct Case {
    int item;
    int choice;        // edition or read item; -1: none
    const char* text;  // txt_1; nullptr: none
    const char* column;
    int gridCol;
    const char* stored;
    const char* shown;
    const char* textAfter;  // nullptr: as typed
  } cases[] = {
      {Dialog::kAuflage, 0, nullptr, "Auflage", 3, "0", "", nullptr},
      {Dialog::kAuflage, 3, nullptr, "Auflage", 3, "3", "3", nullptr},
      {Dialog::kZyklus, -1, "", "Zyklus", 4, "- - -", "- - -", nullptr},
      {Dialog::kZyklus, -1, "12", "Zyklus", 4, "XII", "XII", "XII"},
      {Dialog::kZyklus, -1, "xii", "Zyklus", 4, "XII", "XII", "XII"},
      {Dialog::kZyklus, -1, "IIII", "Zyklus", 4, "IIII", "IIII", nullptr},
      {Dialog::kZyklus, -1, "- - -", "Zyklus", 4, "- - -", "- - -", nullptr},
      {Dialog::kZyklus, -1, "999", "Zyklus", 4, "CMXCIX", "CMXCIX", "CMXCIX"},
      {Dialog::kGelesen, 1, nullptr, "GL", 5, "0", "", nullptr},
      {Dialog::kBemerkung, -1, "Kirk's Logbuch", "Bemerkung", 6, "Kirk's Logbuch", "Kirk's Logbuch", nullptr},
  };
  WithDialog([&](Dialog* d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.column) + " " + (c.text ? c.text : std::to_string(c.choice)));
      // Removes the stamps of the previous case; otherwise they would satisfy Stamped even if this
      // run wrote none.
      RunSql(QStringLiteral("DELETE FROM Status WHERE ENum=1;"));
      // Entry 20 is in the list but not in the filter, so its value and its missing stamp show
      // that the run touched nothing outside.
      const QString outside = StoredList(c.column, 20);
      Choose(d, c.item);
      if (c.item == Dialog::kAuflage) d->cmb_aufl->setCurrentIndex(c.choice);
      if (c.item == Dialog::kGelesen) d->cmb_gel->setCurrentIndex(c.choice);
      if (c.text) d->txt_1->setText(QString::fromUtf8(c.text));
      d->btn_ok->click();
      for (int nr : {3, 7, 12}) {
        EXPECT_EQ(StoredList(c.column, nr), QString::fromUtf8(c.stored)) << nr;
        EXPECT_EQ(CellOf(filter(), nr, c.gridCol), QString::fromUtf8(c.shown)) << nr;
        EXPECT_EQ(CellOf(list(), nr, c.gridCol), QString::fromUtf8(c.shown)) << nr;
        EXPECT_TRUE(Stamped(nr)) << nr;
      }
      EXPECT_EQ(StoredList(c.column, 20), outside);
      EXPECT_FALSE(Stamped(20));
      if (c.text) {
        EXPECT_EQ(d->txt_1->text(), QString::fromUtf8(c.textAfter ? c.textAfter : c.text));
      }
      EXPECT_EQ(StatusPanel(), kReadyFiltered);
      EXPECT_TRUE(d->isVisible());
      EXPECT_TRUE(d->CanClose);
      EXPECT_EQ(d->cmb_choose->currentIndex(), c.item);
    }
  });
  // Both grids were in number order: neither was sorted.
  EXPECT_EQ(Cells(filter(), 0), QStringList({"3", "7", "12"}));
  EXPECT_FALSE(g_MainListChanged);
  // The full bar stays for its pause while the dialog already answers.
  EXPECT_TRUE(win()->pbar_load->isVisible());
  WaitForProgressEnd();
  EXPECT_FALSE(win()->pbar_load->isVisible());
  // Checks that the grid is usable again after the runs: with redraw left off it would stop
  // showing changes.
  EXPECT_EQ(filter()->highLight(), platform::FlexGrid::kHighlightAlways);
  EXPECT_TRUE(filter()->redraw());
  EXPECT_TRUE(env.boxes.shown().empty());
}

// 1000 and 0 are refused although 999 is accepted. 388 would be CCCLXXXVIII, eleven letters where
// the cycle field takes eight. A refusal replaces the text with "- - -", which is itself a valid
// value, so pressing the button again writes it.
TEST_F(FillDialogTest, RefusedCycleTouchesNothingAndASecondPressFillsNoCycle) {
  ShowFilter({3, 7});
  WaitForProgressEnd();  // the start's bar
  for (const char* typed : {"1000", "0", "388"}) {
    SCOPED_TRACE(typed);
    // The second press of the previous pass left "- - -" everywhere. Putting II back in the table
    // and in the filter grid gives the refusal something it could visibly damage.
    RunSql(QStringLiteral("UPDATE HEFTLIST SET Zyklus='II' WHERE Nr=3;"));
    filter()->setTextMatrix(1, 4, QStringLiteral("II"));
    // A marker text: any run, even one that changes nothing, would replace it with the ready text.
    SetStatus(kPanelStatus, QStringLiteral("vorher"));
    RunSql(QStringLiteral("DELETE FROM Status WHERE ENum=1;"));
    WithDialog([&](Dialog* d) {
      Choose(d, Dialog::kZyklus);
      d->txt_1->setText(QLatin1String(typed));
      d->btn_ok->click();
      EXPECT_EQ(d->txt_1->text(), QStringLiteral("- - -"));
      // The refusal moves the focus back to the text box while Enter may still be held down.
      // Without this flag its release would count as a normal one there and send the focus to the
      // fill button again. The flag covers one release and is then cleared.
      EXPECT_TRUE(d->SkipEnterUp);
      EXPECT_EQ(d->focusWidget(), d->txt_1);
      EXPECT_EQ(StatusPanel(), QStringLiteral("vorher"));
      EXPECT_FALSE(win()->pbar_load->isVisible());
      EXPECT_EQ(StoredList("Zyklus", 3), QStringLiteral("II"));
      EXPECT_EQ(CellOf(filter(), 3, 4), QStringLiteral("II"));
      EXPECT_FALSE(Stamped(3));
      // The Enter that is released after the refusal stays in the text box.
      SendKey(d->txt_1, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
      EXPECT_EQ(d->focusWidget(), d->txt_1);
      EXPECT_FALSE(d->SkipEnterUp);

      d->btn_ok->click();
      for (int nr : {3, 7}) {
        EXPECT_EQ(StoredList("Zyklus", nr), QStringLiteral("- - -"));
        EXPECT_EQ(CellOf(filter(), nr, 4), QStringLiteral("- - -"));
        EXPECT_EQ(CellOf(list(), nr, 4), QStringLiteral("- - -"));
      }
      EXPECT_EQ(StatusPanel(), kReadyFiltered);
      // The bar stays visible for a pause after a run. The next pass expects it hidden after a
      // refusal, so it has to be gone before then.
      WaitForProgressEnd();
    });
  }
}

TEST_F(FillDialogTest, ReadFlagAndSortOrdersAroundARun) {
  // The whole list sorted by author (descending) when the filter came on;
  // the filter result sorted by title descending.
  SortGridByColumn(1);
  // Remembered for the end of the test, where switching the filter off has to restore this order.
  const QStringList authors = Column(1);
  ShowFilter({3, 7, 12, 20});
  // Changes the shared sort globals to column 2 while the saved ones still describe the author
  // order of the whole list.
  SortGridByColumn(2);
  const QStringList byTitle = Cells(filter(), 0);
  // Asserted because the rest depends on the filter being sorted against number order; otherwise
  // the run would have nothing to restore.
  ASSERT_EQ(byTitle, QStringList({"7", "20", "3", "12"}));
  // In title order row 3 is entry 3. The cursor has to be on this row again after the run has
  // reordered the grid and sorted it back.
  filter()->setRow(3);

  WithDialog([&](Dialog* d) {
    Choose(d, Dialog::kGelesen);
    d->btn_ok->click();
    EXPECT_TRUE(d->FilterResorted);
    EXPECT_EQ(Cells(filter(), 0), byTitle);
    EXPECT_EQ(filter()->row(), 3);
    EXPECT_EQ(g_SortColumn, 2);
    EXPECT_TRUE(g_SortDirection);
    // The whole list stays in number order after the run instead of returning to the author order.
    // g_MainListChanged records this, and the order is put right when the filter is switched off.
    EXPECT_EQ(Column(0), QStringList({"3", "7", "12", "20"}));
    EXPECT_TRUE(g_MainListChanged);
    EXPECT_EQ(g_CurrentGrid, filter());
    for (int nr : {3, 7, 12, 20}) {
      EXPECT_EQ(StoredList("GL", nr), QStringLiteral("-1")) << nr;
      EXPECT_TRUE(CheckStyled(filter(), nr)) << nr;
      EXPECT_TRUE(CheckStyled(list(), nr)) << nr;
    }
  });

  // A later run leaves the whole list as it is (here: against number order).
  g_CurrentGrid = list();
  // ResortGrid takes no grid or column, so the whole list is made current for the call and the
  // filter grid put back afterwards. The direction stays true, descending, which also suits the
  // filter's title order. g_MainListChanged is still true from the first run.
  g_SortColumn = 0;
  g_SortDirection = true;
  ResortGrid();
  g_CurrentGrid = filter();
  g_SortColumn = 2;
  WithDialog([](Dialog* d) {
    Choose(d, Dialog::kGelesen);
    d->cmb_gel->setCurrentIndex(1);
    d->btn_ok->click();
  });
  EXPECT_EQ(Column(0), QStringList({"20", "12", "7", "3"}));
  for (int nr : {3, 7, 12, 20}) {
    EXPECT_EQ(StoredList("GL", nr), QStringLiteral("0")) << nr;
    EXPECT_EQ(CellOf(filter(), nr, 5), QString()) << nr;
  }

  // Switching the filter off sorts the whole list by author again.
  win()->button(QStringLiteral("filter"))->setChecked(true);
  // The button is set first and the menu handler then called directly, which here must end with
  // the whole list as the current grid.
  win()->mnu_filter_Click();
  EXPECT_EQ(g_CurrentGrid, list());
  // Compared without case, so names that differ only in upper and lower case may stand in either
  // order.
  EXPECT_EQ(Column(1).join(QLatin1Char('|')).toLower(), authors.join(QLatin1Char('|')).toLower());
}

TEST_F(FillDialogTest, ArtistsInsertOrUpdateTheirRow) {
  // Entry 7 already has an artist row and entry 3 has none, so one run has to go through both the
  // update and the insert.
  RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner) VALUES (7, 'Alt', 'Illu7');"));
  ShowFilter({3, 7});
  // Artists have no column in the grid, so the remark column must read the same afterwards.
  const QStringList remarks = Cells(filter(), 6);
  WithDialog([](Dialog* d) {
    Choose(d, Dialog::kTiBiZeichner);
    EXPECT_EQ(d->cmb_univf->currentText(), QStringLiteral("Alt"));
    d->cmb_univf->setEditText(QStringLiteral("  O'Brien "));
    d->btn_ok->click();
  });
  // Joining with NULL gives NULL in SQL, so the columns that may be unset are wrapped to keep the
  // whole text readable. That lets one comparison show that the illustrator of entry 7 survived
  // and that nothing was made up for entry 3.
  const auto artists = [](int nr) {
    return Stored(QStringLiteral("SELECT TiBiZeichner || '|' || IFNULL(IlluZeichner, '<null>') || '|' || "
                                 "IFNULL(RZ, '<null>') FROM Gestaltung WHERE Nr=%1;")
                      .arg(nr));
  };
  EXPECT_EQ(artists(3), QStringLiteral("O'Brien|<null>|<null>"));
  EXPECT_EQ(artists(7), QStringLiteral("O'Brien|Illu7|<null>"));
  // Two rows in total: the update of entry 7 did not add a second one.
  EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM Gestaltung;")), QStringLiteral("2"));
  EXPECT_TRUE(Stamped(3) && Stamped(7));
  EXPECT_FALSE(Stamped(12));
  EXPECT_EQ(Cells(filter(), 6), remarks);
  // The duplicate number of entry 7 was expected: no question, no box.
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(FillDialogTest, StatusPropertiesLeaveOneRowPerEntry) {
  // Number fields are shortened and then padded with zeros to seven characters: "12.50" becomes
  // 12.5 and is stored as 00012.5, "0012.0" becomes 12 and is stored as 0000012. The text box
  // shows the short form. Empty input is stored as an empty value, not as a missing row.
  struct Case {
    int item;
    int e;
    const char* input;
    const char* stored;
    const char* textAfter;  // txt_1 after the run; nullptr for a suggestion field
  } cases[] = {
      {Dialog::kPreis, 5, "12.50", "00012.5", "12.5"},
      {Dialog::kPreis, 5, "3,50", "00003.5", "3.5"},  // the decimal comma is the point
      {Dialog::kWert, 6, "0012.0", "0000012", "12"},
      {Dialog::kWert, 6, ".5", "00000.5", "0.5"},
      {Dialog::kExemplare, 2, "3", "0000003", "3"},
      {Dialog::kSeitenzahl, 10, "", "", ""},
      {Dialog::kZustand, 3, "  Kirk's Liebling ", "Kirk's Liebling", nullptr},
      {Dialog::kVerkaeufer, 4, "", "", nullptr},
  };
  ShowFilter({3, 7});
  // None of these properties has a grid column, so this snapshot of remarks and read marks has to
  // be unchanged after all the cases.
  const QStringList shown = Cells(filter(), 6) + Cells(filter(), 5) + Column(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    RunSql(QStringLiteral("DELETE FROM Status;"));
    // Entry 7 starts with an old value that must be replaced, entry 3 with none, and entry 12 lies
    // outside the filter. Both filtered entries must end with exactly one row.
    RunSql(QStringLiteral("INSERT INTO Status VALUES (7, %1, 'alt');").arg(c.e));
    RunSql(QStringLiteral("INSERT INTO Status VALUES (12, %1, 'bleibt');").arg(c.e));
    WithDialog([&](Dialog* d) {
      Choose(d, c.item);
      if (c.textAfter)
        d->txt_1->setText(QLatin1String(c.input));
      else
        d->cmb_univf->setEditText(QString::fromUtf8(c.input));
      d->btn_ok->click();
      if (c.textAfter) {
        EXPECT_EQ(d->txt_1->text(), QLatin1String(c.textAfter));
      }
    });
    for (int nr : {3, 7}) {
      EXPECT_EQ(StatusRows(nr, c.e), 1) << nr;
      EXPECT_EQ(StoredStatus(nr, c.e), QString::fromUtf8(c.stored)) << nr;
      EXPECT_TRUE(Stamped(nr)) << nr;
    }
    EXPECT_EQ(StoredStatus(12, c.e), QStringLiteral("bleibt"));
    EXPECT_FALSE(Stamped(12));
  }
  EXPECT_EQ(Cells(filter(), 6) + Cells(filter(), 5) + Column(6), shown);
  EXPECT_EQ(StatusPanel(), kReadyFiltered);
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(FillDialogTest, FailedStatementsLeaveTheEntryAndAreReported) {
  ShowFilter({3, 7, 12});
  // An existing condition value for entry 7. If its row were removed and the new one then refused,
  // the value would be lost, which the end of the test checks.
  RunSql(QStringLiteral("INSERT INTO Status VALUES (7, 3, 'gut');"));
  // RAISE(ABORT) makes the single statement fail and undoes its changes, so the entries 3 and 12
  // can still be updated in the same run.
  g_CollectionDb->execute(QStringLiteral(
      "CREATE TRIGGER t BEFORE UPDATE ON HEFTLIST WHEN OLD.Nr=7 BEGIN SELECT RAISE(ABORT,'x'); END;"));
  // Limited to ENum 3, so that the remark run can still write its stamps under ENum 1.
  g_CollectionDb->execute(QStringLiteral(
      "CREATE TRIGGER u BEFORE INSERT ON Status WHEN NEW.Nr IN (3, 7) AND NEW.ENum=3 BEGIN SELECT RAISE(ABORT,'x'); END;"));
  WithDialog([this](Dialog* d) {
    Choose(d, Dialog::kBemerkung);
    d->txt_1->setText(QStringLiteral("Neu"));
    d->btn_ok->click();
    EXPECT_EQ(StatusPanel(), kReadyFiltered);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    // One failure uses the singular wording without a count; two or more use the plural with the
    // count and the numbers joined by commas.
    EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Folgender Eintrag konnte nicht geändert werden:\r7"));
    EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Dezenter Hinweis"));
    EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kOkOnly | platform::mb::kInformation);

    // The old status value stays when the new one cannot be written.
    env.boxes.clear();
    Choose(d, Dialog::kZustand);
    d->cmb_univf->setEditText(QStringLiteral("neu"));
    d->btn_ok->click();
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Folgende 2 Einträge konnten nicht geändert werden:\r3, 7"));
  });
  // The grids have to follow the database: a refused update must leave the old remark in both of
  // them, or the screen would show a value that was not stored.
  EXPECT_EQ(StoredList("Bemerkung", 7), QStringLiteral("O'Neil"));
  EXPECT_EQ(CellOf(filter(), 7, 6), QStringLiteral("O'Neil"));
  EXPECT_EQ(CellOf(list(), 7, 6), QStringLiteral("O'Neil"));
  for (int nr : {3, 12}) {
    EXPECT_EQ(StoredList("Bemerkung", nr), QStringLiteral("Neu"));
    EXPECT_EQ(CellOf(filter(), nr, 6), QStringLiteral("Neu"));
    EXPECT_EQ(CellOf(list(), nr, 6), QStringLiteral("Neu"));
  }
  EXPECT_EQ(StoredStatus(7, 3), QStringLiteral("gut"));
  // Entry 3 had no condition row before, so a refused insert must leave none, not an empty one.
  EXPECT_EQ(StatusRows(3, 3), 0);
  EXPECT_EQ(StoredStatus(12, 3), QStringLiteral("neu"));
}

// A refused statement is logged with its text as the run built it, the
// value in it as a literal, for every kind of field.
TEST_F(FillDialogTest, RefusedStatementsAreLoggedWithTheirText) {
  ShowFilter({3, 7});
  // One trigger for each table a fill run writes to, all aimed at entry 7. ENum 1 is let through
  // in Status so that the stamp is not what gets refused.
  for (const char* trigger :
       {"CREATE TRIGGER t BEFORE UPDATE ON HEFTLIST WHEN OLD.Nr=7 BEGIN SELECT RAISE(ABORT,'x'); END;",
        "CREATE TRIGGER u BEFORE INSERT ON Status WHEN NEW.Nr=7 AND NEW.ENum<>1 BEGIN SELECT RAISE(ABORT,'x'); END;",
        "CREATE TRIGGER v BEFORE INSERT ON Gestaltung WHEN NEW.Nr=7 BEGIN SELECT RAISE(ABORT,'x'); END;"})
    g_CollectionDb->execute(QString::fromUtf8(trigger));
  struct Case {
    int item;
    const char* value;  // typed into the text box or the suggestion box
    int choice;         // the edition or read item chosen, -1 for none
    const char* logged;
  };
  // The logged text must be complete SQL: apostrophes are doubled inside the literal, so " gut's "
  // is first trimmed and then appears as 'gut''s'. Numbers such as the edition stand without
  // quotes.
  const Case cases[] = {
      {Dialog::kAuflage, "", 3, "UPDATE HEFTLIST SET Auflage=3 WHERE Nr=7;"},
      {Dialog::kGelesen, "", 0, "UPDATE HEFTLIST SET GL=-1 WHERE Nr=7;"},
      {Dialog::kZyklus, "xii", -1, "UPDATE HEFTLIST SET Zyklus='XII' WHERE Nr=7;"},
      {Dialog::kBemerkung, "O'Brien", -1, "UPDATE HEFTLIST SET Bemerkung='O''Brien' WHERE Nr=7;"},
      {Dialog::kZustand, " gut's ", -1, "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (7, 3, 'gut''s');"},
      {Dialog::kPreis, "12.50", -1, "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (7, 5, '00012.5');"},
      {Dialog::kTiBiZeichner, "d'Arc", -1, "INSERT INTO Gestaltung (Nr, TiBiZeichner) VALUES (7, 'd''Arc');"},
  };
  WithDialog([&](Dialog* d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.logged);
      env.boxes.clear();
      Choose(d, c.item);
      if (c.item == Dialog::kAuflage) d->cmb_aufl->setCurrentIndex(c.choice);
      if (c.item == Dialog::kGelesen) d->cmb_gel->setCurrentIndex(c.choice);
      // Both boxes get the value, whichever one the field uses; the other is not the visible
      // control and must not matter.
      d->txt_1->setText(QString::fromUtf8(c.value));
      d->cmb_univf->setEditText(QString::fromUtf8(c.value));
      // Counted right before the click, so that mid() returns just the lines this run added.
      const int before = int(env.logLines().size());
      d->btn_ok->click();
      const QStringList log = env.logLines().mid(before);
      // Asserted because the next lines index the first two entries: the statement, then its
      // error.
      ASSERT_GE(log.size(), 2);
      EXPECT_EQ(log[0], QString::fromUtf8(c.logged));
      EXPECT_TRUE(log[1].startsWith(QStringLiteral("[Fehler "))) << log[1].toStdString();
      ASSERT_EQ(env.boxes.shown().size(), 1u);
      EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Folgender Eintrag konnte nicht geändert werden:\r7"));
    }
  });
}

// The report of the entries not changed is read with the bar at rest.
TEST_F(FillDialogTest, FailureReportShowsWithTheProgressBarAtRest) {
  ShowFilter({3, 7, 12});
  g_CollectionDb->execute(QStringLiteral(
      "CREATE TRIGGER t BEFORE UPDATE ON HEFTLIST WHEN OLD.Nr=7 BEGIN SELECT RAISE(ABORT,'x'); END;"));
  // Lets the bar from the start finish first, so that what is seen later comes from the run.
  WaitForProgressEnd();
  bool atRest = false;
  // The callback runs while the report box is open, the one moment in question. The result is kept
  // in a variable and checked after the dialog has closed.
  env.boxes.queue(platform::mb::kOk, [&] { atRest = ProgressBarAtRestOnScreen(); });
  WithDialog([](Dialog* d) {
    Choose(d, Dialog::kBemerkung);
    d->txt_1->setText(QStringLiteral("Neu"));
    d->btn_ok->click();
    d->close();
  });
  EXPECT_TRUE(atRest);
  EXPECT_TRUE(ProgressBarAtRestOnScreen());
}

// A fill run on a full disk changes no entry, in the file or in the grids;
// every entry is reported as not changed and the dialog stays usable.
class FillOnAFullDiskTest : public FillDialogTest {
 protected:
  // As a member it is constructed before SetUp runs, so the disk is in place before the program is
  // started with its entries.
  FaultyDisk disk;
};

TEST_F(FillOnAFullDiskTest, NothingChangesAndEveryEntryIsReported) {
  // Gives the condition run an old value to replace at entry 7, while the artist run finds no rows
  // at all.
  RunSql(QStringLiteral("INSERT INTO Status VALUES (7, 3, 'gut');"));
  ShowFilter({3, 7, 12});
  const QStringList stored = CollectionContents();
  const QStringList shown = Cells(filter(), 6) + Column(6);
  WithDialog([&](Dialog* d) {
    // One field for each table a run can write: HEFTLIST, Status and Gestaltung.
    for (int item : {Dialog::kBemerkung, Dialog::kZustand, Dialog::kTiBiZeichner}) {
      SCOPED_TRACE(item);
      env.boxes.clear();
      Choose(d, item);
      if (item == Dialog::kBemerkung)
        d->txt_1->setText(QStringLiteral("Neu"));
      else
        d->cmb_univf->setEditText(QStringLiteral("neu"));
      // The fault covers the click alone. It is healed before the first assertion, because a
      // failing ASSERT leaves the lambda at once and would otherwise keep the disk broken for the
      // rest of the test.
      disk.fail(FaultyDisk::Fault::Full);
      d->btn_ok->click();
      disk.heal();
      ASSERT_EQ(env.boxes.shown().size(), 1u);
      EXPECT_EQ(env.boxes.shown()[0].text,
                QStringLiteral("Folgende 3 Einträge konnten nicht geändert werden:\r3, 7, 12"));
      EXPECT_EQ(CollectionContents(), stored);
      EXPECT_EQ(Cells(filter(), 6) + Column(6), shown);
      EXPECT_TRUE(d->CanClose);
    }
  });
}

TEST_F(FillDialogTest, NumbersMissingFromTheListOrTheGridAreSkipped) {
  // 5 is in no list row; the blank row holds no number.
  ShowFilter({3, 5, 12});
  // Grows the grid from 4 rows to 5, adding a last row with an empty number cell.
  filter()->setRows(5);
  WithDialog([](Dialog* d) {
    Choose(d, Dialog::kBemerkung);
    d->txt_1->setText(QStringLiteral("X"));
    d->btn_ok->click();
  });
  // The row of entry 5 takes the value in the filter grid although the list has no such entry, and
  // this raises no error. The row without a number stays empty.
  EXPECT_EQ(Cells(filter(), 6), QStringList({"X", "X", "X", ""}));
  EXPECT_EQ(Column(6), QStringList({"X", "O'Neil", "X", ""}));
  EXPECT_EQ(StoredList("Bemerkung", 3), QStringLiteral("X"));
  EXPECT_EQ(StoredList("Bemerkung", 12), QStringLiteral("X"));
  EXPECT_EQ(StoredList("Bemerkung", 7), QStringLiteral("O'Neil"));
  EXPECT_TRUE(Stamped(3) && Stamped(12));
  EXPECT_FALSE(Stamped(7));
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(FillDialogTest, EscDuringARunEndsItAfterOneMoreRow) {
  ShowFilter({3, 7, 12, 20});
  WithDialog([this](Dialog* d) {
    Choose(d, Dialog::kBemerkung);
    d->txt_1->setText(QStringLiteral("Esc"));
    // Arrives while the events after the first row are processed.
    QCoreApplication::postEvent(d->txt_1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // Blocks until the run ends. Rows are filled from the bottom up: entry 20 is written, the
    // posted Esc sets AbortFill while events are processed, entry 12 is still written and the loop
    // stops. The posted event is on the heap because Qt's queue takes ownership of it.
    d->btn_ok->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->AbortFill);
    // An aborted run must still restore the idle state, or the next Esc could not close the
    // dialog.
    EXPECT_TRUE(d->CanClose);
    EXPECT_EQ(StatusPanel(), kReadyFiltered);
    EXPECT_EQ(filter()->highLight(), platform::FlexGrid::kHighlightAlways);
    EXPECT_TRUE(filter()->redraw());
    // Idle, Esc closes.
    SendKey(d->txt_1, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(Cells(filter(), 6), QStringList({"", "O'Neil", "Esc", "Esc"}));
  EXPECT_EQ(Column(6), QStringList({"", "O'Neil", "Esc", "Esc"}));
  EXPECT_EQ(StoredList("Bemerkung", 7), QStringLiteral("O'Neil"));
  EXPECT_EQ(StoredList("Bemerkung", 12), QStringLiteral("Esc"));
  // Stamps match the written values exactly: the run stops between rows, not halfway through one.
  EXPECT_TRUE(Stamped(12) && Stamped(20));
  EXPECT_FALSE(Stamped(3) || Stamped(7));
}

TEST_F(FillDialogTest, FillAndCloseAreRefusedWhileARunGoes) {
  ShowFilter({3, 7, 12, 20});
  WithDialog([](Dialog* d) {
    Choose(d, Dialog::kBemerkung);
    d->txt_1->setText(QStringLiteral("Erster"));
    // A timer of 0 ms fires as soon as the run lets events through. It changes the text, presses
    // fill again and tries to leave in three ways. All of it must be ignored, and the run must go
    // on with the value it started with, "Erster".
    QTimer::singleShot(0, d, [d] {
      d->txt_1->setText(QStringLiteral("Zweiter"));
      d->btn_ok->click();
      d->btn_nok->click();
      d->close();
      d->reject();
    });
    d->btn_ok->click();
    EXPECT_TRUE(d->isVisible());
    // The same button that was refused during the run closes the dialog once it is idle.
    d->btn_nok->click();
    EXPECT_FALSE(d->isVisible());
  });
  for (int nr : {3, 7, 12, 20}) EXPECT_EQ(StoredList("Bemerkung", nr), QStringLiteral("Erster")) << nr;
  EXPECT_EQ(Column(6), QStringList({"Erster", "Erster", "Erster", "Erster"}));
}

TEST_F(FillDialogTest, AnEmptyFilterResultWritesNothing) {
  // Leaves one blank data row in the grid, so the run meets a row without a number and must write
  // nothing for it.
  ShowFilter({});
  // A baseline, since the table may already hold rows; an unwanted stamp would raise the count as
  // well.
  const int statusRows = QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status;"));
  WithDialog([this](Dialog* d) {
    for (int item : {Dialog::kBemerkung, Dialog::kZustand, Dialog::kTiBiZeichner}) {
      Choose(d, item);
      d->txt_1->setText(QStringLiteral("nichts"));
      d->cmb_univf->setEditText(QStringLiteral("nichts"));
      d->btn_ok->click();
      EXPECT_EQ(StatusPanel(), kReadyFiltered);
    }
  });
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status;")), statusRows);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Gestaltung;")), 0);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Bemerkung='nichts';")), 0);
  EXPECT_EQ(Cells(filter(), 0), QStringList({""}));
  EXPECT_EQ(Cells(filter(), 6), QStringList({""}));
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(FillDialogTest, EscWithAnOpenListClosesOnlyTheList) {
  ShowFilter({3, 7});
  // Gives the publisher field one suggestion, so that its list has something to open. It must be
  // stored before the field is chosen.
  RunSql(QStringLiteral("INSERT INTO Status VALUES (3, 9, 'Moewig');"));
  WithDialog([](Dialog* d) {
    // Each list as its field shows it.
    const std::pair<int, QComboBox*> lists[] = {
        {Dialog::kAuflage, d->cmb_choose}, {Dialog::kAuflage, d->cmb_aufl},
        {Dialog::kGelesen, d->cmb_gel},    {Dialog::kVerlag, d->cmb_univf}};
    // Choosing the field first makes its combo visible. After Esc the selection must be unchanged
    // and the dialog still open, so that the next list can be tried.
    for (const auto& [item, combo] : lists) {
      Choose(d, item);
      const QString chosen = combo->currentText();
      EXPECT_TRUE(EscClosesOnlyTheList(combo)) << chosen.toStdString();
      EXPECT_EQ(combo->currentText(), chosen);
      EXPECT_TRUE(d->CanClose);
    }
    // With no list open, Esc closes the idle dialog.
    KeyToWindow(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
}

}  // namespace
