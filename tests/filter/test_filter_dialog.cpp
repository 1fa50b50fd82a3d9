// The filter dialog's window: its state when it opens, the rules that
// enable rows and "&Ausführen", the value lists, the keys, and the way back
// to the main window without a result.

#include "core/sysmenu.h"
#include "filter/filterquery.h"
#include "filter_fixture.h"
#include "gridinput.h"
#include "keyinput.h"
#include "platform/textbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>

namespace {

// The entries come in index order, so comparing the result with a literal list checks order and
// number as well as the texts. An empty combo gives an empty list.
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// Return goes straight to w together with the text "\r" that a real key press carries, so a
// handler sees it whether it looks at the key code or at the text.
void Enter(QWidget* w) { KeyTo(w, Qt::Key_Return, QStringLiteral("\r")); }

class FilterDialogTest : public FilterTest {};

// The checks run inside the callback because the dialog's widgets and the main window's filter
// mode have to be looked at while the dialog is open.
TEST_F(FilterDialogTest, OpensWithRowZeroOnly) {
  ClickCell(list(), 0, 2);  // the whole list by title
  // Copied before the dialog opens, so that the saved pair is later compared with the state at
  // opening and not with whatever the globals hold by then.
  const int column = g_SortColumn;
  const bool direction = g_SortDirection;
  // Leftovers are planted in both texts and in the change flag, so that the empty texts and the
  // false found below must come from loading the dialog.
  g_ArchiveSearchText = QStringLiteral("alt");
  g_ArchiveFilterNote = QStringLiteral("alt");
  g_MainListChanged = true;
  WithDialog([&](frm_filter* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Filter auswählen ..."));
    EXPECT_FALSE(HasSizeMenuItem(d));
    EXPECT_EQ(d->frm_such->title(), QStringLiteral("Suchkriterien"));
    EXPECT_EQ(d->focusWidget(), d->cmb_choose[0]);
    QStringList captions;
    for (int f = 0; f < kFilterFieldCount; ++f) captions << FilterCaption(f);
    EXPECT_EQ(captions.size(), 38);
    // The field number is the index of the caption, so the slices pin down positions: 0 to 5, then
    // 16 to 18, then 35 to 37 as the last of the 38.
    EXPECT_EQ(captions.mid(0, 6), QStringList({"Nr", "Autor", "Titel", "Auflage", "Zyklus", "Gelesen"}));
    EXPECT_EQ(captions.mid(16, 3), QStringList({"Änderung am", "Exemplare", "Zustand"}));
    EXPECT_EQ(captions.mid(35), QStringList({"Link zu", "Linktext", "Serienlink"}));
    for (int r = 0; r < frm_filter::kRows; ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(Items(d->cmb_choose[r]), captions);
      EXPECT_EQ(d->cmb_choose[r]->currentText(), QStringLiteral("Nr"));
      EXPECT_EQ(Items(d->cmb_ver[r]), QStringList({"IST", "UNGLEICH", "KLEINER", "GRÖßER"}));
      EXPECT_EQ(d->cmb_ver[r]->currentIndex(), 0);
      EXPECT_TRUE(d->txt_1[r]->isVisible());
      EXPECT_EQ(d->txt_1[r]->text(), QString());
      EXPECT_EQ(d->txt_1[r]->maxLength(), 50);
      // The five value controls share one place in the row, and the field decides which one shows.
      // "Nr" takes typed text, so one visible control among the other four fails this.
      EXPECT_FALSE(d->cmb_aufl[r]->isVisible() || d->cmb_gel[r]->isVisible() || d->cmb_univ[r]->isVisible() ||
                   d->dtp_datum[r]->isVisible());
      EXPECT_EQ(Items(d->cmb_aufl[r]), QStringList({"Keine", "-1-", "-2-", "-3-", "-4-", "-5-"}));
      // The preset is "-1-", not the "Keine" at index 0.
      EXPECT_EQ(d->cmb_aufl[r]->currentIndex(), 1);
      EXPECT_EQ(Items(d->cmb_gel[r]), QStringList({"Ja", "Nein"}));
      EXPECT_EQ(d->cmb_gel[r]->currentIndex(), 0);
      EXPECT_EQ(Items(d->cmb_logic[r]), QStringList({"Keine", "UND", "ODER", "EXOR"}));
      EXPECT_EQ(d->cmb_logic[r]->currentIndex(), 0);
      EXPECT_FALSE(d->cmb_logic[r]->isEnabled());
      // Rows 1 and 2 are filled and visible like row 0, but stay closed until the link of the row
      // above is set.
      const bool editable = r == 0;
      EXPECT_EQ(d->cmb_choose[r]->isEnabled(), editable);
      EXPECT_EQ(d->cmb_ver[r]->isEnabled(), editable);
      EXPECT_EQ(d->txt_1[r]->isEnabled(), editable);
    }
    // The last row has no row below it to link to, so its link is hidden. Row 1's link shows but
    // is disabled, as the loop has checked.
    EXPECT_FALSE(d->cmb_logic[2]->isVisible());
    EXPECT_TRUE(d->cmb_logic[1]->isVisible());
    // Row 0 stands on "Nr" with an empty box, which is not yet a criterion that can run.
    EXPECT_FALSE(d->btn_ausf->isEnabled());
    EXPECT_FALSE(d->CycleInputRefused);
    // The archive frame for the series "Perry Rhodan".
    EXPECT_TRUE(d->frm_archiv->isEnabled());
    EXPECT_EQ(Items(d->cmb_archiv), QStringList({"UND", "ODER", "EXOR"}));
    EXPECT_EQ(d->cmb_archiv->currentIndex(), 0);
    EXPECT_EQ(Items(d->cmb_aftype), QStringList({"Keine", "Farbe", "Filter"}));
    EXPECT_EQ(d->cmb_aftype->currentIndex(), 0);
    EXPECT_EQ(d->txt_archiv1->maxLength(), 32);
    EXPECT_EQ(d->txt_archiv2->maxLength(), 32);
    // Loading saved the whole list's sort state and emptied the archive texts.
    EXPECT_EQ(g_SavedSortColumn, column);
    EXPECT_EQ(g_SavedSortDirection, direction);
    EXPECT_FALSE(g_MainListChanged);
    EXPECT_EQ(g_ArchiveSearchText, QString());
    EXPECT_EQ(g_ArchiveFilterNote, QString());
    // The main window is in filter mode while the dialog is open.
    EXPECT_TRUE(win()->button(QStringLiteral("filter"))->isChecked());
    EXPECT_FALSE(win()->button(QStringLiteral("import"))->isEnabled());
    EXPECT_FALSE(win()->mnu_import->isEnabled());
    EXPECT_TRUE(win()->mnu_filter->isChecked());
    EXPECT_EQ(win()->mnu_filter->text(), QStringLiteral("Filter"));
  });
}

TEST_F(FilterDialogTest, AnotherSeriesHasNoArchiveSearch) {
  // Set before the dialog opens, because the archive frame is already decided when the callback
  // starts.
  g_SeriesName = QStringLiteral("Atlan");
  WithDialog([](frm_filter* d) {
    EXPECT_FALSE(d->frm_archiv->isEnabled());
    EXPECT_FALSE(d->cmb_aftype->isEnabled());
    // The lists are left unfilled, not just disabled, so code that reads an entry of these combos
    // has to expect a current index of -1.
    EXPECT_EQ(d->cmb_archiv->count(), 0);
    EXPECT_EQ(d->cmb_aftype->count(), 0);
    // The rows do not depend on the archive frame: a number in row 0 is enough to run.
    TypeInto(d->txt_1[0], QStringLiteral("12"));
    EXPECT_TRUE(d->btn_ausf->isEnabled());
  });
}

// The combos are set by program throughout. QComboBox then emits currentIndexChanged, as for a
// choice by hand, but not activated, so the dialog's rules have to hang on the former.
TEST_F(FilterDialogTest, RowsAndExecuteAreEnabledByTheirValues) {
  WithDialog([](frm_filter* d) {
    TypeInto(d->txt_1[0], QStringLiteral("12"));
    EXPECT_TRUE(d->btn_ausf->isEnabled());
    EXPECT_TRUE(d->cmb_logic[0]->isEnabled());

    // A field that may stay blank, one that may not, blanks only.
    d->cmb_choose[0]->setCurrentIndex(fBemerkung);
    EXPECT_TRUE(d->btn_ausf->isEnabled());
    // Changing the field has dropped the "12", so the button was enabled just now with an empty
    // box.
    EXPECT_EQ(d->txt_1[0]->text(), QString());
    d->cmb_choose[0]->setCurrentIndex(fTitel);
    EXPECT_FALSE(d->btn_ausf->isEnabled());
    TypeInto(d->txt_1[0], QStringLiteral("  "));
    EXPECT_FALSE(d->btn_ausf->isEnabled());
    TypeInto(d->txt_1[0], QStringLiteral("x"));
    EXPECT_TRUE(d->btn_ausf->isEnabled());
    // A text field offers "ÄHNLICH" in place of the "KLEINER" and "GRÖßER" that "Nr" has.
    EXPECT_EQ(Items(d->cmb_ver[0]), QStringList({"IST", "UNGLEICH", "ÄHNLICH"}));

    // A link opens the next row with its field kept and its box empty.
    d->cmb_choose[0]->setCurrentIndex(fNr);
    TypeInto(d->txt_1[0], QStringLiteral("12"));
    d->cmb_logic[0]->setCurrentIndex(UND);
    // The link of row 0 opens all of row 1, its own link included. Row 2 waits for that link in
    // turn, so rows in use have no gap between them.
    for (QWidget* w : std::initializer_list<QWidget*>{d->cmb_choose[1], d->cmb_ver[1], d->txt_1[1], d->cmb_logic[1]})
      EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(d->cmb_choose[2]->isEnabled());
    EXPECT_EQ(d->cmb_choose[1]->currentText(), QStringLiteral("Nr"));
    EXPECT_EQ(d->txt_1[1]->text(), QString());
    // Opening a row takes the button away again: row 0 still holds "12", but the new row's "Nr"
    // has no value yet.
    EXPECT_FALSE(d->btn_ausf->isEnabled());
    TypeInto(d->txt_1[1], QStringLiteral("7"));
    EXPECT_TRUE(d->btn_ausf->isEnabled());
    d->cmb_logic[1]->setCurrentIndex(ODER);
    EXPECT_TRUE(d->cmb_choose[2]->isEnabled());
    EXPECT_FALSE(d->btn_ausf->isEnabled());  // row 2's "Nr" is empty

    // "Keine" above closes the rows below and resets their links.
    d->cmb_logic[0]->setCurrentIndex(KEINE);
    for (int r : {1, 2}) {
      for (QWidget* w : std::initializer_list<QWidget*>{d->cmb_choose[r], d->cmb_ver[r], d->txt_1[r], d->cmb_logic[r]})
        EXPECT_FALSE(w->isEnabled()) << r;
      EXPECT_EQ(d->cmb_logic[r]->currentIndex(), KEINE) << r;
    }
    EXPECT_EQ(d->txt_1[1]->text(), QStringLiteral("7"));  // kept, but not used
    // Only rows in use are tested: row 0 with its "12" decides alone, whatever the closed rows
    // still hold.
    EXPECT_TRUE(d->btn_ausf->isEnabled());

    // Each row in use passes its own test.
    d->cmb_choose[0]->setCurrentIndex(fBemerkung);
    d->cmb_logic[0]->setCurrentIndex(UND);
    d->txt_1[1]->clear();
    // The detour over fTitel makes the change of field take place. Row 1 already stands on fNr,
    // and setting the same index again emits no signal.
    d->cmb_choose[1]->setCurrentIndex(fTitel);
    d->cmb_choose[1]->setCurrentIndex(fNr);
    // Row 0 passes with an empty box because its field may stay blank, row 1 does not. A pass in
    // one row must not cover for another.
    EXPECT_FALSE(d->btn_ausf->isEnabled());
    // The rule is also asked directly, so that the state of the button and the answer of the
    // function cannot drift apart.
    EXPECT_FALSE(d->CanExecuteFilter());
  });
}

TEST_F(FilterDialogTest, FieldsShowTheirValueControl) {
  WithDialog([](frm_filter* d) {
    // The table is built inside the callback because it holds pointers to controls of the dialog
    // that is open.
    struct Case {
      int field;
      QWidget* shown;
      QStringList ops;
    } cases[] = {
        {fAuflage, d->cmb_aufl[0], {"IST", "UNGLEICH", "KLEINER", "GRÖßER"}},
        {fGelesen, d->cmb_gel[0], {"IST"}},
        {fRisszeichnung, d->cmb_gel[0], {"IST"}},
        {fDatum, d->dtp_datum[0], {"IST", "UNGLEICH", "KLEINER", "GRÖßER"}},
        {fVerleihdatum, d->dtp_datum[0], {"IST", "UNGLEICH", "KLEINER", "GRÖßER"}},
        {fZustand, d->cmb_univ[0], {"IST", "UNGLEICH", "ÄHNLICH"}},
        {fZyklus, d->txt_1[0], {"IST", "UNGLEICH", "KLEINER", "GRÖßER"}},
        {fKaufpreis, d->txt_1[0], {"IST", "UNGLEICH", "KLEINER", "GRÖßER"}},
        {fKritik, d->txt_1[0], {"IST", "UNGLEICH", "ÄHNLICH"}},
    };
    // Index 3 is "-3-", away from the preset "-1-". It is set before the loop, so that the check
    // after it shows the choice surviving each change of field.
    d->cmb_aufl[0]->setCurrentIndex(3);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.field);
      d->cmb_choose[0]->setCurrentIndex(c.field);
      // The comparison works both ways: the control named in the case must be visible and the
      // other four hidden.
      for (QWidget* w : std::initializer_list<QWidget*>{d->cmb_aufl[0], d->cmb_gel[0], d->cmb_univ[0], d->txt_1[0],
                                                        d->dtp_datum[0]})
        EXPECT_EQ(w->isVisible(), w == c.shown);
      EXPECT_EQ(Items(d->cmb_ver[0]), c.ops);
      // The operator list is exchanged along with the field and starts on its first entry, "IST".
      EXPECT_EQ(d->cmb_ver[0]->currentIndex(), 0);
      // The link does not wait for a value: it is enabled for fZyklus too, where the empty box
      // still holds back the button.
      EXPECT_TRUE(d->cmb_logic[0]->isEnabled());
      // An empty box holds back "Zyklus", not "Kaufpreis" or "Kritik".
      EXPECT_EQ(d->btn_ausf->isEnabled(), c.field != fZyklus);
    }
    EXPECT_EQ(d->cmb_aufl[0]->currentIndex(), 3);  // the choice stays
    d->cmb_choose[0]->setCurrentIndex(fDatum);
    EXPECT_EQ(d->dtp_datum[0]->date(), QDate::currentDate());
    EXPECT_EQ(d->dtp_datum[0]->displayFormat(), QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(d->dtp_datum[0]->minimumDate(), QDate(1901, 1, 1));
    EXPECT_EQ(d->dtp_datum[0]->maximumDate(), QDate(2029, 12, 31));

    // "ÄHNLICH" on a value list types the value instead.
    d->cmb_choose[0]->setCurrentIndex(fZustand);
    // "ÄHNLICH" needs a piece of text rather than a whole stored value, so the box replaces the
    // list. It starts empty and holds back the button until something is typed.
    d->cmb_ver[0]->setCurrentIndex(AEHNLICH);
    EXPECT_TRUE(d->txt_1[0]->isVisible());
    EXPECT_FALSE(d->cmb_univ[0]->isVisible());
    EXPECT_EQ(d->txt_1[0]->text(), QString());
    EXPECT_FALSE(d->btn_ausf->isEnabled());
    TypeInto(d->txt_1[0], QStringLiteral("g"));
    EXPECT_TRUE(d->btn_ausf->isEnabled());
    d->cmb_ver[0]->setCurrentIndex(IST);
    EXPECT_TRUE(d->cmb_univ[0]->isVisible());
    EXPECT_FALSE(d->txt_1[0]->isVisible());
    // Back on "IST" the entry chosen in the list is the value, so the button no longer depends on
    // the box.
    EXPECT_TRUE(d->btn_ausf->isEnabled());
  });
}

