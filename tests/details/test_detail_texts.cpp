/*
 * Opens the detail window on entry 7 with rows the test has just put into the collection, works
 * its date, text, cover and cross-section fields by key, click and paste, and compares what they
 * show with fixed values. Rows go in before the window is opened, since it is the load that is
 * being checked as much as the editing. A number of tests run a table of cases in one loop, naming
 * the case in the trace, and open a fresh window where a case would otherwise inherit state.
 * Besides the fields themselves, the tests watch the shared flag g_DetailChanged and the save
 * button, and some save and read the database back.
 */
#include "detail_fixture.h"

#include "core/globals.h"
#include "platform/deferredlist.h"
#include "platform/listview.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

namespace {

// Asks for the Active group by name, so the answer stays the same whether or not the window is
// active or the field enabled. Compared with ButtonFace() it tells a grey field from a white one.
QColor FieldColour(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

// Sends press and release straight to the widget, so neither the pointer nor whatever lies on top
// of it at that point matters. The release names the left button as its cause but carries NoButton
// as the state, because by then no button is held down any more.
void ClickWidget(QWidget* w) {
  const QPoint p = w->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Gives the first column of the first record as text. It goes to the database and not to the
// window, so it shows what a save has really written. A NULL comes back as an empty string, which
// a caller can't tell from stored empty text.
QString Stored(const QString& sql) { return g_CollectionDb->openRecordset(sql)->value(0).toString(); }

// The text a field shows, whatever kind of box it is.
QString TextOf(QWidget* w) {
  // The casts are tried in turn, and a widget of another class, a date edit for instance, ends in
  // the empty string below. A table that uses such a widget must therefore not compare its text.
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* m = qobject_cast<platform::MultiLineTextBox*>(w)) return m->text();
  return QString();
}

// Keeps the order of the list and its duplicates, which the tests on the artist names depend on.
QStringList Items(const QComboBox* c) {
  QStringList items;
  for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
  return items;
}

}  // namespace

using DetailTextsTest = DetailWindowTest;

// An entry without a date gets one week after the previous number's, or
// today; an editable window shows the proposal as valid unless the entry's
// own row says it has no date.
TEST_F(DetailTextsTest, ProposesADateFromThePreviousNumber) {
  const QDate today = QDate::currentDate();
  struct Case {
    const char* name;
    // The date 1900-12-31 is the stored form of "no date" in these cases, as opposed to nullptr,
    // where the row itself is absent.
    const char* previous;  // date of entry 6; nullptr: no row
    const char* own;       // date of entry 7; nullptr: no row
    bool editable;
    QDate proposal;
    bool ticked;
    const char* shownText;  // the grey text; nullptr: not checked
  };
  // The proposal is the previous date plus seven days: 1995-03-02 gives 9 March. The month's end
  // is crossed by 26 February, as 26 + 7 = 33 and February 1995 has 28 days, which leaves 5 March.
  // Where entry 6 has no usable date, today is expected instead.
  const Case cases[] = {
      {"editable", "1995-03-02", nullptr, true, QDate(1995, 3, 9), true, nullptr},
      {"read-only", "1995-03-02", nullptr, false, QDate(1995, 3, 9), false, "Donnerstag, 9. März 1995"},
      {"over a month's end", "1995-02-26", nullptr, true, QDate(1995, 3, 5), true, nullptr},
      {"previous without a date", "1900-12-31", nullptr, true, today, true, nullptr},
      {"no previous row", nullptr, nullptr, true, today, true, nullptr},
      {"own row without a date", "1995-03-02", "1900-12-31", true, QDate(1995, 3, 9), false, "Donnerstag, 9. März 1995"},
      {"own row without a date, read-only", nullptr, "1900-12-31", false, today, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows 6 and 7 of the case before would otherwise still be there, and a nullptr case would
    // find a row.
    RunSql(QStringLiteral("DELETE FROM Details;"));
    if (c.previous) InsertDetails(6, QString::fromLatin1(c.previous), QString(), {}, QString());
    if (c.own) InsertDetails(7, QString::fromLatin1(c.own), QString(), {}, QString());
    Open(7, c.editable);
    EXPECT_EQ(detail->cal_erst->date(), c.proposal);
    EXPECT_EQ(detail->chk_valid->isChecked(), c.ticked);
    // The picker needs both conditions. A read-only window shows the grey text even for a proposed
    // date, and an editable one does so while the box is unticked. The two controls share one
    // place, so exactly one of them may be hidden.
    const bool pickerShown = c.editable && c.ticked;
    EXPECT_EQ(detail->cal_erst->isHidden(), !pickerShown);
    EXPECT_EQ(detail->txt_erst->isHidden(), pickerShown);
    if (c.shownText) {
      EXPECT_EQ(detail->txt_erst->text(), QString::fromUtf8(c.shownText));
    }
    // A proposal filled in by the load isn't an edit by the user, so closing such a window must
    // not ask about changes.
    EXPECT_FALSE(g_DetailChanged);

    // This applies to the entry whose own row has no date: the box starts unticked, yet the picker
    // already holds 9 March behind the grey text.
    if (c.editable && !c.ticked) {
      // Ticking shows the proposal waiting in the picker.
      detail->chk_valid->click();
      EXPECT_FALSE(detail->cal_erst->isHidden());
      EXPECT_TRUE(detail->txt_erst->isHidden());
      EXPECT_EQ(detail->cal_erst->date(), c.proposal);
    }
  }
}

// The validity box switches between picker and grey text; the picker keeps
// its date, and a click counts as a change.
TEST_F(DetailTextsTest, ValidityBoxSwitchesBetweenPickerAndText) {
  InsertDetails(7, QStringLiteral("1995-03-02"), QString(), {}, QString());
  Open(7, true);
  ASSERT_TRUE(detail->chk_valid->isChecked());

  // The first click unticks the box. The text must then be made from the picker's date, and the
  // click marks the window changed, which also enables the save button.
  detail->chk_valid->click();
  EXPECT_TRUE(detail->cal_erst->isHidden());
  EXPECT_FALSE(detail->txt_erst->isHidden());
  EXPECT_EQ(detail->txt_erst->text(), QStringLiteral("Donnerstag, 2. März 1995"));
  EXPECT_EQ(FieldColour(detail->txt_erst), ButtonFace());
  EXPECT_TRUE(g_DetailChanged);
  EXPECT_TRUE(detail->btn_ok->isEnabled());

  // The second click brings the picker back with the date it had. The flag isn't looked at again,
  // as a change made and undone by hand isn't part of this check.
  detail->chk_valid->click();
  EXPECT_FALSE(detail->cal_erst->isHidden());
  EXPECT_TRUE(detail->txt_erst->isHidden());
  EXPECT_EQ(detail->cal_erst->date(), QDate(1995, 3, 2));
}

// The counters follow the texts in an editable window, from the load on;
// a stored content longer than the limit is kept whole, its rest negative,
// and saved without loss.
TEST_F(DetailTextsTest, CountersFollowTheTexts) {
  // Set before the window opens, so that the counters of the load already work with the small
  // limit of 20.
  g_MaxInhaltLength = 20;
  const QString longContent = QStringLiteral("Dreißig Zeichen lang ist dies.");
  // The counters expected further down are computed from this length, so a changed sample text has
  // to stop the test here. The ß counts as one character.
  ASSERT_EQ(longContent.size(), 30);
  InsertDetails(7, QStringLiteral("1995-03-02"), QStringLiteral("Hallo Welt12"), {}, longContent);

  // The read-only window comes first to show the bare labels without any counter, with the
  // overlong content still complete.
  Open(7, false);
  EXPECT_EQ(detail->lbl_utitel->text(), QStringLiteral("Untertitel:"));
  EXPECT_EQ(detail->lbl_inhalt->text(), QStringLiteral("Inhalt:"));
  EXPECT_EQ(detail->txt_inhalt->text(), longContent);

  Open(7, true);
  // L is the length over the limit and R the rest: 128 - 12 = 116 for the subtitle and 20 - 30 =
  // -10 for the content. A negative rest is thus a valid display and not clamped to 0.
  EXPECT_EQ(detail->lbl_utitel->text(), QStringLiteral("Untertitel:\n(L:12/128, R:116)"));
  EXPECT_EQ(detail->lbl_inhalt->text(), QStringLiteral("Inhalt: (L:30/20, R:-10)"));
  EXPECT_EQ(detail->txt_inhalt->text(), longContent);
  EXPECT_FALSE(g_DetailChanged);

  // Keys need a shown window, because a widget that isn't visible can't hold the focus.
  Show();
  detail->txt_utitel->setFocus();
  // Getting the focus selects the whole text, so the cursor is moved to the end first. Without
  // this the typed letters would replace the subtitle. Appended, they make 12 + 2 = 14, and 128 -
  // 14 = 114 remain.
  detail->txt_utitel->moveCursor(QTextCursor::End);
  TypeKeys(QStringLiteral("ab"));
  EXPECT_EQ(detail->lbl_utitel->text(), QStringLiteral("Untertitel:\n(L:14/128, R:114)"));
  // A full content box takes nothing more.
  detail->txt_inhalt->setFocus();
  // Again this drops the selection. A letter typed over selected text would make room for itself
  // and say nothing about a full box.
  detail->txt_inhalt->moveCursor(QTextCursor::End);
  TypeKeys(QStringLiteral("x"));
  EXPECT_EQ(detail->txt_inhalt->text(), longContent);

  // Calls the handler itself and then reads the row back. The text in the box being complete
  // doesn't yet prove that the save writes all 30 characters.
  detail->btn_ok_Click();
  EXPECT_EQ(Stored(QStringLiteral("SELECT Inhalt FROM Details WHERE Nr=7;")), longContent);
}

// At its limit a field takes no more typed text, and pasted text only as
// much as fits.
TEST_F(DetailTextsTest, FieldsKeepTheirLimitsForTypedAndPastedText) {
  g_MaxInhaltLength = 40;
  Open(7, true);
  Show();
  // The object and draughtsman fields are disabled while this box is off and could take neither
  // focus nor keys.
  detail->chk_rize->setChecked(true);
  struct Case {
    const char* name;
    QWidget* field;
    int tab;
    int limit;
  };
  // The content limit is the 40 set above, while the other limits are fixed numbers. A field's tab
  // must match its place in the window, since it is brought to the front before the field gets the
  // focus.
  const Case cases[] = {
      {"subtitle", detail->txt_utitel, 0, 128}, {"content", detail->txt_inhalt, 0, 40},
      {"object", detail->txt_objekt, 1, 96},    {"cover artist", detail->cmb_tibi, 1, 64},
      {"illustrator", detail->cmb_illu, 1, 64}, {"draughtsman", detail->cmb_rize, 1, 64},
  };
  const QString start = QStringLiteral("abc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    detail->tab_detail->setCurrentIndex(c.tab);
    c.field->setFocus();
    QApplication::processEvents();
    // A combo box passes the focus on to its inner line edit, so a focused child counts as well.
    // The test stops if the focus went elsewhere, as the keys would then land in another field.
    ASSERT_TRUE(c.field->hasFocus() || c.field->isAncestorOf(QApplication::focusWidget()));
    TypeKeys(start);
    ASSERT_EQ(TextOf(c.field), start);

    // With 200 characters the paste is longer than each of the limits, so it has to be cut. After
    // the three typed letters the subtitle has room for 128 - 3 = 125 of them, the object for 93
    // and an artist box for 61.
    QGuiApplication::clipboard()->setText(QString(200, QLatin1Char('P')));
    SendKey(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(TextOf(c.field), start + QString(c.limit - 3, QLatin1Char('P')));
    // The size alone would also be right if the z had pushed out a P, so its absence is checked
    // too.
    TypeKeys(QStringLiteral("z"));
    EXPECT_EQ(TextOf(c.field).size(), c.limit);
    EXPECT_FALSE(TextOf(c.field).contains(QLatin1Char('z')));
  }
  // The subtitle was filled by the first case and not touched since. Its counter must have
  // followed the paste as well as the typing: 128 - 128 = 0.
  EXPECT_EQ(detail->lbl_utitel->text(), QStringLiteral("Untertitel:\n(L:128/128, R:0)"));
}

// A pasted NUL or other control character never reaches a field, the
// artist boxes included, so no save fails on it.
TEST_F(DetailTextsTest, PastedControlCharactersDoNotComeIn) {
  Open(7, true);
  Show();
  detail->chk_rize->setChecked(true);
  const struct {
    const char* name;
    QWidget* field;
    int tab;
  } cases[] = {{"subtitle", detail->txt_utitel, 0}, {"object", detail->txt_objekt, 1},
               {"cover artist", detail->cmb_tibi, 1}, {"illustrator", detail->cmb_illu, 1},
               {"draughtsman", detail->cmb_rize, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    detail->tab_detail->setCurrentIndex(c.tab);
    c.field->setFocus();
    QApplication::processEvents();
    // Selecting everything first makes the paste replace the field's content, so the result is the
    // pasted text alone.
    SendKey(Qt::Key_A, Qt::ControlModifier);
    // The NUL sits in the middle on purpose: text cut off there would leave "Hans". Expected is
    // that characters 0 and 7 are dropped singly and the rest closes up, with the ordinary blank
    // kept, giving "Hans Pinsel".
    QGuiApplication::clipboard()->setText(QStringLiteral("Hans") + QChar(0) + QStringLiteral(" Pin") + QChar(7) +
                                          QStringLiteral("sel"));
    SendKey(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(TextOf(c.field), QStringLiteral("Hans Pinsel"));
  }
}

// Fields select their whole text when they get the focus; the texts and
// the date hide an open person combo.
TEST_F(DetailTextsTest, FieldsSelectTheirTextOnFocus) {
  // Each field in the table needs stored text, because an empty field would have nothing to
  // select.
  InsertDetails(7, QStringLiteral("1995-03-02"), QStringLiteral("Der Untertitel"), {QStringLiteral("Atlan")},
                QStringLiteral("Der Inhalt"));
  InsertGestaltung(7, QStringLiteral("Johnny Bruck"), QString(), true, QStringLiteral("Space-Jet"), QString());
  Open(7, true);
  Show();
  struct Case {
    const char* name;
    QWidget* field;
    int tab;
    // The classes hand out their selection in different ways, through a text cursor, directly or
    // from the combo's inner line edit, so each case brings its own getter. The sample texts have
    // one line each, as a text cursor returns line breaks as a separator character and not as a
    // newline.
    std::function<QString()> selected;
  };
  const Case cases[] = {
      {"subtitle", detail->txt_utitel, 0, [&] { return detail->txt_utitel->textCursor().selectedText(); }},
      {"content", detail->txt_inhalt, 0, [&] { return detail->txt_inhalt->textCursor().selectedText(); }},
      {"object", detail->txt_objekt, 1, [&] { return detail->txt_objekt->selectedText(); }},
      {"cover artist", detail->cmb_tibi, 1, [&] { return detail->cmb_tibi->lineEdit()->selectedText(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    detail->tab_detail->setCurrentIndex(c.tab);
    // The focus has to come from elsewhere, or setting it would be no change and select nothing.
    // On the first tab it comes from the open person combo, which lets the same step check that
    // the combo is hidden; on the other a plain button serves.
    if (c.tab == 0) {
      detail->liv_personen->setFocus();
      detail->liv_personen->selectRow(0);
      detail->liv_personen_DblClick();
      ASSERT_TRUE(detail->cmb_floatP->isVisible());
    } else {
      detail->btn_tibi->setFocus();
    }
    c.field->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(c.selected(), TextOf(c.field));
    // Two empty strings would pass the comparison above, so the text must also be there.
    EXPECT_FALSE(TextOf(c.field).isEmpty());
    if (c.tab == 0) {
      // The combo goes away without writing into the list, so row 0 keeps its name.
      EXPECT_TRUE(detail->cmb_floatP->isHidden());
      EXPECT_EQ(detail->liv_personen->text(0), QStringLiteral("Atlan"));
    }
  }
}

// Every key in a text field or artist box counts as a change, also one that
// changes nothing; Enter makes no new line and moves to the save button.
// The read-only date text takes no key and marks nothing.
TEST_F(DetailTextsTest, KeysMarkTheDetailsChanged) {
  InsertDetails(7, QStringLiteral("1995-03-02"), QStringLiteral("Sub"), {}, QStringLiteral("Text"));
  struct Case {
    const char* name;
    // Each case opens a window of its own, so the field can't be named in the table by pointer.
    // The function prepares the window it is given, bringing the right tab to the front where
    // needed, and returns the field to test.
    std::function<QWidget*(frm_detail*)> focus;
    int key;
    const char* text;
    bool marks;
    bool toSaveButton;
    const char* after;  // the field's text after the key; nullptr: not checked
  };
  // A letter leaves just "x" where "Sub" stood, because the focus has selected the old text and
  // the key replaces it. The arrow key leaves the text alone and still marks a change.
  const Case cases[] = {
      {"letter in the subtitle", [](frm_detail* d) { return static_cast<QWidget*>(d->txt_utitel); }, Qt::Key_X, "x", true,
       false, "x"},
      {"arrow in the subtitle", [](frm_detail* d) { return static_cast<QWidget*>(d->txt_utitel); }, Qt::Key_Left, "", true,
       false, "Sub"},
      {"Enter in the subtitle", [](frm_detail* d) { return static_cast<QWidget*>(d->txt_utitel); }, Qt::Key_Return, "\r",
       true, true, "Sub"},
      {"Enter in the content", [](frm_detail* d) { return static_cast<QWidget*>(d->txt_inhalt); }, Qt::Key_Return, "\r",
       true, true, "Text"},
      {"letter in the object",
       [](frm_detail* d) {
         d->tab_detail->setCurrentIndex(1);
         // Setting the box from code enables the fields without marking a change, unlike click(),
         // which counts as the user's. The check of the flag before the key relies on this.
         d->chk_rize->setChecked(true);
         return static_cast<QWidget*>(d->txt_objekt);
       },
       Qt::Key_X, "x", true, false, "x"},
      {"Enter in the object",
       [](frm_detail* d) {
         d->tab_detail->setCurrentIndex(1);
         d->chk_rize->setChecked(true);
         return static_cast<QWidget*>(d->txt_objekt);
       },
       Qt::Key_Return, "\r", true, true, nullptr},
      {"letter in an artist box",
       [](frm_detail* d) {
         d->tab_detail->setCurrentIndex(1);
         return static_cast<QWidget*>(d->cmb_illu);
       },
       Qt::Key_X, "x", true, false, "x"},
      {"Enter in an artist box",
       [](frm_detail* d) {
         d->tab_detail->setCurrentIndex(1);
         return static_cast<QWidget*>(d->cmb_tibi);
       },
       Qt::Key_Return, "\r", true, true, nullptr},
      {"arrow in the date picker", [](frm_detail* d) { return static_cast<QWidget*>(d->cal_erst); }, Qt::Key_Up, "", true,
       false, nullptr},
      {"letter in the date text",
       [](frm_detail* d) {
         // Unticking from code brings the grey date text to the front, again without setting the
         // flag, so the flag afterwards speaks for the key alone.
         d->chk_valid->setChecked(false);
         return static_cast<QWidget*>(d->txt_erst);
       },
       Qt::Key_X, "x", false, false, "Donnerstag, 2. März 1995"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(7, true);
    Show();
    QWidget* field = c.focus(detail.get());
    field->setFocus();
    QApplication::processEvents();
    // Preparing the case and moving the focus must leave the flag clear; otherwise the check after
    // the key would prove nothing.
    ASSERT_FALSE(g_DetailChanged);
    SendKey(c.key, Qt::NoModifier, QString::fromLatin1(c.text));
    EXPECT_EQ(g_DetailChanged, c.marks);
    // The save button is expected to follow the flag in each case, so the one column covers both.
    EXPECT_EQ(detail->btn_ok->isEnabled(), c.marks);
    EXPECT_EQ(detail->btn_ok->hasFocus(), c.toSaveButton);
    if (c.after) {
      EXPECT_EQ(TextOf(field), QString::fromUtf8(c.after));
    }
  }
}

// A read-only window's texts take no key: typing, Delete, Backspace, Enter,
// paste and cut change nothing.
TEST_F(DetailTextsTest, ReadOnlyFieldsTakeNoKeys) {
  InsertDetails(7, QStringLiteral("1995-03-02"), QStringLiteral("Sub"), {}, QStringLiteral("Text"));
  InsertGestaltung(7, QStringLiteral("Johnny Bruck"), QString(), true, QStringLiteral("Space-Jet"), QStringLiteral("Zeichner"));
  Open(7, false);
  Show();
  // Gives the paste key something to insert; with an empty clipboard it would pass whatever the
  // fields do.
  QGuiApplication::clipboard()->setText(QStringLiteral("eingefügt"));
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  } keys[] = {
      {Qt::Key_A, Qt::NoModifier, "a"},          {Qt::Key_Delete, Qt::NoModifier, ""},
      {Qt::Key_Backspace, Qt::NoModifier, "\b"}, {Qt::Key_Return, Qt::NoModifier, "\r"},
      {Qt::Key_V, Qt::ControlModifier, "\x16"},  {Qt::Key_X, Qt::ControlModifier, "\x18"},
  };
  for (QWidget* field : std::initializer_list<QWidget*>{detail->txt_utitel, detail->txt_inhalt, detail->txt_objekt,
                                                        detail->txt_erst, detail->txt_tibi, detail->txt_rize}) {
    SCOPED_TRACE(field->metaObject()->className() + std::string(" ") + TextOf(field).toStdString());
    // The parent frame tells the tab: what lies directly in frm_det is on tab 0, the rest of this
    // list on tab 1.
    detail->tab_detail->setCurrentIndex(field->parentWidget() == detail->frm_det ? 0 : 1);
    field->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    const QString before = TextOf(field);
    // The keys follow one another in the same field and the text is compared once at the end, so a
    // key that did get through would show there. The window must still be open as well, as Enter
    // isn't to close it.
    for (const auto& k : keys) SendKey(k.key, k.modifiers, QString::fromLatin1(k.text));
    EXPECT_EQ(TextOf(field), before);
    EXPECT_TRUE(detail->isVisible());
  }
}

// Twice the arrow above the content box: enlarged over the fields above it,
// then back to every place, in either mode; the text stays.
TEST_F(DetailTextsTest, ContentBoxEnlargesAndGoesBack) {
  InsertDetails(7, QStringLiteral("1995-03-02"), QStringLiteral("Sub"), {QStringLiteral("Atlan")}, QStringLiteral("Text"));
  for (const bool editable : {true, false}) {
    SCOPED_TRACE(editable ? "editable" : "read-only");
    Open(7, editable);
    Show();
    // Taken after the window is shown and before the first click, as these are the places the
    // second click has to restore exactly.
    const QRect box = detail->txt_inhalt->geometry(), label = detail->lbl_inhalt->geometry(),
                arrow = detail->pic_max->geometry();
    // Pictures are compared as images, since pixmaps have no comparison of their own. The arrow
    // points up while the box can grow and down while it is enlarged.
    EXPECT_EQ(detail->pic_max->pixmap().toImage(), win()->pic_up.toImage());

    ClickWidget(detail->pic_max);
    for (QWidget* w : std::initializer_list<QWidget*>{detail->chk_valid, detail->frm_valid, detail->lbl_utitel})
      EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    const QRect big = detail->txt_inhalt->geometry();
    EXPECT_TRUE(big.contains(detail->txt_utitel->geometry()));
    // The lowest 20 pixels of the character list are left out, so the enlarged box needn't reach
    // down over its last strip.
    EXPECT_TRUE(big.contains(detail->liv_personen->geometry().adjusted(0, 0, 0, -20)));
    // The box's top edge lies above the bottom of the date picker, so it reaches into that row as
    // well.
    EXPECT_LT(big.top(), detail->cal_erst->geometry().bottom());
    EXPECT_EQ(detail->pic_max->y(), platform::TwipsToPixels(270));
    EXPECT_LT(detail->lbl_inhalt->y(), detail->txt_inhalt->y());
    EXPECT_EQ(detail->pic_max->pixmap().toImage(), win()->pic_down.toImage());

    ClickWidget(detail->pic_max);
    EXPECT_EQ(detail->txt_inhalt->geometry(), box);
    EXPECT_EQ(detail->lbl_inhalt->geometry(), label);
    EXPECT_EQ(detail->pic_max->geometry(), arrow);
    for (QWidget* w : std::initializer_list<QWidget*>{detail->chk_valid, detail->frm_valid, detail->lbl_utitel})
      EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
    EXPECT_EQ(detail->pic_max->pixmap().toImage(), win()->pic_up.toImage());
    EXPECT_EQ(detail->txt_inhalt->text(), QStringLiteral("Text"));
    // Resizing is a matter of display and must not lead to a question about unsaved changes.
    EXPECT_FALSE(g_DetailChanged);
  }
}

// The cross-section fields by the stored row and by the box: off means
// empty, disabled and grey.
TEST_F(DetailTextsTest, CrossSectionFieldsFollowTheirBox) {
  struct Case {
    const char* name;
    bool editable;
    bool rz;
    bool shown;  // object and draughtsman loaded
  };
  // In the last case the row still holds an object and a draughtsman although its flag is off. The
  // flag wins, and neither name may appear.
  const Case cases[] = {
      {"with drawing, editable", true, true, true},
      {"with drawing, read-only", false, true, true},
      {"without drawing but an object stored", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSql(QStringLiteral("DELETE FROM Gestaltung;"));
    InsertGestaltung(7, QStringLiteral("Johnny Bruck"), QString(), c.rz, QStringLiteral("Space-Jet"),
                     QStringLiteral("Rudolf Zengerle"));
    Open(7, c.editable);
    EXPECT_EQ(detail->chk_rize->isChecked(), c.rz);
    EXPECT_EQ(detail->txt_objekt->text(), c.shown ? QStringLiteral("Space-Jet") : QString());
    EXPECT_EQ(c.editable ? detail->cmb_rize->currentText() : detail->txt_rize->text(),
              c.shown ? QStringLiteral("Rudolf Zengerle") : QString());
    EXPECT_EQ(detail->txt_objekt->isEnabled(), c.rz);
    // A white field needs both the ticked box and an editable window. With a drawing in a
    // read-only window the object field is thus enabled but grey.
    const bool white = c.rz && c.editable;
    EXPECT_EQ(FieldColour(detail->txt_objekt) == ButtonFace(), !white);
    if (c.editable) {
      EXPECT_EQ(detail->cmb_rize->isEnabled(), c.rz);
      EXPECT_EQ(FieldColour(detail->cmb_rize) == ButtonFace(), !white);
    }
    if (!c.rz) {
      detail->btn_ok_Click();
      // Saving must also clear the leftover names in the row. In SQL, joining with NULL gives
      // NULL, so the lone slash proves that both columns hold empty strings and neither is NULL.
      EXPECT_EQ(Stored(QStringLiteral("SELECT RiZeObjekt || '/' || RiZeZeichner FROM Gestaltung WHERE Nr=7;")),
                QStringLiteral("/"));
    }
  }

  // Unticking clears both fields; ticking again gives them empty.
  Open(7, true);
  // The row left by the last case has its flag off, so this click ticks the box.
  detail->chk_rize->click();
  ASSERT_TRUE(detail->chk_rize->isChecked());
  EXPECT_TRUE(g_DetailChanged);
  EXPECT_TRUE(detail->txt_objekt->isEnabled());
  EXPECT_NE(FieldColour(detail->cmb_rize), ButtonFace());
  // Both fields are filled so that the clearing can be seen. Neither text may return when the box
  // is ticked again.
  detail->txt_objekt->setText(QStringLiteral("Korvette"));
  detail->cmb_rize->setEditText(QStringLiteral("Zeichner"));
  detail->chk_rize->click();
  EXPECT_EQ(detail->txt_objekt->text(), QString());
  EXPECT_EQ(detail->cmb_rize->currentText(), QString());
  EXPECT_FALSE(detail->txt_objekt->isEnabled());
  EXPECT_FALSE(detail->cmb_rize->isEnabled());
  EXPECT_EQ(FieldColour(detail->txt_objekt), ButtonFace());
  detail->chk_rize->click();
  EXPECT_EQ(detail->txt_objekt->text(), QString());
  EXPECT_EQ(detail->cmb_rize->currentText(), QString());
}

// Opening the window, showing it and choosing "Bilder" read none of the
// artist lists: a list is read when the user drops it.
TEST_F(DetailTextsTest, AnArtistListIsReadWhenTheUserDropsIt) {
  // The names belong to entry 3 while entry 7 is opened. The lists would have something to offer,
  // but the entry's own boxes are empty.
  InsertGestaltung(3, QStringLiteral("Johnny Bruck"), QStringLiteral("Alfred Kelsner"), true, QStringLiteral("Jet"),
                   QStringLiteral("Rudolf Zengerle"));
  for (const bool editable : {true, false}) {
    SCOPED_TRACE(editable ? "editable" : "read-only");
    Open(7, editable);
    Show();
    ClickTab(1);
    for (QComboBox* c : {detail->cmb_tibi, detail->cmb_illu, detail->cmb_rize}) {
      const platform::DeferredList* list = platform::DeferredList::Of(c);
      ASSERT_NE(list, nullptr);
      // Pending means that the list hasn't been read yet. It has to hold after the tab with the
      // boxes has been brought up, in both modes.
      EXPECT_TRUE(list->pending());
    }
    if (editable) {
      QComboBox* tibi = detail->cmb_tibi;
      UserClick(tibi, QPoint(tibi->width() - 4, tibi->height() / 2));  // on its arrow
      EXPECT_TRUE(tibi->view()->isVisible());
      // Dropping one list reads that one alone; the illustrator's stays pending.
      EXPECT_FALSE(platform::DeferredList::Of(tibi)->pending());
      EXPECT_EQ(Items(tibi), QStringList{QStringLiteral("Johnny Bruck")});
      EXPECT_EQ(tibi->currentText(), QString()) << "the entry's own, empty name stays";
      EXPECT_TRUE(platform::DeferredList::Of(detail->cmb_illu)->pending());
      // The popup is closed before the window under it.
      tibi->hidePopup();
    }
    CloseShown();
  }
}

// The artist lists offer every name of the collection, trimmed, without
// empty ones; names that differ only by blanks come twice. The entry's own
// names stay in the boxes.
TEST_F(DetailTextsTest, ArtistListsOfferTheCollectionsNames) {
  // The rows cover the odd forms of a name: a leading blank, an empty string, blanks alone and
  // NULL. Entry 7, the one opened, brings names of its own.
  RunSql(QStringLiteral("INSERT INTO Gestaltung VALUES (3, ' Johnny Bruck', 'Zeta', 0, '', NULL);"));
  RunSql(QStringLiteral("INSERT INTO Gestaltung VALUES (12, 'Johnny Bruck', 'Ärger', 0, '', '   ');"));
  RunSql(QStringLiteral("INSERT INTO Gestaltung VALUES (20, '', NULL, -1, 'Jet', 'Rudolf Zengerle');"));
  RunSql(QStringLiteral("INSERT INTO Gestaltung VALUES (7, 'Alfred Kelsner', 'alpha', 0, '', '');"));
  for (const bool editable : {true, false}) {
    SCOPED_TRACE(editable ? "editable" : "read-only");
    Open(7, editable);
    const QStringList tibi = Items(detail->cmb_tibi);
    // Three remain from four rows: ' Johnny Bruck' and 'Johnny Bruck' are two stored values that
    // look the same once trimmed, Alfred Kelsner is the third, and the empty one of entry 20 is
    // left out.
    EXPECT_EQ(tibi.size(), 3);
    EXPECT_EQ(tibi.count(QStringLiteral("Johnny Bruck")), 2);
    EXPECT_TRUE(tibi.contains(QStringLiteral("Alfred Kelsner")));
    // The order ignores case and puts Ä with A. Sorting by character codes would put Zeta first
    // and Ärger last.
    EXPECT_EQ(Items(detail->cmb_illu), (QStringList{QStringLiteral("alpha"), QStringLiteral("Ärger"), QStringLiteral("Zeta")}));
    EXPECT_EQ(Items(detail->cmb_rize), QStringList{QStringLiteral("Rudolf Zengerle")});
    if (editable) {
      EXPECT_EQ(detail->cmb_tibi->currentText(), QStringLiteral("Alfred Kelsner"));
      EXPECT_EQ(detail->cmb_illu->currentText(), QStringLiteral("alpha"));
      EXPECT_EQ(detail->cmb_rize->currentText(), QString());
    } else {
      EXPECT_EQ(detail->txt_tibi->text(), QStringLiteral("Alfred Kelsner"));
    }
  }
}
