/*
 * Edits the values in an entry window's status list by simulated mouse and keys, and checks what
 * the list, the floating editor and the database hold afterwards. A test first puts rows into the
 * Status table, then opens the window, which turns stored forms into shown ones. A double-click or
 * Enter on a row lays a combo or a text box over its value cell. Enter or a click elsewhere in the
 * list commits the text, while Esc, a click on the status tab or a save drops it. Only a commit
 * that is accepted counts as a change, and only the save brings values back into their stored
 * form.
 */
#include "detail_fixture.h"

#include "core/globals.h"
#include "core/statusprops.h"
#include "platform/listview.h"
#include "platform/textbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <ostream>

namespace {

// Tab positions as ClickTab takes them, counted from 0; they must follow the order of the tabs in
// the window.
constexpr int kTabTexts = 0;
constexpr int kTabStatus = 2;

// The "Status" tab of a shown window for entry 7.
class DetailStatusTest : public DetailWindowTest {
 protected:
  // Status rows must be in the table before this call, since the window loads them when it opens.
  // The ASSERT leaves only this helper when it fails; the calling test goes on.
  void OpenStatus(bool editable = true) {
    Open(7, editable);
    Show();
    ClickTab(kTabStatus);
    ASSERT_TRUE(detail->liv_status->isVisible());
  }
  platform::ListView* Status() const { return detail->liv_status; }
  // Properties count from 1 and list rows from 0, so Value(7) reads row 6. Column 0 holds the
  // value, column 1 the caption.
  QString Value(int k) const { return detail->liv_status->text(k - 1, 0); }
  void Edit(int k) { DoubleClickListRow(detail->liv_status, k - 1); }
  // A widget on a hidden tab is not visible either, so this tells something about an open edit
  // only while the status tab is shown.
  bool Editing() const { return detail->cmb_float->isVisible() || detail->txt_float->isVisible(); }
  // Either sign is enough, so expecting false proves both that the flag is clear and that the save
  // button is disabled.
  bool Changed() const { return g_DetailChanged || detail->btn_ok->isEnabled(); }
  // Focus in a child of the widget counts too; with no focused widget at all the answer is false.
  static bool HasFocus(QWidget* w) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
  }
};

// Rows that are odd in some way are mixed with plain ones, and both an editable and a read-only
// window must show the same list without counting the conversion as a change.
TEST_F(DetailStatusTest, LoadShowsStoredValuesInTheirShownForms) {
  InsertStatus(7, 1, QStringLiteral("2004-03-07 um 18:05:59"));
  InsertStatus(7, 2, QStringLiteral("0000003"));
  InsertStatus(7, 5, QStringLiteral("00012.5"));
  // An empty number stays blank, whereas the text "abc" in property 10 is shown as "0".
  InsertStatus(7, 6, QString());
  InsertStatus(7, 10, QStringLiteral("abc"));
  InsertStatus(7, 3, QStringLiteral("  gut "));
  // Numbers 0 and 20 lie outside 1 to 19 and must not turn up in a row.
  InsertStatus(7, 0, QStringLiteral("zero"));
  InsertStatus(7, 20, QStringLiteral("twenty"));
  // Of two rows for one property the later one is shown, here "Dachboden".
  InsertStatus(7, 7, QStringLiteral("Keller"));
  InsertStatus(7, 7, QStringLiteral("Dachboden"));
  InsertStatus(7, 8, QStringLiteral("978-3"));
  // The null comes after "978-3" but does not replace it.
  RunSql(QStringLiteral("INSERT INTO Status VALUES (7, 8, NULL);"));
  InsertStatus(7, 18, QStringLiteral("2005-03-04"));
  InsertStatus(3, 4, QStringLiteral("another entry"));

  // Starts as nineteen null strings, which compare equal to empty ones, so only rows with a value
  // are set, each at its property number less one.
  QStringList expected(19);
  expected[0] = QStringLiteral("2004-03-07 um 18:05:59");
  expected[1] = QStringLiteral("3");
  expected[2] = QStringLiteral("  gut ");
  expected[4] = QStringLiteral("12.5");
  expected[6] = QStringLiteral("Dachboden");
  expected[7] = QStringLiteral("978-3");
  expected[9] = QStringLiteral("0");
  expected[17] = QStringLiteral("2005-03-04");
  for (bool editable : {true, false}) {
    SCOPED_TRACE(editable);
    Open(7, editable);
    EXPECT_EQ(ListColumn(Status(), 0), expected);
    ASSERT_EQ(Status()->count(), 19);
    for (int k = 1; k <= 19; ++k) EXPECT_EQ(Status()->text(k - 1, 1), StatusCaption(k)) << k;
    EXPECT_FALSE(Changed());
  }

  // An entry without status rows still gets all nineteen, each with a blank value.
  Open(12, true);
  EXPECT_EQ(ListColumn(Status(), 0), QStringList(19));
}

