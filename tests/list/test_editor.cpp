/*
 * Drives the entry editor through the main window's insert and edit commands and checks what they
 * leave in the database, the grid, the message boxes and the log. A test selects a row, queues
 * handlers for the coming dialogs and answers for the message boxes, and then clicks the command.
 * The click runs the dialog's modal loop, so whatever the dialog needs must be queued beforehand,
 * and the results are read after the click has returned. The tests share a fixture whose entry 7
 * has rows in four dependent tables, so that a changed number can be followed through them.
 */
#include "core/store.h"
#include "list/frm_edit.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "faultydisk.h"
#include "keyinput.h"
#include "mainwindow_fixture.h"
#include "platform/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>

namespace {

using platform::mb::kNo;
using platform::mb::kYes;

// What the user types into the editor before pressing "Übernehmen".
struct Input {
  // A null string means "do not touch", but an empty one is typed in: QStringLiteral("") is not
  // null, so {.nr = QStringLiteral("")} clears the number box while a left-out nr keeps the
  // proposal.
  QString nr{};  // null: leave
  QString titel{};
  QString autor{};
  QString zyklus{};
  int auflage = -1;  // -1: leave
  QString bemerkung{};
  bool keep = false;  // true: leave the fields as the editor proposes them
};

// Fixture on the default entries 3, 7, 12 and 20. Entry 7 starts with one row in each of the four
// dependent tables, so Dependents(7) is 4 until an edit adds its stamp.
class EditorTest : public MainWindowTest {
 protected:
  void SetUp() override {
    StartWith(DefaultEntries());
    // Entry 7 with all its dependent rows.
    RunSql(QStringLiteral("INSERT INTO Details (Nr, Untertitel) VALUES (7, 'Sieben');"));
    RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner) VALUES (7, 'Zeichner');"));
    // The second column is 3, not the 1 that Stamped() looks for, so this row is not taken for the
    // stamp of an edit.
    RunSql(QStringLiteral("INSERT INTO Status VALUES (7, 3, 'gut');"));
    RunSql(QStringLiteral("INSERT INTO Links VALUES (7, 1, 12, 'L', 'S');"));
    // Entry 12 needs a Details row of its own: when 7 is moved onto 12, this row must give way to
    // the one with "Sieben".
    RunSql(QStringLiteral("INSERT INTO Details (Nr, Untertitel) VALUES (12, 'Zwoelf');"));
  }
  static frm_edit* Editor(QDialog* d) { return static_cast<frm_edit*>(d); }
  // Types the set members into the open dialog and presses nothing. The author goes in as free
  // text by setEditText, so it need not be in the combo box's list.
  static void Fill(frm_edit* e, const Input& in) {
    if (in.keep) return;
    if (!in.nr.isNull()) e->txt_nr->setText(in.nr);
    if (!in.titel.isNull()) e->txt_titel->setText(in.titel);
    if (!in.autor.isNull()) e->cmb_autorlist->setEditText(in.autor);
    if (!in.zyklus.isNull()) e->txt_zyklus->setText(in.zyklus);
    if (in.auflage >= 0) e->cmb_aufl->setCurrentIndex(in.auflage);
    if (!in.bemerkung.isNull()) e->txt_bem->setText(in.bemerkung);
  }
  // The editor opens; the fields are filled and "Übernehmen" pressed.
  void QueueEdit(const Input& in, std::function<void(frm_edit*)> check = {}) {
    // The handler runs later, inside the command's modal loop, when the caller's temporary Input
    // is gone. Both values are therefore captured by copy.
    modal.queue([in, check](QDialog* d) {
      frm_edit* e = Editor(d);
      // The check runs before Fill, so it sees the values as the editor proposes them.
      if (check) check(e);
      Fill(e, in);
      e->cmd_ok->click();
    });
  }
  // Finding the row comes first because the command works on the selected entry and gets no
  // number. A failing ASSERT leaves just this helper; the calling test goes on with its next line.
  void Edit(int nr, const Input& in, std::function<void(frm_edit*)> check = {}) {
    ASSERT_NE(FindRowByNr(nr), -1);
    QueueEdit(in, std::move(check));
    win()->mnu_edit_Click();
  }
  int Rows(const char* table, int nr) {
    return QueryInt(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nr=%2;").arg(QLatin1String(table)).arg(nr));
  }
  int Dependents(int nr) { return Rows("Details", nr) + Rows("Gestaltung", nr) + Rows("Status", nr) + Rows("Links", nr); }
  QString Stored(const char* column, int nr) {
    auto rs = g_CollectionDb->openRecordset(
        QStringLiteral("SELECT %1 FROM HEFTLIST WHERE Nr=%2;").arg(QLatin1String(column)).arg(nr));
    return rs->eof() ? QStringLiteral("<none>") : rs->value(0).toString();
  }
  // True for exactly one stamp row. A second one with ENum 1 would make this false as well.
  bool Stamped(int nr) {
    return QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status WHERE Nr=%1 AND ENum=1;").arg(nr)) == 1;
  }
};

// With row 3 selected the proposal is 4, the next number not taken. The new entry must then stand
// between 3 and 7, in grid row 2, and be the selected row.
TEST_F(EditorTest, InsertProposesAndStoresANewEntry) {
  ASSERT_EQ(FindRowByNr(3), 1);
  modal.queue([](QDialog* d) {
    frm_edit* e = Editor(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Eintrag Einfügen ..."));
    EXPECT_EQ(e->txt_nr->text(), QStringLiteral("4"));
    EXPECT_EQ(e->txt_titel->text(), QStringLiteral("- Kein Titel -"));
    EXPECT_EQ(e->cmb_autorlist->currentText(), QStringLiteral("Ärger"));
    EXPECT_EQ(e->txt_zyklus->text(), QStringLiteral("XXIII"));
    EXPECT_EQ(e->cmb_aufl->currentIndex(), 3);
    EXPECT_EQ(e->cmb_aufl->count(), 6);
    EXPECT_EQ(e->cmb_aufl->itemText(0), QStringLiteral("-NV-"));
    EXPECT_EQ(e->cmb_aufl->itemText(3), QStringLiteral("-3-"));
    EXPECT_EQ(e->cmb_gl->currentText(), QStringLiteral("Ja"));
    EXPECT_FALSE(e->btn_details->isVisible());
    // Every author once, in German order.
    QStringList authors;
    for (int i = 0; i < e->cmb_autorlist->count(); ++i) authors << e->cmb_autorlist->itemText(i);
    // Four entries give three names, since entry 20's "ärger" differs from "Ärger" in case alone.
    // "Ä" sorts with A here; by character code it would come after "Zebra".
    EXPECT_EQ(authors, QStringList({"Ärger", "Mahr", "Zebra"}));
    // The quotes would end an SQL string literal early if the title went into the statement
    // unescaped.
    e->txt_titel->setText(QStringLiteral("Das 'Neue'"));
    e->cmd_ok->click();
  });
  win()->mnu_insert_Click();
  EXPECT_EQ(Stored("Titel", 4), QStringLiteral("Das 'Neue'"));
  EXPECT_EQ(Column(0), QStringList({"3", "4", "7", "12", "20"}));
  EXPECT_EQ(list()->row(), 2);
  EXPECT_EQ(list()->textMatrix(2, 2), QStringLiteral("Das 'Neue'"));
  EXPECT_TRUE(Stamped(4));
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(EditorTest, EditKeepingTheNumberUpdatesWithoutAQuestion) {
  // The null bemerkung leaves the remark box alone, so "O'Neil" has to survive the round trip
  // through the editor. Index 0 is the "-NV-" item: it is stored as 0, while the grid cell in
  // column 3 stays blank.
  Edit(7, {.titel = QStringLiteral("Geändert"), .auflage = 0, .bemerkung = QString()}, [](frm_edit* e) {
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Eintrag Editieren ..."));
    EXPECT_EQ(e->txt_nr->text(), QStringLiteral("7"));
    EXPECT_EQ(e->txt_bem->text(), QStringLiteral("O'Neil"));
    // isVisibleTo(e) asks whether the button itself is hidden, whether or not the dialog is on
    // screen at that moment.
    EXPECT_TRUE(e->btn_details->isVisibleTo(e));
  });
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_EQ(Stored("Titel", 7), QStringLiteral("Geändert"));
  EXPECT_EQ(Stored("Auflage", 7), QStringLiteral("0"));
  EXPECT_EQ(Stored("Bemerkung", 7), QStringLiteral("O'Neil"));
  // Details 1, Gestaltung 1, Status 2 and Links 1 make 5.
  EXPECT_EQ(Dependents(7), 5);  // its rows and the new stamp
  EXPECT_TRUE(Stamped(7));
  EXPECT_EQ(list()->textMatrix(list()->row(), 2), QStringLiteral("Geändert"));
  EXPECT_EQ(list()->textMatrix(list()->row(), 3), QString());
}

TEST_F(EditorTest, RenumberingToAFreeNumberMovesEverything) {
  // Rows left behind under the free number without a list entry.
  RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner) VALUES (30, 'Alt');"));
  // ENum 4 marks the leftover, so it can be told from the moved row with 3 and from the new stamp
  // with 1.
  RunSql(QStringLiteral("INSERT INTO Status VALUES (30, 4, 'alt');"));
  Edit(7, {.nr = QStringLiteral("30")});
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_EQ(Stored("Titel", 7), QStringLiteral("<none>"));
  EXPECT_EQ(Stored("Titel", 30), QStringLiteral("Mitte"));
  EXPECT_EQ(Dependents(7), 0);
  EXPECT_EQ(Rows("Details", 30), 1);
  EXPECT_EQ(Rows("Gestaltung", 30), 1);
  // The count of one above would also hold if the leftover "Alt" had stayed and the moved row were
  // lost. The name shows which of the two survived.
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Gestaltung WHERE Nr=30 AND TiBiZeichner='Zeichner';")), 1);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status WHERE Nr=30 AND ENum=4;")), 0);
  EXPECT_EQ(Rows("Links", 30), 1);
  EXPECT_TRUE(Stamped(30));
  EXPECT_EQ(Column(0), QStringList({"3", "12", "20", "30"}));
  EXPECT_EQ(list()->textMatrix(list()->row(), 0), QStringLiteral("30"));
}

