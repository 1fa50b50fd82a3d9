// What the filter does where the simple reading would go wrong: an engine
// error, values that are not what their field holds, a second press while
// a run goes, and the cycle table's own rules.

#include "core/log.h"
#include "filter/cyclerange.h"
#include "filter/filterquery.h"
#include "filter_fixture.h"
#include "keyinput.h"
#include "platform/textbox.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace {

class FilterMendTest : public FilterTest {};

TEST_F(FilterMendTest, AnEngineErrorIsLoggedAndReportedAsSuch) {
  // With the table gone the statement for fLinkZu fails in the engine, which must not be taken for
  // a search that merely found nothing.
  RunSql(QStringLiteral("DROP TABLE Links;"));
  WithDialog([this](frm_filter* d) {
    d->cmb_choose[0]->setCurrentIndex(fLinkZu);
    TypeInto(d->txt_1[0], QStringLiteral("5"));
    d->btn_ausf->click();
    EXPECT_TRUE(d->isVisible());
    // The dialog stays open with the focus on row 0's field, ready for another choice.
    EXPECT_EQ(d->focusWidget(), d->cmb_choose[0]);
  });
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  const platform::ShownMsgBox& box = env.boxes.shown()[0];
  EXPECT_EQ(box.title, QStringLiteral("Filter nicht ausführbar"));
  // Only the first sentence is compared; what follows the line break is left open.
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("Der Filter konnte nicht ausgeführt werden.\r")))
      << box.text.toStdString();
  EXPECT_EQ(box.style, platform::mb::kOkOnly | platform::mb::kExclamation);
  const QStringList log = env.logLines();
  // The failed statement must stand in the log as a line of its own, with the error on the very
  // next line. The two ASSERTs keep the index within the list: indexOf gives -1 when the statement
  // is missing.
  const qsizetype at = log.indexOf(g_SqlText);
  ASSERT_GE(at, 0) << log.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(g_SqlText.contains(QStringLiteral("l.LinkNum=5")));
  ASSERT_LT(at + 1, log.size());
  EXPECT_TRUE(log[at + 1].startsWith(QStringLiteral("[Fehler "))) << log[at + 1].toStdString();
  EXPECT_EQ(g_CurrentGrid, list());
  EXPECT_TRUE(list()->visible());
}