TEST_F(FilterDialogTest, ValueListsAreTheStoredValuesTrimmed) {
  // Stored with two blanks before the name and one after it; the list for fVerlag must show the
  // name without them. Both rows go in before the dialog opens, so that its lists can take them
  // up.
  RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (5, 9, '  Moewig ');"));
  // A NULL must not turn into an entry of its own, neither an empty line nor a second "<LEER>".
  RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (12, 9, NULL);"));
  WithDialog([](frm_filter* d) {
    // "Ärger" is expected ahead of "Clark Darlton", so the order is that of a German reader; by
    // character code it would come after "Zebra". "<LEER>" stands behind the values, outside their
    // order, and is missing only for fAutor. A field without stored values, as fGenre here, still
    // offers it.
    struct Case {
      int field;
      QStringList items;
    } cases[] = {
        {fAutor, {"Ärger", "Clark Darlton", "K. H. Scheer", "Kurt Mahr", "William Voltz", "Zebra"}},
        {fTiBiZeichner, {"Alfred Kelsner", "Johnny Bruck", "<LEER>"}},
        {fIlluZeichner, {"Bruck", "Ingolf", "Kelsner", "<LEER>"}},
        {fRiZeZeichner, {"Ingolf", "<LEER>"}},
        {fZustand, {"gut", "schlecht", "<LEER>"}},
        {fVerlag, {"Moewig", "<LEER>"}},
        {fGenre, {"<LEER>"}},
        {fVerliehenAn, {"Hans", "<LEER>"}},
        {fSerienlink, {"Atlan Heftromane", "Perry Rhodan Heftromane", "Perry Rhodan Taschenbücher", "<LEER>"}},
    };
    for (const Case& c : cases) {
      d->cmb_choose[0]->setCurrentIndex(c.field);
      EXPECT_EQ(Items(d->cmb_univ[0]), c.items) << c.field;
      // The first entry is chosen as soon as the list is filled, so a value list starts with a
      // value.
      EXPECT_EQ(d->cmb_univ[0]->currentIndex(), 0) << c.field;
    }
  });
}