// The go-to dialog's range follows a number that leaves or widens an end.
TEST_F(EditorTest, RenumberingAnEndNumberRenewsTheRange) {
  ASSERT_EQ(g_MinNr, 3);
  ASSERT_EQ(g_MaxNr, 20);
  // The cases build on each other and must keep their order. The numbers go from 3, 7, 12, 20 to
  // 3, 7, 12, 15, then 1, 7, 12, 15, then 7, 12, 15, 40 and last 7, 12, 16, 40. The last step
  // changes an inner number, so the range stays 7 to 40.
  const struct {
    int from;
    const char* to;
    int min, max;
  } cases[] = {{20, "15", 3, 15}, {3, "1", 1, 15}, {1, "40", 7, 40}, {15, "16", 7, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    Edit(c.from, {.nr = QString::fromLatin1(c.to)});
    EXPECT_EQ(g_MinNr, c.min);
    EXPECT_EQ(g_MaxNr, c.max);
  }
  env.boxes.queue(kYes);  // onto a taken number: 40 goes, 7 stays
  Edit(40, {.nr = QStringLiteral("7")});
  // Number 7 is still the smallest, though it now holds the entry that was 40. With 40 gone the
  // largest falls to 16.
  EXPECT_EQ(g_MinNr, 7);
  EXPECT_EQ(g_MaxNr, 16);
  EXPECT_EQ(Column(0), QStringList({"7", "12", "16"}));
}

TEST_F(EditorTest, RenumberingOntoATakenNumberAsks) {
  // Yes: the other entry is replaced, the edited entry's rows move to its number.
  env.boxes.queue(kYes);
  Edit(7, {.nr = QStringLiteral("12")});
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(Stored("Titel", 12), QStringLiteral("Mitte"));
  EXPECT_EQ(Stored("Titel", 7), QStringLiteral("<none>"));
  auto rs = g_CollectionDb->openRecordset(QStringLiteral("SELECT Untertitel FROM Details WHERE Nr=12;"));
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Sieben"));
  // One row with "Sieben" means that the "Zwoelf" row of the replaced entry was deleted and not
  // left beside the moved one.
  EXPECT_EQ(Rows("Details", 12), 1);
  EXPECT_EQ(Column(0), QStringList({"3", "12", "20"}));
  EXPECT_EQ(list()->textMatrix(2, 2), QStringLiteral("Mitte"));
}

// One click on the command shows two dialogs: the first is accepted, the question about number 12
// is answered No, and the editor opens again. The handlers are used in the order in which they
// were queued.
TEST_F(EditorTest, DecliningReopensTheEditorWithTheEnteredValues) {
  env.boxes.queue(kNo);
  QueueEdit({.nr = QStringLiteral("12"), .titel = QStringLiteral("Mein 'Titel'")});
  // The checks in the second handler prove nothing if that handler is not run, so the flag is
  // tested after the command.
  bool reopened = false;
  modal.queue([&](QDialog* d) {
    frm_edit* e = Editor(d);
    reopened = true;
    EXPECT_EQ(e->txt_nr->text(), QStringLiteral("7"));  // the old number again
    EXPECT_EQ(e->txt_titel->text(), QStringLiteral("Mein 'Titel'"));
    e->cmd_nok->click();
  });
  ASSERT_EQ(FindRowByNr(7), 2);
  win()->mnu_edit_Click();
  EXPECT_TRUE(reopened);
  EXPECT_EQ(Stored("Titel", 7), QStringLiteral("Mitte"));
  EXPECT_EQ(Stored("Titel", 12), QStringLiteral("Der Titel"));
  // Still the four starting rows: a declined edit moves nothing and adds no stamp.
  EXPECT_EQ(Dependents(7), 4);
  EXPECT_EQ(Column(0), QStringList({"3", "7", "12", "20"}));
}

TEST_F(EditorTest, InsertingOntoATakenNumber) {
  env.boxes.queue(kYes);
  ASSERT_EQ(FindRowByNr(3), 1);
  QueueEdit({.nr = QStringLiteral("12"), .titel = QStringLiteral("Ersatz")});
  win()->mnu_insert_Click();
  EXPECT_EQ(Stored("Titel", 12), QStringLiteral("Ersatz"));
  // The inserted entry has no details, and those of the entry it replaces must not pass over to
  // it.
  EXPECT_EQ(Rows("Details", 12), 0);
  EXPECT_EQ(Column(0), QStringList({"3", "7", "12", "20"}));

  env.boxes.queue(kNo);
  QueueEdit({.nr = QStringLiteral("20")});
  modal.queue([](QDialog* d) {
    // Entry 12, just inserted, is the selected one, so the next free number is 13. Unlike a
    // declined edit, which shows its old number again, a declined insert gets a newly computed
    // one.
    EXPECT_EQ(Editor(d)->txt_nr->text(), QStringLiteral("13"));  // a fresh proposal
    Editor(d)->cmd_nok->click();
  });
  win()->mnu_insert_Click();
  EXPECT_EQ(Stored("Titel", 20), QStringLiteral("Letzter"));
}

TEST_F(EditorTest, ValidationRefusesAndSecondPressAccepts) {
  // The first press must keep the dialog open in each case. Where the editor puts in a substitute,
  // such as "- - -" for 1000, the second press accepts it; where the text is left standing, as
  // with "1X", the second press is refused too. Size alone does not decide about a cycle: 388 is
  // refused here, while 999 is taken in CycleAndTextRules.
  struct Case {
    const char* field;
    Input in;
    QString shownAfterFirst;
    bool secondAccepts;
    const char* stored;  // cycle or title stored after the second press
  } cases[] = {
      {"titel", {.titel = QStringLiteral("   ")}, QStringLiteral("*** Unbekannt ***"), true, "*** Unbekannt ***"},
      {"autor", {.autor = QStringLiteral(" ")}, QStringLiteral("*** Unbekannt ***"), true, "*** Unbekannt ***"},
      {"zyklus", {.zyklus = QStringLiteral("1000")}, QStringLiteral("- - -"), true, "- - -"},
      {"zyklus", {.zyklus = QStringLiteral("388")}, QStringLiteral("- - -"), true, "- - -"},
      {"zyklus", {.zyklus = QStringLiteral("0")}, QStringLiteral("- - -"), true, "- - -"},
      {"zyklus", {.zyklus = QStringLiteral("1X")}, QStringLiteral("1X"), false, nullptr},
      {"zyklus", {.zyklus = QStringLiteral("? ? ?")}, QStringLiteral("? ? ?"), false, nullptr},
      {"nr", {.nr = QStringLiteral("")}, QString(), false, nullptr},
      {"nr", {.nr = QStringLiteral("0")}, QStringLiteral("0"), false, nullptr},
  };
  for (const Case& c : cases) {
    const QString field = QLatin1String(c.field);
    // Capturing by reference is enough here, because mnu_edit_Click below runs the handler before
    // this pass of the loop ends.
    modal.queue([&](QDialog* d) {
      frm_edit* e = Editor(d);
      Fill(e, c.in);
      e->cmd_ok->click();
      EXPECT_TRUE(d->isVisible()) << c.field;
      QWidget* box = field == QLatin1String("titel")    ? static_cast<QWidget*>(e->txt_titel)
                     : field == QLatin1String("autor")  ? static_cast<QWidget*>(e->cmb_autorlist)
                     : field == QLatin1String("zyklus") ? static_cast<QWidget*>(e->txt_zyklus)
                                                        : static_cast<QWidget*>(e->txt_nr);
      const QString shown = field == QLatin1String("autor") ? e->cmb_autorlist->currentText()
                            : field == QLatin1String("titel") ? e->txt_titel->text()
                            : field == QLatin1String("zyklus") ? e->txt_zyklus->text()
                                                               : e->txt_nr->text();
      EXPECT_EQ(shown, c.shownAfterFirst) << c.field;
      // The focus may sit on the box itself or on a child, such as the line edit of the author's
      // combo box. If the dialog is not the active window, the focus cannot be judged and the
      // check passes.
      EXPECT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()) || !d->isActiveWindow())
          << c.field;
      e->cmd_ok->click();
      EXPECT_EQ(d->isVisible(), !c.secondAccepts) << c.field;
      // Cases refused twice must be cancelled, or the modal loop would not end and the command
      // would not return.
      if (d->isVisible()) e->cmd_nok->click();
    });
    ASSERT_EQ(FindRowByNr(20), 4);
    win()->mnu_edit_Click();
    if (c.stored) {
      const char* column = field == QLatin1String("zyklus") ? "Zyklus" : field == QLatin1String("autor") ? "Autor" : "Titel";
      EXPECT_EQ(Stored(column, 20), QLatin1String(c.stored)) << c.field;
    }
  }
}