TEST_F(DetailStatusTest, EachPropertyOpensItsEditorAndEscLeavesTheRowAsItWas) {
  InsertStatus(7, 4, QStringLiteral("Meier"));
  InsertStatus(7, 9, QStringLiteral("Heyne"));
  OpenStatus();
  // These properties are edited in the combo, the others in the text box.
  const QList<int> combos = {3, 7, 9, 11, 12, 13, 14, 15, 17};
  // Starts at 2 because row 1 cannot be edited.
  for (int k = 2; k <= 19; ++k) {
    SCOPED_TRACE(k);
    const QString before = Value(k);
    Edit(k);
    QWidget* editor = combos.contains(k) ? static_cast<QWidget*>(detail->cmb_float) : detail->txt_float;
    QWidget* other = combos.contains(k) ? static_cast<QWidget*>(detail->txt_float) : detail->cmb_float;
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(HasFocus(editor));
    EXPECT_EQ(detail->EditedStatusRow(), k);
    if (!combos.contains(k)) {
      // The whole numbers 2 and 10 take 5 characters, the amounts 5 and 6 take 7, the other text
      // boxes 128.
      EXPECT_EQ(detail->txt_float->maxLength(), k == 2 || k == 10 ? 5 : k == 5 || k == 6 ? 7 : 128);
      EXPECT_EQ(detail->txt_float->text(), before);
    } else {
      EXPECT_EQ(detail->cmb_float->currentText(), before);
    }
    // During an edit a blank row shows "? ? ?" in the list while its editor starts empty; row 4
    // keeps showing "Meier".
    EXPECT_EQ(Value(k), before.isEmpty() ? QStringLiteral("? ? ?") : before);
    EXPECT_TRUE(Status()->rowBold(k - 1));
    EXPECT_TRUE(Status()->topLevelItem(k - 1)->font(1).bold());
    // Exactly over the row's value cell, the row above and the header left free.
    EXPECT_EQ(editor->geometry(), ShownCell(Status(), detail->frm_status, k - 1, 0));
    if (k == 3 || k == 4) {
      // Lower than a framed box, the editor still shows its text whole.
      QLineEdit* field = k == 3 ? detail->cmb_float->lineEdit() : detail->txt_float;
      EXPECT_EQ(CutTextRows(field), 0);
      field->setText(before);
    }

    // With an edit open, Esc ends only the edit: placeholder and bold type go, the window stays
    // and the list has the focus again, which the next double-click and the last Esc build on.
    SendKey(Qt::Key_Escape);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Value(k), before);
    EXPECT_FALSE(Status()->rowBold(k - 1));
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(HasFocus(Status()));
  }
  EXPECT_FALSE(Changed());

  // Esc in the list itself closes the window.
  SendKey(Qt::Key_Escape);
  EXPECT_FALSE(detail->isVisible());
}

TEST_F(DetailStatusTest, RowOneAndReadOnlyWindowsStartNoEdit) {
  InsertStatus(7, 1, QStringLiteral("2004-03-07 um 18:05:59"));
  const struct {
    bool editable;
    int k;
    bool enter;  // otherwise a double-click
    bool starts;
  } cases[] = {
      {true, 1, false, false}, {true, 1, true, false},  {false, 2, false, false}, {false, 4, true, false},
      {false, 7, false, false}, {false, 7, true, false}, {true, 4, true, true},    {true, 7, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.editable << " " << c.k << " " << c.enter);
    OpenStatus(c.editable);
    const QStringList before = ListColumn(Status(), 0);
    // Enter acts on the current row, so a single click selects it first.
    if (c.enter) {
      ClickListRow(Status(), c.k - 1);
      SendKey(Qt::Key_Return);
    } else {
      Edit(c.k);
    }
    EXPECT_EQ(Editing(), c.starts);
    EXPECT_EQ(Status()->rowBold(c.k - 1), c.starts);
    // A started edit puts "? ? ?" into a blank row, so the list can be compared only where none
    // started.
    if (!c.starts) {
      EXPECT_EQ(ListColumn(Status(), 0), before);
    }
    EXPECT_FALSE(Changed());
  }
}