TEST_F(FilterMendTest, OnlyParsedNumbersAndQuotedTextsGoIn) {
  // A stored cycle code with a quote, as an import may leave one.
  RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (7, 'Quote', 'Zyklus mit Quote', 1, 'I''I', 0, NULL);"));
  // Numbers go in as parsed, so "5 OR 1=1" leaves h.Nr=5. Texts go in quoted with each quote
  // doubled, so the whole input for fTitel is one title that no entry has. A null where means that
  // only the hits are compared.
  struct Case {
    int field;
    int op;
    const char* put;  // put into the box as a program would, past the key filter
    const char* where;
    QStringList found;
  } cases[] = {
      {fNr, IST, "5 OR 1=1", "h.Nr=5", {"5"}},
      {fLinkZu, IST, "5) OR (1=1", "l.LinkNum=5", {"1", "12"}},
      {fKaufpreis, GROESSER, "12' OR ''='", nullptr, {"5"}},
      {fTitel, IST, "x' OR 'a'='a", "h.Titel='x'' OR ''a''=''a'", {}},
      {fZyklus, KLEINER, "II", nullptr, {"1", "2", "7", "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.put);
    // Emptied for each case, so that the count below is that of this run alone.
    env.boxes.clear();
    WithDialog([&](frm_filter* d) {
      d->cmb_choose[0]->setCurrentIndex(c.field);
      d->cmb_ver[0]->setCurrentIndex(c.op);
      d->txt_1[0]->setText(QString::fromUtf8(c.put));
      // The Right key changes no text; it gives the box a key event after setText has bypassed the
      // keyboard.
      KeyTo(d->txt_1[0], Qt::Key_Right);
      d->btn_ausf->click();
    });
    if (c.where) {
      EXPECT_EQ(WhereOf(g_SqlText), QString::fromUtf8(c.where));
    }
    if (c.found.isEmpty()) {
      ASSERT_EQ(env.boxes.shown().size(), 1u);
      EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Keine Einträge vorhanden"));
    } else {
      EXPECT_TRUE(env.boxes.shown().empty());
      EXPECT_EQ(Cells(filter(), 0), c.found);
      // Ends the filter view, so that the next case opens the dialog from the whole list again.
      win()->mnu_filter_Click();
    }
  }
  // Reads the statement of the last case, so fZyklus has to stay at the end of the table. The
  // codes it lists come from the collection, and they need their quotes doubled just as typed text
  // does.
  EXPECT_TRUE(g_SqlText.contains(QStringLiteral("h.Zyklus='I''I'")));
}

TEST_F(FilterMendTest, ASecondPressWhileARunGoesIsIgnoredAndClosingWaits) {
  // Enough entries that filling the grid processes events on the way.
  {
    // One transaction around the 3000 inserts; without it SQLite would commit each one separately,
    // which is far slower.
    platform::Transaction all(*g_CollectionDb);
    for (int nr = 1000; nr < 4000; ++nr)
      RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'Viele', 'Band %1', 1, 'V', 0, NULL);").arg(nr));
    ASSERT_EQ(all.commit(), 0);
  }
  // Set from inside the timer, and checked at the end. Without it the test would also pass if the
  // timer fired only after the run, when there is nothing left to ignore.
  bool ranDuringTheRun = false;
  WithDialog([&](frm_filter* d) {
    d->cmb_choose[0]->setCurrentIndex(fAutor);
    d->cmb_univ[0]->setCurrentIndex(d->cmb_univ[0]->findText(QStringLiteral("Viele")));
    // A timer of 0 fires when events are next processed, here within the click below while the
    // grid is being filled. Changing the author, pressing again, close and reject must then all
    // leave the run and the dialog alone.
    QTimer::singleShot(0, d, [&, d] {
      ranDuringTheRun = d->running();
      d->cmb_univ[0]->setCurrentIndex(d->cmb_univ[0]->findText(QStringLiteral("Zebra")));
      d->btn_ausf->click();
      d->close();
      d->reject();
      EXPECT_TRUE(d->isVisible());
    });
    d->btn_ausf->click();
    // Once the click returns the run is over and the dialog has closed.
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_TRUE(ranDuringTheRun);
  EXPECT_EQ(modal.shownCount(), 1);
  // The description still names the author of the first press, although the combo was moved to
  // another one during the run.
  EXPECT_EQ(g_FilterText, QStringLiteral("Autor = 'Viele' "));
  // 3000 entries and the heading row; the entries 1000 to 3999 lie in rows 1 to 3000.
  ASSERT_EQ(filter()->rows(), 3001);
  EXPECT_EQ(filter()->textMatrix(1, 0), QStringLiteral("1000"));
  EXPECT_EQ(filter()->textMatrix(3000, 0), QStringLiteral("3999"));
  EXPECT_TRUE(FilterShown());
  // The close asked for during the run must not switch filter mode off, as closing without a
  // result does.
  EXPECT_TRUE(win()->button(QStringLiteral("filter"))->isChecked());
}

TEST_F(FilterMendTest, ARefusedRowKeepsTheDescriptionOfTheRowsBefore) {
  WithDialog([](frm_filter* d) {
    d->cmb_choose[0]->setCurrentIndex(fGelesen);
    d->cmb_logic[0]->setCurrentIndex(UND);
    d->cmb_choose[1]->setCurrentIndex(fZyklus);
    // Digits pass the key filter of fZyklus, so "1000" is refused only when the run reads the row.
    TypeInto(d->txt_1[1], QStringLiteral("1000"));
    d->btn_ausf->click();
    EXPECT_EQ(d->txt_1[1]->text(), QStringLiteral("- - -"));
    EXPECT_EQ(d->focusWidget(), d->txt_1[1]);
  });
  // The text was built up to the link of row 0 and stops where row 1 would begin.
  EXPECT_EQ(g_FilterText, QStringLiteral("Gelesen = Ja UND "));
  EXPECT_EQ(g_CurrentGrid, list());
}

// The cycle table on its own, over the collection's codes.
class CycleTableTest : public FilterTest {
 protected:
  // Joins operator and value text, so that one comparison covers both. With hits the operator is
  // empty and the value text brings its own, as in "|='V' OR h.Zyklus='X'"; with no code on the
  // side asked for the result is "=|'-0'".
  static QString Selected(CycleTable& table, const char* code, int op) {
    const CycleTable::Expansion e = table.Expand(QLatin1String(code), op);
    return e.sqlOperator + QLatin1Char('|') + e.valueText;
  }
};

TEST_F(CycleTableTest, SortsCodesByNumberWithTheZeroCodesFirst) {
  CycleTable table;
  // Before loading, the grid has a single empty row.
  EXPECT_EQ(table.grid()->rows(), 1);
  EXPECT_EQ(table.grid()->textMatrix(0, 0), QString());
  table.LoadCycleTable();
  platform::FlexGrid* g = table.grid();
  ASSERT_EQ(g->rows(), 6);
  EXPECT_EQ(g->fixedRows(), 0);
  EXPECT_EQ(g->fixedCols(), 0);
  QStringList numbers, codes;
  for (int r = 0; r < g->rows(); ++r) {
    numbers << g->textMatrix(r, 0);
    codes << g->textMatrix(r, 1);
  }
  // The two codes that count as 0 show no number. Their order between themselves is left open, so
  // they are only looked for in the first two rows.
  EXPECT_EQ(numbers, QStringList({"", "", "1", "2", "9", "12"}));
  EXPECT_EQ(codes.mid(2), QStringList({"I", "II", "IX", "XII"}));
  EXPECT_TRUE(codes.mid(0, 2).contains(QStringLiteral("- - -")));
  EXPECT_TRUE(codes.mid(0, 2).contains(QString()));
  // 2 is found in row 3, which holds 2 itself. For 5 with GROESSER the answer is row 4 with 9, the
  // first number above it. 13 lies beyond the last number, 12, and gives -1.
  EXPECT_EQ(table.FindCyclePosition(2, KLEINER), 3);
  EXPECT_EQ(table.FindCyclePosition(5, GROESSER), 4);
  EXPECT_EQ(table.FindCyclePosition(13, KLEINER), -1);
  EXPECT_EQ(Selected(table, "V", GROESSER), QStringLiteral("|='IX' OR h.Zyklus='XII'"));
  EXPECT_EQ(Selected(table, "XII", GROESSER), QStringLiteral("=|'-0'"));
}

TEST_F(CycleTableTest, ATableOfOneRowAndCodesOfTheSameNumber) {
  RunSql(QStringLiteral("UPDATE HEFTLIST SET Zyklus='V';"));
  {
    CycleTable table;
    // With V as the only code, X has everything below it and II everything above. V itself gives
    // nothing either way, as both comparisons are strict.
    EXPECT_EQ(Selected(table, "X", KLEINER), QStringLiteral("|='V'"));
    EXPECT_EQ(Selected(table, "II", KLEINER), QStringLiteral("=|'-0'"));
    EXPECT_EQ(Selected(table, "II", GROESSER), QStringLiteral("|='V'"));
    EXPECT_EQ(Selected(table, "V", GROESSER), QStringLiteral("=|'-0'"));
    EXPECT_EQ(Selected(table, "V", KLEINER), QStringLiteral("=|'-0'"));
    // One row is also what the grid has before loading, so the number of rows does not tell a
    // loaded table from an empty one.
    EXPECT_EQ(table.grid()->rows(), 1);
  }
  // Entries below 10 get IIII and those above 100 get X, the rest keep V: the numbers 4, 5 and 10.
  // A new table is needed to see them.
  RunSql(QStringLiteral("UPDATE HEFTLIST SET Zyklus='IIII' WHERE Nr<10;"));
  RunSql(QStringLiteral("UPDATE HEFTLIST SET Zyklus='X' WHERE Nr>100;"));
  CycleTable table;
  EXPECT_EQ(Selected(table, "V", KLEINER), QStringLiteral("|='IIII'"));
  EXPECT_EQ(Selected(table, "VI", KLEINER), QStringLiteral("|='IIII' OR h.Zyklus='V'"));
  EXPECT_EQ(Selected(table, "III", GROESSER), QStringLiteral("|='IIII' OR h.Zyklus='V' OR h.Zyklus='X'"));
  // IIII and IV are both 4, so IIII is not greater than IV and drops out, while III above still
  // includes it.
  EXPECT_EQ(Selected(table, "IV", GROESSER), QStringLiteral("|='V' OR h.Zyklus='X'"));
  // Without a code of number 0 the table is read once for the dialog's life.
  RunSql(QStringLiteral("UPDATE HEFTLIST SET Zyklus='L' WHERE Nr=12;"));
  // L would be greater than IX too, but it was stored after the table had been read, so only X is
  // found.
  EXPECT_EQ(Selected(table, "IX", GROESSER), QStringLiteral("|='X'"));
}

}  // namespace