// All cases edit entry 20 one after the other, and what a case does not set comes from the one
// before. The last case sets just the author and finds "- - -" because the case before it stored
// that. The long author is cut after 25 characters, which leaves "Ein sehr langer Autorname".
TEST_F(EditorTest, CycleAndTextRules) {
  struct Case {
    Input in;
    const char* zyklus;
    const char* autor;
  } cases[] = {
      {{.zyklus = QStringLiteral("")}, "- - -", "ärger"},
      {{.zyklus = QStringLiteral("xii")}, "XII", "ärger"},
      {{.zyklus = QStringLiteral("12")}, "XII", "ärger"},
      {{.zyklus = QStringLiteral("IIII")}, "IIII", "ärger"},
      {{.zyklus = QStringLiteral("999")}, "CMXCIX", "ärger"},
      {{.autor = QStringLiteral("Ein sehr langer Autorname mit Zusatz"), .zyklus = QStringLiteral("- - -")},
       "- - -",
       "Ein sehr langer Autorname"},
      {{.autor = QStringLiteral("  O'Brien  ")}, "- - -", "O'Brien"},
  };
  for (const Case& c : cases) {
    Edit(20, c.in);
    EXPECT_EQ(Stored("Zyklus", 20), QLatin1String(c.zyklus)) << c.zyklus;
    EXPECT_EQ(Stored("Autor", 20), QString::fromUtf8(c.autor)) << c.autor;
  }
}