// Property 2 drops letters, points and commas, so "1a2.3,4-" leaves "1234"; property 5 lets the
// point through, so "1x2.5 0" leaves "12.50". Text and date boxes take what is typed. A "\b" works
// as backspace: "12\b3" ends as "13".
TEST_F(DetailStatusTest, NumberEditorsTakeOnlyTheirKeysAndLength) {
  const struct {
    int k;
    const char* typed;
    const char* shown;
  } cases[] = {
      {2, "1a2.3,4-", "1234"},      {10, "12345678", "12345"},   {2, "12\b3", "13"},
      {5, "1x2.5 0", "12.50"},      {6, "123456789", "1234567"}, {6, "9.99\b5", "9.95"},
      {4, "M\xc3\xbcller & Co.", "M\xc3\xbcller & Co."},        {18, "4.3.2005", "4.3.2005"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenStatus();
    Edit(c.k);
    ASSERT_TRUE(detail->txt_float->isVisible());
    TypeKeys(QString::fromUtf8(c.typed));
    EXPECT_EQ(detail->txt_float->text(), QString::fromUtf8(c.shown)) << c.k;
  }
}

// Whole numbers and amounts lose needless zeros, and a text with no digits or two points is
// refused. Dates are held between 1901-01-01 and 2029-12-31, and a text that is no date becomes
// today. Other texts are trimmed, and a typed "? ? ?" counts as blank.
TEST_F(DetailStatusTest, EnterStoresTheValidatedValue) {
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  const QString long130(130, QLatin1Char('x'));
  const struct {
    int k;
    const char* stored;
    QString typed;  // after the editor's text was selected
    // Null and empty differ here: QString() means rejected, QStringLiteral("") means accepted as
    // blank.
    QString shown;  // null: rejected, the row keeps its value
  } cases[] = {
      {2, "", QStringLiteral("007"), QStringLiteral("7")},
      // A stored number longer than the box's limit survives a plain Enter.
      {2, "0123456", QString(), QStringLiteral("123456")},
      {5, "", QStringLiteral("12.50"), QStringLiteral("12.5")},
      {5, "00012.5", QStringLiteral("."), QString()},
      {6, "0000004", QStringLiteral("1.2.3"), QString()},
      {6, "", QStringLiteral("000"), QStringLiteral("0")},
      {10, "0000250", QStringLiteral("\b"), QStringLiteral("")},
      {18, "", QStringLiteral("1.1.1850"), QStringLiteral("1901-01-01")},
      {18, "", QStringLiteral("31.12.2050"), QStringLiteral("2029-12-31")},
      {18, "", QStringLiteral("4.3.2005"), QStringLiteral("2005-03-04")},
      {18, "", QStringLiteral("Montag"), today},
      {18, "2005-03-04", QStringLiteral("\b"), QStringLiteral("")},
      {4, "", QStringLiteral("  Meier  "), QStringLiteral("Meier")},
      {19, "", QStringLiteral("? ? ?"), QStringLiteral("")},
      {3, "", long130, long130.left(128)},
      {17, "Ede", QStringLiteral(" Ede "), QStringLiteral("Ede")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.k << " " << c.typed.toStdString());
    RunSql(QStringLiteral("DELETE FROM Status;"));
    // An empty stored text means that the property has no row at all.
    if (*c.stored) InsertStatus(7, c.k, QString::fromLatin1(c.stored));
    OpenStatus();
    // Read before the edit starts, because the edit may put "? ? ?" into the row.
    const QString before = Value(c.k);
    Edit(c.k);
    ASSERT_TRUE(Editing());
    // Selecting the text makes the typed keys replace it; with nothing typed the old text stays
    // and Enter commits it unchanged.
    if (detail->cmb_float->isVisible())
      detail->cmb_float->lineEdit()->selectAll();
    else
      detail->txt_float->selectAll();
    TypeKeys(c.typed);
    SendKey(Qt::Key_Return);
    EXPECT_FALSE(Editing());
    EXPECT_FALSE(Status()->rowBold(c.k - 1));
    EXPECT_EQ(Value(c.k), c.shown.isNull() ? before : c.shown);
    // A rejected number is no change; anything else is, also the same value.
    EXPECT_EQ(Changed(), !c.shown.isNull());
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(HasFocus(Status()));
  }
}

// The comma counts as a decimal point, so "3,50" becomes 3.5 and is stored filled up to seven
// characters as "00003.5". "1,2.5" has two separators and is refused.
TEST_F(DetailStatusTest, AnAmountTypedWithADecimalCommaIsStoredWithItsPoint) {
  const struct {
    int k;
    const char* typed;
    const char* shown;   // null: rejected
    const char* stored;  // after the save
  } cases[] = {
      {5, "3,50", "3.5", "00003.5"},
      {6, ",75", "0.75", "0000.75"},
      {6, "1,2.5", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    RunSql(QStringLiteral("DELETE FROM Status;"));
    OpenStatus();
    Edit(c.k);
    ASSERT_TRUE(detail->txt_float->isVisible());
    TypeKeys(QString::fromLatin1(c.typed));
    // The box keeps the comma as typed; it is converted only on Enter.
    EXPECT_EQ(detail->txt_float->text(), QString::fromLatin1(c.typed));
    SendKey(Qt::Key_Return);
    EXPECT_EQ(Value(c.k), c.shown ? QString::fromLatin1(c.shown) : QString());
    // A refused amount leaves the button disabled, and click() on a disabled button does nothing,
    // so the third case finds nothing stored.
    detail->btn_ok->click();
    EXPECT_EQ(StoredStatus(7)[c.k - 1], QString::fromLatin1(c.stored));
  }
}

// An import takes "12,50" as it stands: the window shows the amount with its
// decimals, and a save writes it back in the program's own form.
TEST_F(DetailStatusTest, AnAmountStoredWithADecimalCommaKeepsItsDecimals) {
  InsertStatus(7, 5, QStringLiteral("12,50"));
  InsertStatus(7, 6, QStringLiteral("0,5"));
  OpenStatus();
  EXPECT_EQ(Value(5), QStringLiteral("12.5"));
  EXPECT_EQ(Value(6), QStringLiteral("0.5"));
  // Opening the window is no change, so another property is edited to enable the save button. The
  // save then writes the two untouched amounts anew as well.
  Edit(3);
  TypeKeys(QStringLiteral("gut"));
  SendKey(Qt::Key_Return);
  detail->btn_ok->click();
  EXPECT_EQ(StoredStatus(7)[4], QStringLiteral("00012.5"));
  EXPECT_EQ(StoredStatus(7)[5], QStringLiteral("00000.5"));
}

// The combo offers the values of one property across all entries: "Keller" from entries 3 and 12
// appears once, "Regal  " without its blanks, and empty, blank or null values not at all.
TEST_F(DetailStatusTest, KnownValuesAreDistinctTrimmedAndWithoutBlanks) {
  InsertStatus(7, 7, QStringLiteral("Dachboden"));
  InsertStatus(3, 7, QStringLiteral("Keller"));
  InsertStatus(12, 7, QStringLiteral("Keller"));
  InsertStatus(20, 7, QStringLiteral("Regal  "));
  InsertStatus(20, 7, QString());
  InsertStatus(3, 7, QStringLiteral("   "));
  RunSql(QStringLiteral("INSERT INTO Status VALUES (12, 7, NULL);"));
  InsertStatus(3, 9, QStringLiteral("Heyne"));
  OpenStatus();
  auto items = [this] {
    QStringList out;
    for (int i = 0; i < detail->cmb_float->count(); ++i) out << detail->cmb_float->itemText(i);
    return out;
  };

  Edit(7);
  EXPECT_EQ(items(), (QStringList{QStringLiteral("Dachboden"), QStringLiteral("Keller"), QStringLiteral("Regal")}));
  EXPECT_EQ(detail->cmb_float->currentText(), QStringLiteral("Dachboden"));
  SendKey(Qt::Key_Escape);

  // The combo starts with the row's value, not with the list's first entry.
  Edit(9);
  EXPECT_EQ(items(), QStringList{QStringLiteral("Heyne")});
  EXPECT_EQ(detail->cmb_float->currentText(), QString());
  EXPECT_EQ(Value(9), QStringLiteral("? ? ?"));
  SendKey(Qt::Key_Escape);

  // No entry has a value for property 11, so the list is empty, yet a new value can be typed and
  // committed.
  Edit(11);
  EXPECT_EQ(detail->cmb_float->count(), 0);
  EXPECT_EQ(detail->cmb_float->currentText(), QString());
  TypeKeys(QStringLiteral("Taschenbuch"));
  SendKey(Qt::Key_Return);
  EXPECT_EQ(Value(11), QStringLiteral("Taschenbuch"));
}

TEST_F(DetailStatusTest, AClickInTheListCommitsTheOpenEditorIntoTheEditedRow) {
  const struct {
    int k;
    const char* stored;
    const char* typed;
    int clicked;
    // The value expected in the edited row, not in the clicked one, which must stay blank.
    const char* shown;
    bool changed;
  } cases[] = {
      {4, "", "Meier", 18, "Meier", true},
      {9, "", "Heyne", 2, "Heyne", true},
      {6, "0000005", ".", 3, "5", false},
      {18, "", "4.3.2005", 4, "2005-03-04", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    RunSql(QStringLiteral("DELETE FROM Status;"));
    if (*c.stored) InsertStatus(7, c.k, QString::fromLatin1(c.stored));
    OpenStatus();
    Edit(c.k);
    // Without the selection the "." would be added to the "5" already in the box instead of
    // replacing it. The combo case starts blank and needs none.
    if (detail->txt_float->isVisible()) detail->txt_float->selectAll();
    TypeKeys(QString::fromLatin1(c.typed));
    ClickListRow(Status(), c.clicked - 1);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Value(c.k), QString::fromLatin1(c.shown));
    EXPECT_EQ(Value(c.clicked), QString());
    EXPECT_FALSE(Status()->rowBold(c.k - 1));
    EXPECT_FALSE(Status()->rowBold(c.clicked - 1));
    EXPECT_EQ(Changed(), c.changed);
  }

  // A double-click on another row commits the open edit and starts the next.
  RunSql(QStringLiteral("DELETE FROM Status;"));
  OpenStatus();
  Edit(4);
  TypeKeys(QStringLiteral("Meier"));
  Edit(8);
  EXPECT_EQ(Value(4), QStringLiteral("Meier"));
  EXPECT_FALSE(Status()->rowBold(3));
  ASSERT_TRUE(detail->txt_float->isVisible());
  // The same text box now serves row 8, so the edited row must have moved on with it.
  EXPECT_EQ(detail->EditedStatusRow(), 8);
  EXPECT_EQ(Value(8), QStringLiteral("? ? ?"));
}

TEST_F(DetailStatusTest, ChoosingTheStatusTabDropsAnUnconfirmedValue) {
  InsertStatus(7, 7, QStringLiteral("Keller"));
  OpenStatus();

  // The tab that is already chosen.
  Edit(7);
  detail->cmb_float->lineEdit()->selectAll();
  TypeKeys(QStringLiteral("Speicher"));
  ClickTab(kTabStatus);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Value(7), QStringLiteral("Keller"));
  EXPECT_FALSE(Status()->rowBold(6));

  // An edit left open on the way to another tab.
  Edit(4);
  TypeKeys(QStringLiteral("Meier"));
  ClickTab(kTabTexts);
  // The editors are hidden along with their tab, so only after coming back does Editing() show
  // that the edit was really dropped.
  ClickTab(kTabStatus);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Value(4), QString());
  EXPECT_FALSE(Status()->rowBold(3));
  EXPECT_FALSE(Changed());
}

