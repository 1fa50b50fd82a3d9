/*
 * Drives the name list of a details window with clicks and key presses and checks the names, the
 * combo laid over the list, the column width and the change state. Tests that need stored names
 * insert them before opening the window, because the list is filled on opening. From there two
 * editing paths are followed: the combo, opened by Enter or a double-click, and the in-place edit,
 * started with Shift. Both end in the same row texts, so the same helpers check either one. The
 * helpers read the widgets through `detail`, so a window must be open before they are called.
 */
#include "detail_fixture.h"

#include "core/globals.h"
#include "platform/listview.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

using platform::TwipsToPixels;

const QString kDate = QStringLiteral("1995-03-02");

// The character list of entry 7.
class DetailPersonsTest : public DetailWindowTest {
 protected:
  // Visibility, focus and typed keys need a shown window. Tests that only read names and widths
  // call Open alone.
  void OpenShown(bool editable = true) {
    Open(7, editable);
    Show();
  }
  platform::ListView* Persons() const { return detail->liv_personen; }
  QComboBox* Combo() const { return detail->cmb_floatP; }
  QStringList Names() const { return ListColumn(Persons(), 0); }
  QStringList ComboItems() const {
    QStringList out;
    for (int i = 0; i < Combo()->count(); ++i) out << Combo()->itemText(i);
    return out;
  }
  // The column width, in pixels, for a widest name.
  int WidthFor(const QString& widest) const {
    // The larger value is picked in twips and converted once, so rounding matches a column set
    // from a single twip value. A name of 3000 twips asks for 3200, unless the starting width is
    // larger.
    return TwipsToPixels(std::max(frm_detail::kPersonColumnTwips, Persons()->textWidthTwips(widest) + 200));
  }
  // Either sign counts as a change, so EXPECT_FALSE(Changed()) demands that the flag is clear and
  // the button disabled, while EXPECT_TRUE is met by one of them.
  bool Changed() const { return g_DetailChanged || detail->btn_ok->isEnabled(); }
  // Children count too, because an editable combo can hold the focus in its line edit. Without any
  // focus widget the result is false.
  static bool HasFocus(QWidget* w) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
  }
  // Lets a click on the selected row start the list's own delayed edit.
  static void WaitPastDoubleClick() {
    // Events keep running during the wait, as a sleeping thread would hold back the edit timer
    // too. With an interval of 400 ms the loop lasts at least 550 ms.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < QApplication::doubleClickInterval() + 150) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Opens the combo on a row with Enter and replaces its text by typing.
  void TypeIntoCombo(int row, const QString& text) {
    ClickListRow(Persons(), row);
    SendKey(Qt::Key_Return);
    // A failed ASSERT leaves only this helper; the calling test goes on. On success the combo
    // stays open with its text unconfirmed, and the caller decides how it closes.
    ASSERT_TRUE(Combo()->isVisible());
    Combo()->lineEdit()->selectAll();
    TypeKeys(text);
  }
  // Edits a row in place (Shift+Enter) and confirms the typed text.
  void EditInPlace(int row, const QString& text) {
    ClickListRow(Persons(), row);
    SendKey(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(Persons()->isLabelEditing());
    ASSERT_FALSE(Combo()->isVisible());
    // The row editor has no accessor here, so it is found through the focus. The ancestor check
    // keeps the keys from going into some other line edit.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && Persons()->isAncestorOf(editor));
    editor->selectAll();
    TypeKeys(text);
    SendKey(Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(Persons()->isLabelEditing());
    // Enter in the row's editor is no Enter on the list.
    ASSERT_FALSE(Combo()->isVisible());
  }
};

// Entry 12 has no record and must still give nine empty rows. In entry 7 the blank second name
// keeps its row, so "Bully" stays at index 2 instead of moving up.
TEST_F(DetailPersonsTest, NineRowsAtTheStartingWidth) {
  InsertDetails(7, kDate, QString(), {QStringLiteral("Atlan"), QString(), QStringLiteral("Bully")}, QString());
  const struct {
    int nr;
    bool editable;
    QStringList names;
  } cases[] = {
      {12, true, QStringList(9)},
      {12, false, QStringList(9)},
      {7, true, {QStringLiteral("Atlan"), QString(), QStringLiteral("Bully"), {}, {}, {}, {}, {}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nr << " " << c.editable);
    Open(c.nr, c.editable);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(Persons()->columnWidth(0), TwipsToPixels(frm_detail::kPersonColumnTwips));
    EXPECT_FALSE(Changed());
  }
}

TEST_F(DetailPersonsTest, AWideStoredNameWidensTheColumn) {
  const QString wide(32, QLatin1Char('W'));
  InsertDetails(7, kDate, QString(), {QStringLiteral("Atlan"), wide, QStringLiteral("Bully")}, QString());
  Open(7, false);
  // Makes sure the name really exceeds the starting width; otherwise the width check below would
  // pass on the minimum alone.
  ASSERT_GT(Persons()->textWidthTwips(wide) + 200, frm_detail::kPersonColumnTwips);
  EXPECT_EQ(Names().mid(0, 3), (QStringList{QStringLiteral("Atlan"), wide, QStringLiteral("Bully")}));
  EXPECT_EQ(Persons()->columnWidth(0), WidthFor(wide));
}

TEST_F(DetailPersonsTest, ComboOverAWideNameCoversOnlyWhatTheListShows) {
  const QString wide(32, QLatin1Char('W'));
  InsertDetails(7, kDate, QString(), {QStringLiteral("Atlan"), wide}, QString());
  OpenShown();
  ClickListRow(Persons(), 1);
  SendKey(Qt::Key_Return);
  ASSERT_TRUE(Combo()->isVisible());
  const QRect cell = ShownCell(Persons(), detail->frm_det, 1, 0);
  // The column must be wider than its visible part, or the geometry check would not tell a clipped
  // combo from one as wide as the column.
  ASSERT_LT(cell.width(), Persons()->columnWidth(0));
  EXPECT_EQ(Combo()->geometry(), cell);
  SendKey(Qt::Key_Escape);
}

TEST_F(DetailPersonsTest, EnterOnAnEmptyRowOffersTheFirstKnownNameAndEscKeepsTheRowEmpty) {
  // Six stored values give three offers: "Bully  " loses its trailing spaces, the empty and the
  // blank name drop out, "Zebra" appears once although stored twice, and the result is sorted.
  InsertDetails(3, kDate, QString(), {QStringLiteral("Zebra"), QStringLiteral("Bully  "), QString()}, QString());
  InsertDetails(12, kDate, QString(), {QStringLiteral("Atlan"), QStringLiteral("   "), QStringLiteral("Zebra")},
                QString());
  OpenShown();
  ClickListRow(Persons(), 1);
  SendKey(Qt::Key_Return);
  ASSERT_TRUE(Combo()->isVisible());
  EXPECT_TRUE(HasFocus(Combo()));
  EXPECT_EQ(ComboItems(), (QStringList{QStringLiteral("Atlan"), QStringLiteral("Bully"), QStringLiteral("Zebra")}));
  EXPECT_EQ(Combo()->currentText(), QStringLiteral("Atlan"));
  // Exactly over the row it was opened for, its text whole all the same.
  EXPECT_EQ(Combo()->geometry(), ShownCell(Persons(), detail->frm_det, 1, 0));
  EXPECT_EQ(CutTextRows(Combo()->lineEdit()), 0);
  // Setting the text from code must neither start a row edit nor count as a change.
  Combo()->setEditText(QStringLiteral("Atlan"));
  EXPECT_FALSE(Persons()->isLabelEditing());
  EXPECT_FALSE(Changed());

  SendKey(Qt::Key_Escape);
  EXPECT_FALSE(Combo()->isVisible());
  EXPECT_TRUE(detail->isVisible());
  // The focus has to return to the list, since the next Enter is meant to reopen the combo from
  // there.
  EXPECT_TRUE(HasFocus(Persons()));
  EXPECT_EQ(Names(), QStringList(9));
  EXPECT_FALSE(Changed());

  // Enter in the combo takes the offered name.
  SendKey(Qt::Key_Return);
  ASSERT_TRUE(Combo()->isVisible());
  SendKey(Qt::Key_Return);
  EXPECT_FALSE(Combo()->isVisible());
  EXPECT_EQ(Names()[1], QStringLiteral("Atlan"));
  EXPECT_TRUE(Changed());
  EXPECT_TRUE(HasFocus(Persons()));
}

TEST_F(DetailPersonsTest, TheComboStoresTheNameTrimmedAndCut) {
  const QString forty = QStringLiteral("ABCDEFGHIJ").repeated(4);
  const struct {
    QString typed;
    QString stored;
  } cases[] = {
      {QStringLiteral("  Perry Rhodan  "), QStringLiteral("Perry Rhodan")},
      {forty, forty.left(32)},
      {QStringLiteral("   "), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Each pass inserts entry 7 again, so the record of the pass before has to go first.
    RunSql(QStringLiteral("DELETE FROM Details;"));
    InsertDetails(7, kDate, QString(), {QStringLiteral("Alt")}, QString());
    OpenShown();
    TypeIntoCombo(0, c.typed);
    SendKey(Qt::Key_Return);
    EXPECT_EQ(Names()[0], c.stored);
    EXPECT_TRUE(Changed());
    EXPECT_EQ(Persons()->columnWidth(0), WidthFor(c.stored));
  }
}

TEST_F(DetailPersonsTest, ShiftStartsTheInPlaceEditWhichKeeps32Characters) {
  InsertDetails(7, kDate, QString(), {QStringLiteral("Atlan")}, QString());
  OpenShown();
  const QString forty = QStringLiteral("Perry Rhodan und der Mausbiber Gucky !!!");
  // The 32nd character is the "G" of "Gucky", so the cut ends on a letter and trimming cannot
  // affect the result.
  ASSERT_EQ(forty.size(), 40);
  EditInPlace(0, forty);
  EXPECT_EQ(Names()[0], forty.left(32));
  EXPECT_TRUE(Changed());
  EXPECT_EQ(Persons()->columnWidth(0), WidthFor(forty.left(32)));

  // The Shift state was used up: Enter alone opens the combo.
  SendKey(Qt::Key_Return);
  EXPECT_TRUE(Combo()->isVisible());
  EXPECT_FALSE(Persons()->isLabelEditing());
  SendKey(Qt::Key_Escape);

  // Shift pressed on its own, then a click on another row.
  SendKey(Qt::Key_Shift, Qt::ShiftModifier);
  ClickListRow(Persons(), 3);
  EXPECT_TRUE(Persons()->isLabelEditing());
  EXPECT_EQ(Persons()->currentItem(), Persons()->topLevelItem(3));
  EXPECT_FALSE(Combo()->isVisible());
}

TEST_F(DetailPersonsTest, AClickOnAnotherRowStoresIntoTheRowTheComboWasOpenedFor) {
  OpenShown();
  TypeIntoCombo(2, QStringLiteral(" Gucky "));
  // One click does two things: it stores the text in row 2 and selects row 5. Storing into the
  // current row instead would put "Gucky" in the wrong place.
  ClickListRow(Persons(), 5);
  EXPECT_FALSE(Combo()->isVisible());
  EXPECT_EQ(Names()[2], QStringLiteral("Gucky"));
  EXPECT_EQ(Names()[5], QString());
  EXPECT_EQ(Persons()->selectedRow(), 5);
  EXPECT_TRUE(Changed());
  // A delayed edit of row 5 would only show up after this wait.
  WaitPastDoubleClick();
  EXPECT_FALSE(Persons()->isLabelEditing());

  // The clicked row is the one Enter now opens the combo for.
  SendKey(Qt::Key_Return);
  Combo()->lineEdit()->selectAll();
  TypeKeys(QStringLiteral("Atlan"));
  SendKey(Qt::Key_Return);
  EXPECT_EQ(Names()[5], QStringLiteral("Atlan"));
  EXPECT_EQ(Names()[2], QStringLiteral("Gucky"));
}

TEST_F(DetailPersonsTest, TheComboOffersSavedNamesButNotNamesOnlyTyped) {
  InsertDetails(3, kDate, QString(), {QStringLiteral("Bully")}, QString());
  OpenShown();
  EditInPlace(0, QStringLiteral("Atlan"));
  ClickListRow(Persons(), 1);
  SendKey(Qt::Key_Return);
  EXPECT_EQ(ComboItems(), QStringList{QStringLiteral("Bully")});
  SendKey(Qt::Key_Escape);

  detail->btn_ok->click();
  // A completed save clears both signs of change. Only then can "Atlan", so far just a row text,
  // be expected among the offers, with the window still open.
  ASSERT_FALSE(Changed());
  ClickListRow(Persons(), 2);
  SendKey(Qt::Key_Return);
  EXPECT_EQ(ComboItems(), (QStringList{QStringLiteral("Atlan"), QStringLiteral("Bully")}));
}

TEST_F(DetailPersonsTest, ADoubleClickOpensTheComboAndNothingElse) {
  InsertDetails(7, kDate, QString(), {QStringLiteral("Atlan"), QStringLiteral("Bully")}, QString());
  // The second pass matters because a press on an already selected row can also start the delayed
  // in-place edit.
  for (bool selectedBefore : {false, true}) {
    SCOPED_TRACE(selectedBefore);
    OpenShown();
    if (selectedBefore) {
      ClickListRow(Persons(), 1);
      // Keeps this click from merging with the double-click that follows.
      WaitPastDoubleClick();
    }
    DoubleClickListRow(Persons(), 1);
    ASSERT_TRUE(Combo()->isVisible());
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Bully"));
    WaitPastDoubleClick();
    EXPECT_TRUE(Combo()->isVisible());
    EXPECT_FALSE(Persons()->isLabelEditing());
    EXPECT_FALSE(Changed());
  }
}

TEST_F(DetailPersonsTest, ShortenedNamesNarrowTheColumnButNotBelowItsStart) {
  const QString wide(32, QLatin1Char('W'));
  const QString medium(16, QLatin1Char('W'));
  InsertDetails(7, kDate, QString(), {wide, medium, QStringLiteral("Al")}, QString());
  OpenShown();
  // Keeps the three expected widths apart: wide, medium and starting width.
  ASSERT_GT(Persons()->textWidthTwips(medium) + 200, frm_detail::kPersonColumnTwips);
  ASSERT_EQ(Persons()->columnWidth(0), WidthFor(wide));

  // With the widest name gone, the width must come from the remaining names, here the 16 letters
  // in row 1, and not from the row just edited.
  EditInPlace(0, QStringLiteral("Bo"));
  EXPECT_EQ(Persons()->columnWidth(0), WidthFor(medium));

  TypeIntoCombo(1, QStringLiteral("Cy"));
  SendKey(Qt::Key_Return);
  EXPECT_EQ(Names().mid(0, 3), (QStringList{QStringLiteral("Bo"), QStringLiteral("Cy"), QStringLiteral("Al")}));
  EXPECT_EQ(Persons()->columnWidth(0), TwipsToPixels(frm_detail::kPersonColumnTwips));
}

TEST_F(DetailPersonsTest, AReadOnlyListStartsNoEditing) {
  InsertDetails(7, kDate, QString(), {QStringLiteral("Atlan"), QStringLiteral("Bully")}, QString());
  OpenShown(false);
  const QStringList names = Names();
  // Uses EXPECT, so a failing step is reported by name and the later steps still run.
  auto nothingStarted = [&](const char* step) {
    EXPECT_FALSE(Combo()->isVisible()) << step;
    EXPECT_FALSE(Persons()->isLabelEditing()) << step;
  };
  DoubleClickListRow(Persons(), 0);
  nothingStarted("double-click");
  EXPECT_EQ(Persons()->selectedRow(), 0);
  SendKey(Qt::Key_Return);
  nothingStarted("Enter");
  SendKey(Qt::Key_Return, Qt::ShiftModifier);
  nothingStarted("Shift+Enter");
  SendKey(Qt::Key_Shift, Qt::ShiftModifier);
  ClickListRow(Persons(), 1);
  nothingStarted("Shift, click");
  // Row 1 is selected by now, so this second click is the kind that would start the delayed edit.
  ClickListRow(Persons(), 1);
  WaitPastDoubleClick();
  nothingStarted("click on the selected row");
  SendKey(Qt::Key_F2);
  nothingStarted("F2");
  EXPECT_EQ(Names(), names);
  EXPECT_FALSE(Changed());
  EXPECT_TRUE(detail->isVisible());
}

TEST_F(DetailPersonsTest, TheComboClosesWithoutStoringWhenTheTextsTabOrATextFieldIsChosen) {
  // The window is passed in at call time, because it is opened anew in each pass, after this table
  // is built.
  const struct {
    const char* how;
    std::function<void(frm_detail*)> act;
  } cases[] = {
      {"Texte tab", [this](frm_detail*) { ClickTab(0); }},
      {"subtitle", [](frm_detail* d) { d->txt_utitel->setFocus(Qt::MouseFocusReason); }},
      {"content", [](frm_detail* d) { d->txt_inhalt->setFocus(Qt::MouseFocusReason); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    OpenShown();
    TypeIntoCombo(0, QStringLiteral("Gucky"));
    c.act(detail.get());
    QApplication::processEvents();
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_EQ(Names()[0], QString());
    EXPECT_FALSE(Changed());
  }

  // The save takes what the open combo shows.
  OpenShown();
  TypeIntoCombo(4, QStringLiteral(" Gucky "));
  // Typing in the open combo marks no change yet, and click() does nothing on a disabled button.
  detail->btn_ok->setEnabled(true);
  // click() does not move the focus, so the combo is still open when the save runs.
  detail->btn_ok->click();
  EXPECT_FALSE(Combo()->isVisible());
  EXPECT_EQ(Names()[4], QStringLiteral("Gucky"));
  // Row index 4 belongs to column Person5, and the name must arrive there without its spaces.
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Details WHERE Nr=7 AND Person5='Gucky';")), 1);
}

}  // namespace