TEST_F(FilterDialogTest, TextBoxesTakeOnlyWhatTheFieldHolds) {
  WithDialog([](frm_filter* d) {
    // Typed and pasted text are checked apart, each with what must remain of it. For fZyklus
    // "xXa7v-" leaves "xX7v": Roman digits in either case and decimal digits stay. A comma or
    // point stays in fKaufpreis but is dropped in fExemplare, where "12,5" becomes "125".
    struct Case {
      int field;
      const char* typed;
      const char* kept;
      const char* pasted;
      const char* pastedKept;
    } cases[] = {
        {fNr, "1a2-3", "123", "4 5x6", "456"},
        {fZyklus, "xXa7v-", "xX7v", "x1-Yv9", "x1v9"},
        {fKaufpreis, "12,50", "12,50", "5.5 €", "5.5"},
        {fExemplare, "12,5", "125", "5.5", "55"},
        {fLinkZu, "7b", "7", "Nr. 9", "9"},
        {fTitel, "Kirk's [*?#] Ä", "Kirk's [*?#] Ä", "Zeile 1\r\nZeile 2", "Zeile 1Zeile 2"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      d->cmb_choose[0]->setCurrentIndex(c.field);
      TypeInto(d->txt_1[0], QString::fromUtf8(c.typed));
      EXPECT_EQ(d->txt_1[0]->text(), QString::fromUtf8(c.kept));
      // Backspace arrives as the character "\b" and must get through the filter although it is no
      // digit: "123" becomes "12".
      TypeInto(d->txt_1[0], QStringLiteral("\b"));
      EXPECT_EQ(d->txt_1[0]->text(), QString::fromUtf8(c.kept).chopped(1));
      d->txt_1[0]->clear();
      // Pasting brings its text in without a key press for each character, so a filter on keys
      // alone would let it all in. In fTitel the line break vanishes without a blank in its place.
      QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
      d->txt_1[0]->paste();
      EXPECT_EQ(d->txt_1[0]->text(), QString::fromUtf8(c.pastedKept));
      d->txt_1[0]->clear();
    }
    d->cmb_choose[0]->setCurrentIndex(fTitel);
    // The limit of 50 cuts off the last ten of 60 typed characters.
    TypeInto(d->txt_1[0], QString(60, QLatin1Char('T')));
    EXPECT_EQ(d->txt_1[0]->text().size(), 50);
  });
}

// The text is selected a moment after the box gets the focus, once events are processed. A key
// typed in between must cancel that selection, or the next key would replace what was typed.
TEST_F(FilterDialogTest, FocusSelectsTheTextButKeepsAKeyTypedAtOnce) {
  WithDialog([](frm_filter* d) {
    // Focus events reach the widgets only in the active window.
    QApplication::setActiveWindow(d);
    for (platform::TextBox* box : {d->txt_1[0], d->txt_archiv1}) {
      box->setText(QStringLiteral("12"));
      // The focus has to leave first: setFocus on a widget that already has it sends no focus
      // event, and nothing would be selected.
      d->btn_beend->setFocus();
      box->setFocus();
      QCoreApplication::processEvents();
      EXPECT_EQ(box->selectedText(), QStringLiteral("12"));
      d->btn_beend->setFocus();
      box->setFocus();
      // Puts the cursor behind "12" without marking anything, so that the "3" is added at the end.
      box->end(false);
      TypeInto(box, QStringLiteral("3"));  // before the selection comes
      QCoreApplication::processEvents();
      TypeInto(box, QStringLiteral("4"));
      // Had the late selection still come, the "4" would have replaced "123" and left only "4".
      EXPECT_EQ(box->text(), QStringLiteral("1234"));
    }
  });
}

TEST_F(FilterDialogTest, EnterMovesPastTheRow) {
  WithDialog([](frm_filter* d) {
    // The text box: to "&Ausführen" when it can run.
    d->txt_1[0]->setFocus();
    TypeInto(d->txt_1[0], QStringLiteral("12"));
    Enter(d->txt_1[0]);
    EXPECT_EQ(d->focusWidget(), d->btn_ausf);
    // A date picker of row 0: to its link; a link showing "Keine": on.
    d->cmb_choose[0]->setCurrentIndex(fDatum);
    d->dtp_datum[0]->setFocus();
    Enter(d->dtp_datum[0]);
    EXPECT_EQ(d->focusWidget(), d->cmb_logic[0]);
    Enter(d->cmb_logic[0]);
    EXPECT_EQ(d->focusWidget(), d->btn_ausf);
    // Row 2's value list goes to "&Ausführen".
    d->cmb_logic[0]->setCurrentIndex(UND);
    // Row 1 is complete without typing, as fGelesen always has "Ja" or "Nein" chosen. Its link
    // then opens row 2, which must happen before setFocus there, since a disabled widget does not
    // take the focus.
    d->cmb_choose[1]->setCurrentIndex(fGelesen);
    d->cmb_logic[1]->setCurrentIndex(ODER);
    d->cmb_logic[1]->setFocus();
    Enter(d->cmb_logic[1]);  // a link other than "Keine" stays
    EXPECT_EQ(d->focusWidget(), d->cmb_logic[1]);
    d->cmb_choose[2]->setCurrentIndex(fZustand);
    d->cmb_univ[2]->setFocus();
    // Row 2 has no visible link to stop at, unlike rows 0 and 1.
    Enter(d->cmb_univ[2]);
    EXPECT_EQ(d->focusWidget(), d->btn_ausf);
    d->cmb_gel[1]->setFocus();
    Enter(d->cmb_gel[1]);
    EXPECT_EQ(d->focusWidget(), d->cmb_logic[1]);
    // A disabled link does not take the focus.
    d->cmb_logic[0]->setCurrentIndex(KEINE);
    d->cmb_choose[0]->setCurrentIndex(fAuflage);
    // Disabled by hand and only after the field is chosen, because choosing a field enables the
    // link again.
    d->cmb_logic[0]->setEnabled(false);
    d->cmb_aufl[0]->setFocus();
    Enter(d->cmb_aufl[0]);
    EXPECT_EQ(d->focusWidget(), d->cmb_aufl[0]);
    // The keyword boxes move on too.
    d->txt_archiv2->setFocus();
    Enter(d->txt_archiv2);
    EXPECT_EQ(d->focusWidget(), d->btn_ausf);
    // Enter on the focused button runs the filter.
    d->cmb_choose[0]->setCurrentIndex(fGelesen);
    d->btn_ausf->setFocus();
    Enter(d->btn_ausf);
    EXPECT_FALSE(d->isVisible());
  });
  // Asked after the dialog is gone: the run must leave the result showing in the main window.
  EXPECT_TRUE(FilterShown());
}

// Esc has two meanings here, and the open list comes first. The last Esc, with no list open,
// closes the dialog.
TEST_F(FilterDialogTest, EscWithAnOpenListClosesOnlyTheList) {
  WithDialog([](frm_filter* d) {
    for (QComboBox* combo : {d->cmb_choose[0], d->cmb_ver[0], d->cmb_aftype}) {
      const QString chosen = combo->currentText();
      EXPECT_TRUE(EscClosesOnlyTheList(combo)) << chosen.toStdString();
      // Closing the list this way must not take over the entry that was highlighted in it.
      EXPECT_EQ(combo->currentText(), chosen);
    }
    KeyToWindow(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
}

TEST_F(FilterDialogTest, ClosingWithoutAResultLeavesFilterMode) {
  struct Way {
    const char* name;
    std::function<void(frm_filter*)> close;
  } ways[] = {
      {"Esc", [](frm_filter* d) { KeyTo(d->txt_1[0], Qt::Key_Escape); }},
      {"Schließen", [](frm_filter* d) { d->btn_beend->click(); }},
      {"close box", [](frm_filter* d) { d->close(); }},
      {"after an empty result", [](frm_filter* d) {
         // The run for number 3 finds nothing and keeps the dialog open for another try. Closing
         // it after that must still count as leaving without a result.
         TypeInto(d->txt_1[0], QStringLiteral("3"));
         d->btn_ausf->click();
         EXPECT_TRUE(d->isVisible());
         d->close();
       }},
  };
  // All ways run one after another on the same main window, so each later round also shows that
  // the dialog opens again after the mode was left.
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    WithDialog([&](frm_filter* d) {
      way.close(d);
      EXPECT_FALSE(d->isVisible());
    });
    // The counterpart of the state checked while the dialog is open: the button and the menu mark
    // are off, import is back, and the menu text has its dots again.
    EXPECT_FALSE(win()->button(QStringLiteral("filter"))->isChecked());
    EXPECT_TRUE(win()->button(QStringLiteral("import"))->isEnabled());
    EXPECT_TRUE(win()->mnu_import->isEnabled());
    EXPECT_FALSE(win()->mnu_filter->isChecked());
    EXPECT_EQ(win()->mnu_filter->text(), QStringLiteral("Filter ..."));
    EXPECT_EQ(g_CurrentGrid, list());
    EXPECT_TRUE(list()->visible());
  }
}

}  // namespace