// "12.50" is committed as 12.5 and stored as "00012.5", while "1234567" already fills the seven
// characters and gets no zeros.
TEST_F(DetailStatusTest, SaveStoresNumbersWithZerosAndDropsAnUnconfirmedValue) {
  OpenStatus();
  const struct {
    int k;
    const char* typed;
  } entered[] = {{2, "3"}, {5, "12.50"}, {6, "1234567"}, {4, "Meier"}};
  for (const auto& e : entered) {
    Edit(e.k);
    TypeKeys(QString::fromLatin1(e.typed));
    SendKey(Qt::Key_Return);
  }
  // This edit is left open on purpose. The commits before it have enabled the button, so the click
  // does save; row 9 then goes back to blank rather than keeping "? ? ?".
  Edit(9);
  TypeKeys(QStringLiteral("Heyne"));
  detail->btn_ok->click();
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Value(9), QString());

  const QStringList stored = StoredStatus(7);
  EXPECT_EQ(stored[1], QStringLiteral("0000003"));
  EXPECT_EQ(stored[4], QStringLiteral("00012.5"));
  EXPECT_EQ(stored[5], QStringLiteral("1234567"));
  EXPECT_EQ(stored[3], QStringLiteral("Meier"));
  EXPECT_EQ(stored[8], QString());
  // Blank properties get a row as well, so the count is 19 although only four values were entered.
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status WHERE Nr=7;")), 19);
  // Shown again without the zeros.
  Open(7, true);
  EXPECT_EQ(Value(2), QStringLiteral("3"));
  EXPECT_EQ(Value(5), QStringLiteral("12.5"));
}

}  // namespace
