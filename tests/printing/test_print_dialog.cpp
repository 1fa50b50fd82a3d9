/*
 * Drives the print dialog through its own widgets and checks what a user would see: the choices
 * offered, which controls are usable, how ranges are corrected and when the dialog goes away. A
 * test starts the main window with a set of entries, opens the dialog, acts on it and reads the
 * widgets back. frm_print::instance() and QPointer work as a pair here: the first tells whether a
 * dialog is registered, the second turns null once the object is really destroyed. Closing only
 * takes full effect after Settle(), so checks for destruction come after it.
 */
#include "core/globals.h"
#include "core/status.h"
#include "keyinput.h"
#include "listgrids/gridlayout.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"
#include "print_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>

namespace {

// Reads the rows in order, so one comparison covers the number of entries, their texts and their
// sequence.
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// The dialog shown and active, so that the focus moves as the user moves it.
frm_print* Activate(frm_print* d) {
  d->show();
  // activateWindow() only asks the window system. setActiveWindow() makes the dialog active within
  // Qt at once, and processEvents() delivers the focus events before a test goes on.
  d->activateWindow();
  QApplication::setActiveWindow(d);
  QCoreApplication::processEvents();
  return d;
}

using PrintDialogTest = PrintTest;

TEST_F(PrintDialogTest, TheMainWindowOpensOneModelessDialog) {
  StartWith(DefaultEntries());
  EXPECT_EQ(frm_print::instance(), nullptr);
  win()->mnu_print->trigger();
  // The QPointer does not own the dialog. It turns null when the dialog is destroyed, where a
  // plain pointer would dangle.
  QPointer<frm_print> d = frm_print::instance();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Listen Ausdruck"));
  EXPECT_EQ(d->parentWidget(), win());
  EXPECT_EQ(modal.shownCount(), 0);
  // The toolbar button and the menu again: the same dialog to the front.
  win()->tbar_user_ButtonClick(QStringLiteral("print"));
  win()->mnu_print_Click();
  EXPECT_EQ(frm_print::instance(), d);
  // instance() alone would not reveal a second dialog created beside the first, so the children of
  // the main window are counted too.
  EXPECT_EQ(win()->findChildren<frm_print*>().size(), 1);
  EXPECT_EQ(win()->mnu_print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
}

TEST_F(PrintDialogTest, SwitchingTheFilterOnOrOffAndQuittingCloseIt) {
  StartWith(DefaultEntries());
  QPointer<frm_print> d = Open();
  // On (the filter dialog comes back without a result) ...
  win()->mnu_filter_Click();
  // Deletion is deferred to the event loop. Without Settle() the pointer could still be set
  // although the dialog has been closed.
  Settle();
  EXPECT_TRUE(d.isNull());
  EXPECT_EQ(frm_print::instance(), nullptr);

  // ... and off.
  d = Open();
  ShowFilter({7});
  win()->button(QStringLiteral("filter"))->setChecked(true);
  win()->mnu_filter_Click();
  Settle();
  EXPECT_TRUE(d.isNull());
  // The current grid is the list again, which shows that this click took the way that switches the
  // filter off.
  EXPECT_EQ(g_CurrentGrid, list());

  d = Open();
  win()->Form_QueryUnload();
  Settle();
  EXPECT_TRUE(d.isNull());
}

TEST_F(PrintDialogTest, StartUpChecksTheOptionsAndOffersMatrixAndList) {
  StartWith(DefaultEntries());
  frm_print* d = Open();
  // The positions in this list match the constants of frm_print: kMatrix and kList serve as
  // indexes into it, so reordering the entries would change the meaning of every selection.
  EXPECT_EQ(Items(d->cmb_liste), QStringList({"-Matrix-", "-Liste-"}));
  EXPECT_EQ(d->cmb_liste->currentIndex(), frm_print::kMatrix);
  EXPECT_TRUE(d->chk_auflage->isChecked());
  EXPECT_TRUE(d->chk_zustand->isChecked());
  EXPECT_FALSE(d->chk_zust_immer->isChecked());
  EXPECT_TRUE(d->chk_zust_immer->isEnabled());
  EXPECT_FALSE(d->chk_savem->isChecked());
  EXPECT_TRUE(d->chk_landscape->isChecked());
  // The number range is filled in although the dialog opens in matrix mode, where these two boxes
  // are hidden. Switching to the list therefore finds usable values.
  EXPECT_EQ(d->txt_from->text(), QStringLiteral("3"));
  EXPECT_EQ(d->txt_to->text(), QStringLiteral("20"));
  EXPECT_FALSE(d->PrintBusy);
  EXPECT_EQ(d->ppDoc->OwnerWindow(), d);
  // isVisible() is true only if the parents are visible as well, so this holds only once the
  // dialog itself is on screen.
  EXPECT_TRUE(d->cmb_from->isVisible());
  EXPECT_FALSE(d->txt_from->isVisible());
  for (QWidget* w : std::initializer_list<QWidget*>{d->cmb_liste, d->cmb_from, d->cmb_to, d->txt_from, d->txt_to})
    EXPECT_EQ(w->font().family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(d->chk_zustand->text(), QStringLiteral("Zustand ("));
  EXPECT_EQ(d->chk_zust_immer->text(), QStringLiteral("immer)"));
  EXPECT_EQ(d->btn_print->text(), QStringLiteral("&Drucken"));
  EXPECT_EQ(d->btn_preview->text(), QStringLiteral("&Vorschau"));
  EXPECT_LT(d->btn_print->x(), d->btn_preview->x());
}

TEST_F(PrintDialogTest, TheModesSwitchTheRangeControlsAndTheMatrixOptions) {
  StartWith(DefaultEntries());
  frm_print* d = Open();
  // Collects the five flags in a fixed order, to be compared with one list per mode. isEnabled()
  // is also false when a parent is disabled, so this is the state the user meets, whichever widget
  // was switched off.
  auto matrixOptions = [d] {
    return QList<bool>({d->frm_savem->isEnabled(), d->chk_savem->isEnabled(), d->chk_auflage->isEnabled(),
                        d->chk_zustand->isEnabled(), d->chk_zust_immer->isEnabled()});
  };
  // Differs from the unticked start value, so a change of mode that reset the options would be
  // noticed below.
  d->chk_savem->setChecked(true);
  d->cmb_liste->setCurrentIndex(frm_print::kList);
  EXPECT_TRUE(d->txt_from->isVisible());
  EXPECT_TRUE(d->txt_to->isEnabled());
  EXPECT_FALSE(d->cmb_from->isVisible());
  EXPECT_FALSE(d->cmb_to->isVisible());
  EXPECT_EQ(matrixOptions(), QList<bool>({false, false, false, false, false}));
  EXPECT_TRUE(d->chk_landscape->isEnabled());
  // The values stay what they were.
  EXPECT_TRUE(d->chk_savem->isChecked());
  EXPECT_TRUE(d->chk_zustand->isChecked());

  d->cmb_liste->setCurrentIndex(frm_print::kMatrix);
  EXPECT_TRUE(d->cmb_from->isVisible());
  EXPECT_FALSE(d->txt_to->isVisible());
  EXPECT_EQ(matrixOptions(), QList<bool>({true, true, true, true, true}));

  // "immer)" goes with "Zustand (" ...
  d->chk_zustand->click();
  // The box needs two conditions at once: matrix mode and a ticked chk_zustand. Returning to
  // matrix mode must therefore not simply enable all five controls.
  EXPECT_FALSE(d->chk_zust_immer->isEnabled());
  // ... also across a change of mode.
  d->cmb_liste->setCurrentIndex(frm_print::kList);
  d->cmb_liste->setCurrentIndex(frm_print::kMatrix);
  EXPECT_FALSE(d->chk_zust_immer->isEnabled());
  d->chk_zustand->click();
  EXPECT_TRUE(d->chk_zust_immer->isEnabled());
}

TEST_F(PrintDialogTest, AFilterResultIsOfferedAndChosen) {
  StartWith(DefaultEntries());
  ShowFilter({7, 12});
  frm_print* d = Open();
  EXPECT_EQ(Items(d->cmb_liste), QStringList({"-Matrix-", "-Liste-", "-Filter-"}));
  // With a result at hand the filter is preselected, not the matrix as otherwise.
  EXPECT_EQ(d->cmb_liste->currentIndex(), frm_print::kFilter);
  // A filter result is printed as it stands, so neither a range nor a matrix option applies. Only
  // the paper orientation stays open to the user.
  for (QWidget* w : std::initializer_list<QWidget*>{d->cmb_from, d->cmb_to, d->txt_from, d->txt_to, d->chk_auflage,
                                                     d->chk_zustand, d->chk_savem, d->frm_savem, d->chk_zust_immer})
    EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(d->chk_landscape->isEnabled());
  CloseDialog();

  // A filter grid with only its blank row offers no "-Filter-".
  platform::FlexGrid* filter = win()->fg_filter;
  filter->setRows(2);
  // Row 1 still exists but has no text in any column. The dialog has to look at more than the
  // presence of a row below row 0.
  for (int c = 0; c < kListColumns; ++c) filter->setTextMatrix(1, c, QString());
  d = Open();
  EXPECT_EQ(Items(d->cmb_liste), QStringList({"-Matrix-", "-Liste-"}));
  EXPECT_EQ(d->cmb_liste->currentIndex(), frm_print::kMatrix);
}

TEST_F(PrintDialogTest, TheBlockListsFollowTheHighestNumber) {
  StartWith(DefaultEntries());
  // Blocks span a hundred numbers, but the first starts at 1. The count is maxNr / 100 + 1 in
  // whole numbers: 57 gives 1, 100 already gives 2, 2345 gives 24 with 2300 to 2399 as the last.
  // The texts are padded to six characters on the left.
  struct Case {
    int maxNr;
    int count;
    QString firstFrom, lastFrom, firstTo, lastTo;
  } cases[] = {
      {57, 1, "     1", "     1", "    99", "    99"},
      {100, 2, "     1", "   100", "    99", "   199"},
      {2345, 24, "     1", "  2300", "    99", "  2399"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxNr);
    // Set before Open(), since a new dialog builds its lists from this value. That is also why
    // each case closes its dialog at the end.
    g_MaxNr = c.maxNr;
    frm_print* d = Open();
    // A wrong count ends the test here, before the last row is read by an index that may not
    // exist.
    ASSERT_EQ(d->cmb_from->count(), c.count);
    ASSERT_EQ(d->cmb_to->count(), c.count);
    EXPECT_EQ(d->cmb_from->itemText(0), c.firstFrom);
    EXPECT_EQ(d->cmb_from->itemText(c.count - 1), c.lastFrom);
    EXPECT_EQ(d->cmb_to->itemText(0), c.firstTo);
    EXPECT_EQ(d->cmb_to->itemText(c.count - 1), c.lastTo);
    if (c.count > 2) {
      EXPECT_EQ(d->cmb_from->itemText(2), QStringLiteral("   200"));
      EXPECT_EQ(d->cmb_to->itemText(2), QStringLiteral("   299"));
    }
    EXPECT_EQ(d->cmb_from->currentIndex(), 0);
    EXPECT_EQ(d->cmb_to->currentIndex(), 0);
    CloseDialog();
  }
}

TEST_F(PrintDialogTest, TheFirstBlockNeverComesAfterTheLast) {
  StartWith(DefaultEntries());
  g_MaxNr = 2345;
  frm_print* d = Open();
  // Index n above 0 stands for n * 100 to n * 100 + 99. The box changed last wins and the other
  // follows it: choosing block 5 pulls the end from 299 to 599, and then choosing block 1 as the
  // end pulls the start from 500 back to 100.
  d->cmb_to->setCurrentIndex(2);    // ends at 299
  d->cmb_from->setCurrentIndex(5);  // starts at 500
  EXPECT_EQ(d->cmb_to->currentText(), QStringLiteral("   599"));
  d->cmb_to->setCurrentIndex(1);  // ends at 199
  EXPECT_EQ(d->cmb_from->currentText(), QStringLiteral("   100"));
}

TEST_F(PrintDialogTest, LeavingARangeBoxKeepsItsNumberWithinTheList) {
  // The two numbers are the limits for the corrections below: nothing under 3 and nothing over 500
  // may remain in a box that was left.
  StartWith({{3, "A", "T", 1, "I", true, nullptr}, {500, "A", "T", 1, "I", true, nullptr}});
  frm_print* d = Activate(Open());
  d->cmb_liste->setCurrentIndex(frm_print::kList);
  // Too small or empty becomes 3, too large becomes 500. If the range is reversed, the box being
  // left keeps its number and the other takes it over: 300..200 becomes 200..200 on leaving
  // txt_to, but 300..300 on leaving txt_from. The adjusted box then gets the focus; nullptr means
  // that the focus stays where the user went.
  struct Case {
    const char* from;
    const char* to;
    bool leaveTo;  // else leave txt_from
    const char* fromAfter;
    const char* toAfter;
    platform::TextBox* frm_print::*focused;
  } cases[] = {
      {"0", "400", false, "3", "400", nullptr},
      {"3", "9999", true, "3", "500", nullptr},
      {"", "400", false, "3", "400", nullptr},
      {"300", "200", true, "200", "200", &frm_print::txt_from},
      {"300", "200", false, "300", "300", &frm_print::txt_to},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + ".." + c.to);
    d->txt_from->setText(QString::fromLatin1(c.from));
    d->txt_to->setText(QString::fromLatin1(c.to));
    platform::TextBox* left = c.leaveTo ? d->txt_to : d->txt_from;
    // The correction hangs on losing the focus, so the box must really have it first. Events are
    // processed after both moves, so that each takes effect before the next step.
    left->setFocus();
    QCoreApplication::processEvents();
    d->btn_print->setFocus();  // the user moves on
    QCoreApplication::processEvents();
    EXPECT_EQ(d->txt_from->text(), QString::fromLatin1(c.fromAfter));
    EXPECT_EQ(d->txt_to->text(), QString::fromLatin1(c.toAfter));
    if (c.focused) {
      platform::TextBox* box = d->*(c.focused);
      EXPECT_EQ(QApplication::focusWidget(), box);
      // The whole number is selected, so the next digit typed replaces it.
      EXPECT_EQ(box->selectedText(), box->text());
    } else {
      EXPECT_EQ(QApplication::focusWidget(), d->btn_print);
    }
  }
}

TEST_F(PrintDialogTest, RangeBoxesTakeDigitsAndBackspaceOnly) {
  StartWith(DefaultEntries());
  frm_print* d = Activate(Open());
  d->cmb_liste->setCurrentIndex(frm_print::kList);
  d->txt_from->clear();
  d->txt_from->setFocus();
  // Step by step: 1 stays, a is dropped, 2 gives 12, the minus and x are dropped, backspace leaves
  // 1, 7 gives 17, and the blank and the full stop are dropped.
  TypeInto(d->txt_from, QStringLiteral("1a2-x\b7 ."));
  EXPECT_EQ(d->txt_from->text(), QStringLiteral("17"));
  // Enter moves on and is not typed: to txt_to, then to "&Vorschau".
  KeyTo(d->txt_from, Qt::Key_Return);
  EXPECT_EQ(d->txt_from->text(), QStringLiteral("17"));
  EXPECT_EQ(QApplication::focusWidget(), d->txt_to);
  KeyTo(d->txt_to, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d->btn_preview);
  EXPECT_EQ(modal.shownCount(), 0);  // moving the focus starts nothing
  // Pasted text is cleaned too.
  d->txt_to->clear();
  QApplication::clipboard()->setText(QStringLiteral("1x2"));
  d->txt_to->paste();
  EXPECT_EQ(d->txt_to->text(), QStringLiteral("12"));
  // The box already holds 12, so 3, 4 and 5 fill it up and 6, 7 and 8 are refused.
  TypeInto(d->txt_to, QStringLiteral("345678"));
  EXPECT_EQ(d->txt_to->text(), QStringLiteral("12345"));  // at most five
}

TEST_F(PrintDialogTest, EscClosesTheIdleDialog) {
  StartWith(DefaultEntries());
  QPointer<frm_print> d = Open();
  // The key goes to a combo box whose list is closed, and still reaches the dialog.
  KeyTo(d->cmb_liste, Qt::Key_Escape);
  Settle();
  EXPECT_TRUE(d.isNull());
  EXPECT_EQ(frm_print::instance(), nullptr);
  // Opening again loads a new dialog.
  d = Open();
  EXPECT_EQ(d->cmb_liste->currentIndex(), frm_print::kMatrix);
}

// Its job writes "Fertig und Bereit."; once the dialog has closed, the
// main window shows the ready text of its list, the filter's too.
TEST_F(PrintDialogTest, ClosedDialogLeavesTheReadyTextOfTheListShown) {
  StartWith(DefaultEntries());
  FilterNumbersAbove(5);
  QPointer<frm_print> d = Open();
  // The preview is modal and would hold up the click. The queued action has nothing to do, as only
  // the status text matters here.
  modal.queue([](QDialog*) {});  // the preview
  d->btn_preview_Click();
  // While the dialog is open its own text stands, without a word about the filter, although the
  // filter is active.
  EXPECT_EQ(win()->sbar_stat->text(kPanelStatus), QStringLiteral("Fertig und Bereit."));
  d->close();
  Settle();
  ASSERT_TRUE(d.isNull());
  EXPECT_EQ(win()->sbar_stat->text(kPanelStatus), QStringLiteral("Fertig und Bereit [Filter ist AKTIV]."));
}

TEST_F(PrintDialogTest, EscWithAnOpenListClosesOnlyTheList) {
  StartWith(DefaultEntries());
  QPointer<frm_print> d = Activate(Open());
  for (QComboBox* combo : {d->cmb_liste, d->cmb_from, d->cmb_to}) {
    // Esc must drop the open list without taking over a row, so the selection is compared with the
    // one from before.
    const int chosen = combo->currentIndex();
    // The loop has no name for the combo at hand, so its entries serve as the label in a failure
    // message.
    const std::string items = Items(combo).join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(EscClosesOnlyTheList(combo)) << items;
    EXPECT_EQ(combo->currentIndex(), chosen);
  }
  // With no list open, Esc closes the idle dialog.
  KeyToWindow(d, Qt::Key_Escape);
  Settle();
  EXPECT_TRUE(d.isNull());
}

}  // namespace
