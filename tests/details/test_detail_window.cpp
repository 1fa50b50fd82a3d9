/*
 * Checks the detail window as a whole: how it starts in its two modes, what its tabs show, what
 * Esc does, and when closing it asks first. The tests either open the window directly on an entry
 * or run the main window's commands, where a callback queued beforehand acts inside the modal
 * window. Answers to message boxes are queued in the same way, before the step that brings up the
 * box, and the boxes shown are counted afterwards. The flags g_DetailChanged and g_DetailEditable
 * are shared with the window and read along the way.
 */
#include "detail_fixture.h"
#include "keyinput.h"

#include "core/globals.h"
#include "listgrids/gridrows.h"
#include "platform/listview.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <functional>

namespace {

using platform::TwipsToPixels;

// The Active group is named outright, so focus and enabled state don't influence the colour. A
// field counts as grey when this equals ButtonFace().
QColor FieldColour(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

// True when w or one of its parts has the focus.
bool HasFocusWithin(const QWidget* w) {
  // There may be no focused widget at all, which counts as no. Parts are included because an
  // editable combo or a list with an open editor holds the focus in a child.
  const QWidget* f = QApplication::focusWidget();
  return f && (f == w || w->isAncestorOf(f));
}

// Compared in full, line breaks included, so a change to the wording in the window has to be made
// here too.
const QString kCloseQuestion =
    QStringLiteral("Es wurden Änderungen an den\nDetaildaten vorgenommen.\n\nSchließen ohne zu speichern?");

}  // namespace

using DetailFrameTest = DetailWindowTest;

// The two modes of the start, on an entry with every row.
TEST_F(DetailFrameTest, StartsReadOnlyOrEditable) {
  // Details, artwork and link all have a row, so that a control left empty can't be explained by
  // absent data.
  InsertDetails(12, QStringLiteral("1995-03-02"), QStringLiteral("Sub"), {QStringLiteral("Atlan")}, QStringLiteral("Text"));
  InsertGestaltung(12, QStringLiteral("Johnny Bruck"), QStringLiteral("Alfred Kelsner"), true, QStringLiteral("Jet"),
                   QStringLiteral("Rudolf Zengerle"));
  InsertLink(12, 1, 3, QStringLiteral("Teil 1 von 2"), OpenList());
  for (const bool editable : {false, true}) {
    SCOPED_TRACE(editable ? "editable" : "read-only");
    Open(12, editable);
    EXPECT_EQ(detail->windowTitle(), QStringLiteral("Detailinfo [#12]"));
    EXPECT_EQ(detail->frm_det->title(), QStringLiteral("Zu Perry Rhodan Nummer 12"));
    EXPECT_EQ(detail->tab_detail->currentIndex(), 0);
    EXPECT_FALSE(detail->frm_det->isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{detail->frm_kg, detail->frm_rize, detail->frm_status, detail->frm_links})
      EXPECT_TRUE(w->isHidden()) << w->metaObject()->className();
    // Loading fills many controls from code, and none of that may count as a change in either
    // mode.
    EXPECT_FALSE(g_DetailChanged);
    EXPECT_FALSE(detail->btn_ok->isEnabled());

    // The row of buttons: shown in an editable window, cut off otherwise.
    EXPECT_EQ(detail->btn_ok->isHidden(), !editable);
    EXPECT_EQ(detail->btn_nok->isHidden(), !editable);
    EXPECT_EQ(detail->btn_nok->isEnabled(), editable);
    if (editable) {
      // The button row is cut off by the window's height and not just hidden: the read-only window
      // ends at or above the top of the buttons, the editable one below their bottom edge.
      EXPECT_EQ(detail->height(), TwipsToPixels(5355));
      EXPECT_LE(detail->btn_ok->geometry().bottom(), detail->height());
    } else {
      EXPECT_LE(detail->height(), detail->btn_ok->geometry().top());
      EXPECT_LT(detail->height(), TwipsToPixels(5260));
    }

    // Editing controls or the read-only text boxes in their places.
    EXPECT_EQ(detail->cal_erst->isHidden(), !editable);
    EXPECT_EQ(detail->txt_erst->isHidden(), editable);
    EXPECT_EQ(detail->cal_erst->date(), QDate(1995, 3, 2));
    EXPECT_EQ(detail->txt_erst->text(), QStringLiteral("Donnerstag, 2. März 1995"));
    for (QComboBox* c : {detail->cmb_tibi, detail->cmb_illu, detail->cmb_rize}) EXPECT_EQ(c->isHidden(), !editable);
    for (QLineEdit* t : {static_cast<QLineEdit*>(detail->txt_tibi), static_cast<QLineEdit*>(detail->txt_illu),
                         static_cast<QLineEdit*>(detail->txt_rize)})
      EXPECT_EQ(t->isHidden(), editable);
    EXPECT_EQ(editable ? detail->cmb_rize->currentText() : detail->txt_rize->text(), QStringLiteral("Rudolf Zengerle"));

    for (QWidget* w : std::initializer_list<QWidget*>{detail->chk_rize, detail->chk_valid, detail->btn_del,
                                                      detail->btn_neu, detail->btn_edit})
      EXPECT_EQ(w->isEnabled(), editable) << w->metaObject()->className();
    EXPECT_EQ(detail->liv_personen->labelEditAutomatic(), editable);
    for (platform::ListView* l : {detail->liv_status, detail->liv_links}) {
      EXPECT_EQ(l->toolTip(), editable ? QStringLiteral("Doppelklick zum Bearbeiten") : QString());
      EXPECT_EQ(l->gridLines(), editable);
    }

    if (!editable) {
      // All the fields of all four tabs are named here, so a field added to the window should join
      // the list if it is to turn grey when read-only.
      for (QWidget* w : std::initializer_list<QWidget*>{detail->txt_utitel, detail->liv_personen, detail->txt_inhalt,
                                                        detail->txt_erst, detail->txt_tibi, detail->txt_illu,
                                                        detail->txt_objekt, detail->txt_rize, detail->liv_status,
                                                        detail->liv_links})
        EXPECT_EQ(FieldColour(w), ButtonFace()) << w->metaObject()->className();
    } else {
      EXPECT_NE(FieldColour(detail->txt_utitel), ButtonFace());
    }
  }
}

// An entry without any row: nine empty character rows, a proposed date, no
// artwork, nothing marked.
TEST_F(DetailFrameTest, StartsOnAnEntryWithoutRows) {
  Open(3, true);
  // A list of nine empty strings, so this checks the number of rows and their being blank in one
  // go.
  EXPECT_EQ(ListColumn(detail->liv_personen, 0), QStringList(9));
  EXPECT_EQ(detail->cal_erst->date(), QDate::currentDate());
  EXPECT_TRUE(detail->chk_valid->isChecked());
  EXPECT_EQ(detail->cmb_tibi->currentText(), QString());
  EXPECT_EQ(detail->cmb_illu->currentText(), QString());
  EXPECT_FALSE(detail->chk_rize->isChecked());
  EXPECT_FALSE(detail->txt_objekt->isEnabled());
  EXPECT_FALSE(detail->cmb_rize->isEnabled());
  // The status list has its 19 rows even when nothing is stored, whereas the link list has one per
  // link and is empty here.
  EXPECT_EQ(detail->liv_status->count(), 19);
  EXPECT_EQ(detail->liv_links->count(), 0);
  EXPECT_FALSE(g_DetailChanged);
  EXPECT_FALSE(detail->btn_ok->isEnabled());
}

// Each tab shows its own frames; choosing one, also the one already
// chosen, never marks the window changed.
TEST_F(DetailFrameTest, TabsShowTheirFrames) {
  Open(7, true);
  Show();
  const struct {
    int tab;
    bool texts, pictures, status, links;
  } cases[] = {
      {1, false, true, false, false}, {2, false, false, true, false}, {3, false, false, false, true},
      {3, false, false, false, true}, {0, true, false, false, false}, {2, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    // The page list is brought up before each click, so that the choice of a tab has something to
    // hide.
    detail->lst_illu->show();
    ClickTab(c.tab);
    EXPECT_EQ(detail->tab_detail->currentIndex(), c.tab);
    EXPECT_EQ(detail->frm_det->isVisible(), c.texts);
    EXPECT_EQ(detail->frm_kg->isVisible(), c.pictures);
    EXPECT_EQ(detail->frm_rize->isVisible(), c.pictures);
    EXPECT_EQ(detail->frm_status->isVisible(), c.status);
    EXPECT_EQ(detail->frm_links->isVisible(), c.links);
    EXPECT_FALSE(detail->lst_illu->isVisible());
    if (c.links) {
      EXPECT_TRUE(HasFocusWithin(detail->liv_links));
    }
    EXPECT_FALSE(g_DetailChanged);
    EXPECT_FALSE(detail->btn_ok->isEnabled());
  }
}

// Leaving an edit by changing the tab: an open status editor is ended and
// its value dropped; "Texte" hides an open person combo without storing it.
TEST_F(DetailFrameTest, ChoosingATabEndsOpenEdits) {
  InsertDetails(7, QStringLiteral("1995-03-02"), QString(), {QStringLiteral("Atlan")}, QString());
  InsertStatus(7, 4, QStringLiteral("Händler"));
  Open(7, true);
  Show();

  detail->liv_personen->selectRow(0);
  detail->liv_personen_DblClick();
  ASSERT_TRUE(detail->cmb_floatP->isVisible());
  detail->cmb_floatP->setEditText(QStringLiteral("Perry"));
  // Tab 0 is already in front, so no change of tab takes place. The click itself has to end the
  // edit, and "Perry" must not reach the row.
  ClickTab(0);
  EXPECT_TRUE(detail->cmb_floatP->isHidden());
  EXPECT_EQ(detail->liv_personen->text(0), QStringLiteral("Atlan"));

  ClickTab(2);
  // Rows count from 0, so the status stored under number 4 stands in row 3.
  detail->liv_status->selectRow(3);
  detail->liv_status_DblClick();
  ASSERT_TRUE(detail->txt_float->isVisible());
  detail->txt_float->setText(QStringLiteral("Flohmarkt"));
  // Goes away and comes back, because the editor would be out of sight on another tab anyway. Back
  // on its own tab it must still be hidden, and the old value must stand in the row.
  ClickTab(1);
  ClickTab(2);
  EXPECT_TRUE(detail->txt_float->isHidden());
  EXPECT_FALSE(detail->liv_status->rowBold(3));
  EXPECT_EQ(detail->liv_status->text(3, 0), QStringLiteral("Händler"));
  EXPECT_FALSE(g_DetailChanged);
}

// The first Esc belongs to the dropped list and leaves both the window and the chosen name as they
// were. Once the lists are closed, the next Esc goes to the window and closes it.
TEST_F(DetailFrameTest, EscWithAnOpenListClosesOnlyTheList) {
  InsertGestaltung(7, QStringLiteral("Johnny Bruck"), QStringLiteral("Ralph Voltz"), false, QString(), QString());
  // Read-only, so that closing asks nothing.
  Open(7, false);
  Show();
  detail->tab_detail->setCurrentIndex(1);
  QApplication::processEvents();
  for (QComboBox* combo : {detail->cmb_tibi, detail->cmb_illu}) {
    const QString chosen = combo->currentText();
    EXPECT_TRUE(EscClosesOnlyTheList(combo)) << chosen.toStdString();
    EXPECT_EQ(combo->currentText(), chosen);
  }
  KeyToWindow(detail.get(), Qt::Key_Escape);
  EXPECT_FALSE(detail->isVisible());
}

// Esc closes the window, except where a floating editor or the page list
// has the focus: they end their own state and the window stays.
TEST_F(DetailFrameTest, EscClosesUnlessAFloatingEditorHasTheFocus) {
  struct Case {
    const char* name;
    std::function<QWidget*(frm_detail*)> focus;  // gives the focus, returns the control
    bool closes;
  };
  // In the first three cases the control has no state of its own to end and the window closes. The
  // others open a floating control first, and Esc must hide that control while the window stays.
  const Case cases[] = {
      {"subtitle", [](frm_detail* d) { d->txt_utitel->setFocus(); return d->txt_utitel; }, true},
      {"character list", [](frm_detail* d) { d->liv_personen->setFocus(); return d->liv_personen; }, true},
      {"date picker", [](frm_detail* d) { d->cal_erst->setFocus(); return d->cal_erst; }, true},
      {"person combo",
       [](frm_detail* d) {
         d->liv_personen->selectRow(0);
         d->liv_personen_DblClick();
         return d->cmb_floatP;
       },
       false},
      {"status combo",
       [](frm_detail* d) {
         d->tab_detail->setCurrentIndex(2);
         // The row decides which editor a double click opens: row 2 gets the combo, row 1 in the
         // next case the text box.
         d->liv_status->selectRow(2);
         d->liv_status_DblClick();
         return d->cmb_float;
       },
       false},
      {"status text box",
       [](frm_detail* d) {
         d->tab_detail->setCurrentIndex(2);
         d->liv_status->selectRow(1);
         d->liv_status_DblClick();
         return d->txt_float;
       },
       false},
      {"page list",
       [](frm_detail* d) {
         d->tab_detail->setCurrentIndex(1);
         // Filled and shown by hand, so the case doesn't depend on artwork data or on the button
         // that normally brings up the list.
         d->lst_illu->addItem(QStringLiteral("Seite 012"));
         d->lst_illu->show();
         d->lst_illu->setFocus();
         return d->lst_illu;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case, as some of them close it.
    Open(7, true);
    Show();
    QWidget* control = c.focus(detail.get());
    QApplication::processEvents();
    ASSERT_TRUE(HasFocusWithin(control));
    SendKey(Qt::Key_Escape);
    EXPECT_EQ(detail->isVisible(), !c.closes);
    if (!c.closes) {
      EXPECT_TRUE(control->isHidden());
    }
    // Nothing was changed, so Esc may not bring up the question in any of the cases.
    EXPECT_TRUE(env.boxes.shown().empty());
  }
}

// Every way of closing asks before changes are lost; Cancel keeps the
// window as it was, OK closes it.
TEST_F(DetailFrameTest, ClosingWithChangesAsksFirst) {
  struct Way {
    const char* name;
    std::function<void(frm_detail*)> close;
  };
  const Way ways[] = {
      {"close button", [](frm_detail* d) { d->btn_nok->click(); }},
      {"Esc",
       [](frm_detail* d) {
         d->txt_utitel->setFocus();
         SendKey(Qt::Key_Escape);
       }},
      {"close box", [](frm_detail* d) { d->close(); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    Open(7, true);
    Show();
    detail->txt_utitel->setFocus();
    TypeKeys(QStringLiteral("Neu"));
    ASSERT_TRUE(g_DetailChanged);
    // The count starts from 0 for each way of closing: one box after Cancel, two after OK.
    env.boxes.clear();

    // The answer has to be waiting before the window is closed, because the box is answered while
    // the call is still running.
    env.boxes.queue(platform::mb::kCancel);
    w.close(detail.get());
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, kCloseQuestion);
    EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Sicherheits Rückfrage"));
    // The second button is Cancel, so pressing Enter without reading keeps the changes.
    EXPECT_EQ(env.boxes.shown()[0].style,
              platform::mb::kOkCancel | platform::mb::kQuestion | platform::mb::kDefaultButton2);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->txt_utitel->text(), QStringLiteral("Neu"));
    // After Cancel the flag must still be set. If it were cleared, the next attempt would close
    // without asking and the typed text would be lost.
    EXPECT_TRUE(g_DetailChanged);
    EXPECT_TRUE(detail->btn_ok->isEnabled());

    env.boxes.queue(platform::mb::kOk);
    w.close(detail.get());
    EXPECT_EQ(env.boxes.shown().size(), 2u);
    EXPECT_FALSE(detail->isVisible());
  }
}

// No question without changes, nor in a read-only window whatever was typed.
TEST_F(DetailFrameTest, ClosingWithoutChangesAsksNothing) {
  for (const bool editable : {true, false}) {
    SCOPED_TRACE(editable ? "editable, unchanged" : "read-only, typed into");
    Open(7, editable);
    Show();
    // The letter is typed to show that a read-only field neither takes it nor sets the flag that
    // leads to the question.
    if (!editable) {
      detail->txt_utitel->setFocus();
      TypeKeys(QStringLiteral("x"));
    }
    detail->close();
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_FALSE(detail->isVisible());
  }
}

// The main window's two commands open the window of the current row in
// their mode, and nothing on a row without a number.
TEST_F(DetailFrameTest, CommandsOpenNothingOnABlankRow) {
  struct Command {
    const char* name;
    void (frm_velmora::*run)();
    bool editable;
  };
  const Command commands[] = {
      {"De&tail Bearbeiten", &frm_velmora::mnu_detail_b_Click, true},
      {"Detail &Anzeigen", &frm_velmora::mnu_detail_Click, false},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    // The commands work on the current grid and its current row, so both are set up first. Row 0
    // is excluded, hence at least 1.
    g_CurrentGrid = list();
    ASSERT_GE(FindRowByNr(7), 1);
    const int shownBefore = modal.shownCount();
    // Starts with the wrong value, so the test fails if the callback never runs.
    bool editableInside = !c.editable;
    // The mode has to be read while the window is open, since the flag is expected to be off again
    // once the command returns.
    modal.queue([&](QDialog*) { editableInside = g_DetailEditable; });
    (win()->*c.run)();
    EXPECT_EQ(modal.shownCount(), shownBefore + 1);
    EXPECT_EQ(modal.captions().back(), QStringLiteral("Detailinfo [#7]"));
    EXPECT_EQ(editableInside, c.editable);
    EXPECT_FALSE(g_DetailEditable);

    // Column 0 holds the number. With it blank the command must show no window, so the count stays
    // where the first run left it, and the editable flag must not remain set either.
    list()->setTextMatrix(list()->row(), 0, QString());
    (win()->*c.run)();
    EXPECT_EQ(modal.shownCount(), shownBefore + 1);
    EXPECT_FALSE(g_DetailEditable);
    // Puts the number back, as the next command looks for row 7 again.
    list()->setTextMatrix(list()->row(), 0, QStringLiteral("7"));
  }
}

// Shown modally as the program does, the window stays while the question
// is answered Cancel and its loop ends once it is answered OK.
TEST_F(DetailFrameTest, ModalWindowEndsOnlyWhenTheQuestionAllows) {
  g_CurrentGrid = list();
  ASSERT_GE(FindRowByNr(7), 1);
  bool stayed = false;
  // Queued before the command, which doesn't return until the window's loop has ended. The steps
  // in here therefore run while the window is open.
  modal.queue([&](QDialog* dialog) {
    auto* window = static_cast<frm_detail*>(dialog);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(window->txt_utitel, &key);
    ASSERT_TRUE(g_DetailChanged);
    env.boxes.queue(platform::mb::kCancel);
    window->btn_nok->click();
    // Noted here and checked after the loop, because the window no longer exists by then.
    stayed = window->isVisible();
    env.boxes.queue(platform::mb::kOk);
    window->btn_nok->click();
  });
  win()->mnu_detail_b_Click();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(env.boxes.shown().size(), 2u);
  // Ending the loop must also do away with the window, leaving no instance registered.
  EXPECT_EQ(frm_detail::instance(), nullptr);
}