TEST_F(EditorTest, TextBoxesKeepTheirLimitsAndKeyFilters) {
  ASSERT_NE(FindRowByNr(20), -1);
  modal.queue([](QDialog* d) {
    frm_edit* e = Editor(d);
    e->txt_nr->clear();
    e->txt_nr->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("12ab34567"));
    e->txt_nr->paste();
    // The digits of the pasted text are 1234567, and the box takes the first five. The letters are
    // dropped before the limit counts, or "12ab3" would leave just 123.
    EXPECT_EQ(e->txt_nr->text(), QStringLiteral("12345"));
    e->txt_zyklus->clear();
    QApplication::clipboard()->setText(QStringLiteral("x1-Yv9"));
    e->txt_zyklus->paste();
    // Digits and the letters x and v pass in the case they were typed; "-" and "Y" are dropped.
    EXPECT_EQ(e->txt_zyklus->text(), QStringLiteral("x1v9"));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(e->txt_nr, &letter);
    EXPECT_EQ(e->txt_nr->text(), QStringLiteral("12345"));
    e->txt_titel->setText(QString(80, QLatin1Char('T')));
    EXPECT_EQ(e->txt_titel->text().size(), 50);
    e->txt_bem->setText(QString(80, QLatin1Char('B')));
    EXPECT_EQ(e->txt_bem->text().size(), 64);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(d, &esc);
    EXPECT_FALSE(d->isVisible());
  });
  win()->mnu_edit_Click();
  EXPECT_EQ(modal.shownCount(), 1);
  EXPECT_EQ(Stored("Titel", 20), QStringLiteral("Letzter"));
  // No stamp and the old title: Esc has discarded the 50 characters put into the title box above.
  EXPECT_FALSE(Stamped(20));
}

TEST_F(EditorTest, EscWithAnOpenListClosesOnlyTheList) {
  ASSERT_NE(FindRowByNr(20), -1);
  modal.queue([](QDialog* d) {
    frm_edit* e = Editor(d);
    for (QComboBox* combo : {e->cmb_aufl, e->cmb_autorlist, e->cmb_gl}) {
      // Remembered because closing the list with Esc must leave the choice as it was.
      const QString chosen = combo->currentText();
      EXPECT_TRUE(EscClosesOnlyTheList(combo)) << chosen.toStdString();
      EXPECT_EQ(combo->currentText(), chosen);
    }
    // With no list open, Esc closes without storing.
    KeyToWindow(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  win()->mnu_edit_Click();
  EXPECT_EQ(modal.shownCount(), 1);
  EXPECT_FALSE(Stamped(20));
}

// Control characters pasted into the editor do not come in, so the entry
// is stored as the user sees it (a NUL cut the statement short).
TEST_F(EditorTest, PastedControlCharactersAreNotStored) {
  // The check callback does the pasting, and keep makes Fill leave the fields as that callback
  // left them before "Übernehmen" is clicked.
  Edit(7, {.keep = true}, [](frm_edit* e) {
    QApplication::clipboard()->setText(QStringLiteral("Neu") + QChar(0) + QStringLiteral("er Titel") + QChar(7));
    e->txt_titel->selectAll();
    e->txt_titel->paste();
    QApplication::clipboard()->setText(QStringLiteral("Ma") + QChar(0) + QStringLiteral("hr"));
    e->cmb_autorlist->lineEdit()->selectAll();
    // The author is pasted with a Ctrl+V key event and the title by a call of paste(), so both
    // ways in are covered. Character 22 is the text that Ctrl+V carries.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    QCoreApplication::sendEvent(e->cmb_autorlist->lineEdit(), &paste);
  });
  EXPECT_EQ(Stored("Titel", 7), QStringLiteral("Neuer Titel"));
  EXPECT_EQ(Stored("Autor", 7), QStringLiteral("Mahr"));
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler")).size(), 0);
}

TEST_F(EditorTest, AFailedUpdateChangesNothing) {
  // The trigger aborts an UPDATE of HEFTLIST but lets DELETE and INSERT through. In the second
  // half the replaced entry can thus be removed before the renumbering fails, which is the state
  // that has to be undone.
  g_CollectionDb->execute(
      QStringLiteral("CREATE TRIGGER nochange BEFORE UPDATE ON HEFTLIST BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;"));
  Edit(7, {.titel = QStringLiteral("Nie")});
  EXPECT_EQ(Stored("Titel", 7), QStringLiteral("Mitte"));
  EXPECT_FALSE(Stamped(7));
  EXPECT_EQ(list()->textMatrix(2, 2), QStringLiteral("Mitte"));

  // After the overwrite question a failure brings the removed rows back.
  env.boxes.queue(kYes);
  Edit(7, {.nr = QStringLiteral("12")});
  EXPECT_EQ(Stored("Titel", 7), QStringLiteral("Mitte"));
  EXPECT_EQ(Stored("Titel", 12), QStringLiteral("Der Titel"));
  EXPECT_EQ(Dependents(7), 4);
  // The details of 12 are back too, so removing the replaced entry and renumbering the edited one
  // succeed or fail as one.
  EXPECT_EQ(Rows("Details", 12), 1);
  EXPECT_EQ(Column(0), QStringList({"3", "7", "12", "20"}));
}

// On a full disk no road of the editor stores anything: the edit's commit
// fails as a whole and is logged, the grid shows what it showed, and the
// program runs on.
class EditorOnAFullDiskTest : public EditorTest {
 protected:
  // The cells of the whole list, column after column, so that one comparison finds a change in any
  // cell.
  QStringList Shown() const {
    QStringList cells;
    for (int c = 0; c < kListColumns; ++c) cells += Column(c);
    return cells;
  }
  FaultyDisk disk;
};

TEST_F(EditorOnAFullDiskTest, NoRoadStoresAnythingAndTheProgramRunsOn) {
  const struct {
    const char* what;
    bool insert;
    int selected;
    Input input;
    bool overwrite;  // the overwrite question is answered Yes
  } roads[] = {
      {"insert", true, 3, {.titel = QStringLiteral("Neu")}, false},
      {"insert onto a taken number", true, 3, {.nr = QStringLiteral("12")}, true},
      {"edit", false, 7, {.titel = QStringLiteral("Geändert")}, false},
      {"renumber to a free number", false, 7, {.nr = QStringLiteral("30")}, false},
      {"renumber onto a taken number", false, 7, {.nr = QStringLiteral("12")}, true},
  };
  // A failed road leaves nothing behind, so each one starts from the same entries. The log does
  // keep growing, which is why the count is taken anew and compared with logged + 1.
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    const QStringList stored = CollectionContents();
    const QStringList shown = Shown();
    const int logged = int(env.logLines().filter(QStringLiteral("[Fehler 3026]")).size());
    if (road.overwrite) env.boxes.queue(kYes);
    // The fault is set after the contents have been read and the answer queued, so it strikes the
    // command and not the preparation.
    disk.fail(FaultyDisk::Fault::Full);
    if (road.insert) {
      ASSERT_NE(FindRowByNr(road.selected), -1);
      QueueEdit(road.input);
      win()->mnu_insert_Click();
    } else {
      Edit(road.selected, road.input);
    }
    // Without a failed write the comparisons below would hold for a road that had not tried to
    // store anything.
    EXPECT_GT(disk.failedWrites(), 0);
    disk.heal();
    EXPECT_EQ(CollectionContents(), stored);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 3026]")).size(), logged + 1);
    // A transaction left open would hold later edits in it. The edit after the loop, on the healed
    // disk, must go through again.
    EXPECT_EQ(g_CollectionDb->transactionDepth(), 0);
  }
  Edit(7, {.titel = QStringLiteral("Geändert")});
  EXPECT_EQ(Stored("Titel", 7), QStringLiteral("Geändert"));
}

TEST_F(EditorTest, EditingAFilterRowUpdatesTheWholeList) {
  platform::FlexGrid* filter = win()->fg_filter;
  // SetupListGrid, AppendGridRow and RefreshGridRow are given no grid, so the current one has to
  // be switched before they are called.
  g_CurrentGrid = filter;
  filter->setRows(2);
  SetupListGrid();
  for (int nr : {7, 12}) {
    AppendGridRow(nr);
    RefreshGridRow(BuildSelectEntrySql(nr), false);
  }
  ShowFilterGrid(true);
  // Entry 7 is row 1 of the filter but row 2 of the whole list. The edit must find the right row
  // in both and may not reuse one index for the other.
  ASSERT_EQ(FindRowByNr(7), 1);
  QueueEdit({.nr = QStringLiteral("8"), .titel = QStringLiteral("Umbenannt")});
  win()->mnu_edit_Click();
  EXPECT_EQ(filter->textMatrix(1, 0), QStringLiteral("8"));
  EXPECT_EQ(filter->textMatrix(1, 2), QStringLiteral("Umbenannt"));
  EXPECT_EQ(Column(0), QStringList({"3", "8", "12", "20"}));
  EXPECT_EQ(list()->textMatrix(2, 2), QStringLiteral("Umbenannt"));
  EXPECT_EQ(list()->textMatrix(2, 5), QStringLiteral("ü"));
  // cellFontName() tells of the current cell, so row and column are set first. In Wingdings the
  // letter "ü" is drawn as a tick.
  list()->setRow(2);
  list()->setCol(5);
  EXPECT_EQ(list()->cellFontName(), QStringLiteral("Wingdings"));
}

TEST_F(EditorTest, NextFreeNumber) {
  struct Case {
    std::vector<int> stored;
    int current;
    int proposal;
  } cases[] = {
      {{10, 11, 12, 14}, 10, 13}, {{10, 11, 12, 13}, 10, 14}, {{10}, 10, 11}, {{99999}, 99999, 99999},
      {{99998, 99999}, 99998, 99999},
  };
  for (const Case& c : cases) {
    RunSql(QStringLiteral("DELETE FROM HEFTLIST;"));
    for (int nr : c.stored) RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'A', 'T', 0, 'I', 0, NULL);").arg(nr));
    // Just the number cell of row 1 is set and the grid is not reloaded: the starting number comes
    // from the selected row, the taken ones from HEFTLIST.
    list()->setTextMatrix(1, 0, QString::number(c.current));
    list()->setRow(1);
    EXPECT_EQ(NextFreeNumber(), c.proposal) << c.current;
  }
}

}  // namespace
