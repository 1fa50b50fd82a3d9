/*
 * Checks how the detail window loads, adds, edits, deletes, sorts, follows and saves the links of
 * an entry. A typical test inserts rows for entry 7, opens the window, shows its links tab and
 * works it through clicks and keys. The link editor is modal, so the work to be done in it is
 * queued before the action that opens it. Results are read from the shown list, and from the
 * database once btn_ok_Click has saved.
 */
#include "keyinput.h"
#include "detail_fixture.h"

#include "details/frm_editlink.h"
#include "ink.h"
#include "platform/listview.h"
#include "platform/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

#include <functional>

namespace {

// A list of another series.
const QString kOtherList = QStringLiteral("Sternfahrer Heftromane");

// Goes through the clipboard and Ctrl+V instead of setText, so that the box's own key and paste
// handling takes part. Character 22 is the control code that belongs to Ctrl+V.
void PasteInto(QWidget* w, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  KeyTo(w, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
}

// Sends a left click to the middle of a column header, well away from the section edges, where a
// press would start resizing the column. The events go to the header's viewport, since a scroll
// area gets its mouse input there, and the point is in the viewport's coordinates.
void ClickHeader(platform::ListView* list, int column) {
  QWidget* header = list->header()->viewport();
  const QPoint p(list->header()->sectionViewportPosition(column) + list->header()->sectionSize(column) / 2,
                 header->height() / 2);
  // A click needs both events. In the release the left button is still the cause, but it no longer
  // counts among the buttons held down.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(p), QPointF(header->mapToGlobal(p)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header, &e);
  }
}

class DetailLinksTest : public DetailWindowTest {
 protected:
  // Shows the window on its "Links" tab.
  void ShowLinks() {
    Show();
    // The tab has to be in front before rows can be clicked or painted. A failed assertion below
    // leaves only this helper, and the calling test goes on.
    ClickTab(3);
    ASSERT_TRUE(detail->frm_links->isVisible());
  }

  // Work done in the next link editor; it fails the test when another
  // window opens. The editor is closed afterwards when the work left it open.
  void InEditor(std::function<void(frm_editlink*)> work) {
    // The lambda holds its own copy of the work, because it runs later, when the next dialog
    // opens. Whatever the work captures by reference must still be alive by then. With another
    // kind of dialog the assertion returns early, so the work never gets a null editor.
    modal.queue([work](QDialog* d) {
      auto* editor = qobject_cast<frm_editlink*>(d);
      ASSERT_TRUE(editor) << d->windowTitle().toStdString();
      work(editor);
    });
  }
  // "&Einfügen" with the three texts taken.
  void AddLink(const QString& nr, const QString& text, const QString& serie) {
    // Queued before the click below, which opens the editor. The three texts are captured by
    // value.
    InEditor([=](frm_editlink* e) {
      e->txt_nr->setText(nr);
      e->txt_link->setText(text);
      e->txt_serie->setText(serie);
      e->btn_ok->click();
    });
    UserClick(detail->btn_neu);
  }

  // The links as shown, "nr|text|serie".
  QStringList Shown() const {
    QStringList rows;
    for (int r = 0; r < detail->liv_links->count(); ++r)
      rows << QStringList{detail->liv_links->text(r, 0), detail->liv_links->text(r, 1), detail->liv_links->text(r, 2)}
                  .join(QLatin1Char('|'));
    return rows;
  }
  QStringList Numbers() const { return ListColumn(detail->liv_links, 0); }
  int Selected() const { return detail->liv_links->selectedRow(); }

  // The enabled link buttons, e.g. "neu edit del goto".
  QString Enabled() const {
    // The names come in a fixed order, so a test can compare the state of four buttons with a
    // single string. With nothing enabled the result is empty.
    QStringList on;
    const std::pair<const char*, QPushButton*> buttons[] = {
        {"neu", detail->btn_neu}, {"edit", detail->btn_edit}, {"del", detail->btn_del}, {"goto", detail->btn_goto}};
    for (const auto& [name, b] : buttons)
      if (b->isEnabled()) on << QString::fromLatin1(name);
    return on.join(QLatin1Char(' '));
  }

  // Links 1..n of entry 7 into the open list, to 101, 102, ...
  void InsertLinks(int n) {
    for (int k = 1; k <= n; ++k) InsertLink(7, k, 100 + k, QStringLiteral("Teil %1").arg(k), OpenList());
  }

  // The number in column 0 of the main grid's current row.
  QString MainListNr() const { return list()->textMatrix(list()->row(), 0); }
};

// --- Loading -----------------------------------------------------------------

TEST_F(DetailLinksTest, LoadsTheEntrysLinksInTheirOrder) {
  // Inserted in reverse of their ENum, so the expected order can only come from sorting by that
  // number.
  InsertLink(7, 2, 20, QStringLiteral("Zweiter"), kOtherList);
  InsertLink(7, 1, 12, QStringLiteral("Erster"), OpenList());
  // A link whose text and series are NULL; it has to show as "3||" and not be dropped.
  RunSql(QStringLiteral("INSERT INTO Links VALUES (7, 3, 3, NULL, NULL);"));
  // Belongs to entry 12 and leads to 7. It must neither appear in the window for 7 nor be touched
  // by its save.
  InsertLink(12, 1, 7, QStringLiteral("Fremd"), OpenList());
  Open(7, true);

  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("12|Erster|") + OpenList(), QStringLiteral("20|Zweiter|") + kOtherList,
                                  QStringLiteral("3||")}));
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Enabled(), QStringLiteral("neu edit del goto"));
  EXPECT_FALSE(detail->btn_ok->isEnabled());
  EXPECT_EQ(detail->liv_links->headerItem()->text(0), QStringLiteral("Zu Nr"));
  EXPECT_EQ(detail->liv_links->toolTip(), QStringLiteral("Doppelklick zum Bearbeiten"));

  // A save keeps the links as shown, also the one without texts.
  detail->btn_ok_Click();
  EXPECT_EQ(StoredLinks(7), (QStringList{QStringLiteral("12|Erster|") + OpenList(),
                                         QStringLiteral("20|Zweiter|") + kOtherList, QStringLiteral("3||")}));
  EXPECT_EQ(StoredLinks(12), QStringList{QStringLiteral("7|Fremd|") + OpenList()});
}

// The list a link leads to shows whole: the shipped lists' longest name as
// loaded and as the editor adds it; the text column keeps its header whole
// and the three columns stay inside the list.
TEST_F(DetailLinksTest, ListNamesShowWhole) {
  const QString paperbacks = QStringLiteral("Perry Rhodan Taschenbücher");
  InsertLink(7, 1, 12, QStringLiteral("Teil 1 von 2"), paperbacks);
  Open(7, true);
  ShowLinks();
  platform::ListView* links = detail->liv_links;
  AddLink(QStringLiteral("20"), QStringLiteral("Teil 2 von 2"), QStringLiteral("Perry Rhodan Silberbände Neu"));
  ASSERT_EQ(links->count(), 2);
  const QFontMetrics metrics(links->font());
  links->clearSelection();  // dark text on paper
  for (int r = 0; r < links->count(); ++r) {
    const QString name = links->text(r, 2);
    SCOPED_TRACE(name.toStdString());
    // The name's width in the list's font has to fit the column. This alone does not prove that it
    // is painted whole, so the pixels are compared below.
    EXPECT_LE(metrics.horizontalAdvance(name), links->columnWidth(2));
    // Shown whole, not cut short with an ellipsis: all of its ink.
    const QRect cell = ShownCell(links, links->viewport(), r, 2);
    const QImage image = links->viewport()->grab().toImage();
    // Compares the width of what is painted in the cell with that of the name by itself in the
    // same font, give or take one pixel. The cell is taken in by a pixel at the top, right and
    // bottom, so that nothing on those edges is measured as text.
    EXPECT_NEAR(InkRect(image, cell.adjusted(0, 1, -1, -1)).width(), InkRect(name, links->font()).width(), 1);
  }
  EXPECT_GE(links->columnWidth(1), links->header()->sectionSizeHint(1));
  EXPECT_LE(links->columnWidth(0) + links->columnWidth(1) + links->columnWidth(2), links->viewport()->width());
}

TEST_F(DetailLinksTest, WithoutLinksOnlyInsertIsEnabled) {
  Open(7, true);
  EXPECT_EQ(detail->liv_links->count(), 0);
  EXPECT_EQ(Enabled(), QStringLiteral("neu"));

  // The second Open replaces the first window. In a read-only window even inserting is off, so the
  // string is empty.
  Open(7, false);
  EXPECT_EQ(Enabled(), QString());
}

// --- New links -----------------------------------------------------------------

TEST_F(DetailLinksTest, NewLinkProposesTheEntryAfterTheMainListsCurrentOne) {
  InsertLink(7, 1, 20, QStringLiteral("Teil 3"), OpenList());
  Open(7, true);
  ShowLinks();

  QStringList proposed;
  // Only reads the fields and leaves the editor open, so that InEditor closes it without taking
  // the link. That is why the two looks add no row to the list.
  auto look = [&proposed](frm_editlink* e) {
    proposed = QStringList{e->windowTitle(), e->txt_nr->text(), e->txt_link->text(), e->txt_serie->text()};
  };
  InEditor(look);
  detail->btn_neu->click();
  // The main list stands on entry 7, so the proposed number is 7 + 1 = 8.
  EXPECT_EQ(proposed, (QStringList{QStringLiteral("Link Bearbeiten"), QStringLiteral("8"),
                                   QStringLiteral("Teil X von Y"), OpenList()}));

  // "&Zum Eintrag" moved the main list: the proposal follows it, the window
  // stays on its entry.
  detail->liv_links->selectRow(0);
  detail->btn_goto->click();
  ASSERT_EQ(MainListNr(), QStringLiteral("20"));
  InEditor(look);
  detail->btn_neu->click();
  // The main list is now on 20, hence 21, although the window still shows entry 7.
  EXPECT_EQ(proposed.value(1), QStringLiteral("21"));
  EXPECT_EQ(detail->Nr(), 7);
  EXPECT_EQ(detail->windowTitle(), QStringLiteral("Detailinfo [#7]"));

  // The proposal taken as it is.
  InEditor([](frm_editlink* e) { e->btn_ok->click(); });
  detail->btn_neu->click();
  // One stored link and one taken: the two editors that were only looked at have left nothing
  // behind.
  EXPECT_EQ(Numbers(), (QStringList{QStringLiteral("20"), QStringLiteral("21")}));
  EXPECT_EQ(detail->liv_links->text(1, 1), QStringLiteral("Teil X von Y"));
}

TEST_F(DetailLinksTest, NumberBelowOneKeepsTheEditorOpenWithTheNumberSelected) {
  Open(7, true);
  ShowLinks();
  // An empty box and a row of zeros count as 0, so these three inputs must end alike: editor still
  // open, "0" in the box and selected.
  for (const char* typed : {"0", "", "000"}) {
    SCOPED_TRACE(typed);
    // Results are copied out, because the editor is done with by the time the checks below run.
    // The two widget pointers are only compared, never followed.
    bool open = false;
    QString number, selected;
    QWidget* focus = nullptr;
    QWidget* box = nullptr;
    InEditor([&, typed](frm_editlink* e) {
      e->txt_nr->setText(QString::fromUtf8(typed));
      e->btn_ok->click();
      // Lets pending events run, so that focus and selection have settled before they are read.
      QApplication::processEvents();
      open = e->isVisible();
      number = e->txt_nr->text();
      selected = e->txt_nr->selectedText();
      focus = e->focusWidget();
      box = e->txt_nr;
      // Leading zeros are dropped once the number is valid.
      e->txt_nr->setText(QStringLiteral("0012"));
      e->btn_ok->click();
    });
    detail->btn_neu->click();
    EXPECT_TRUE(open);
    EXPECT_EQ(number, QStringLiteral("0"));
    EXPECT_EQ(selected, QStringLiteral("0"));
    EXPECT_EQ(focus, box);
  }
  // The window stays open through the three passes. Each pass finally takes "0012", which is
  // stored as 12, so three equal links are left; duplicates are allowed.
  EXPECT_EQ(Numbers(), (QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("12")}));
}

TEST_F(DetailLinksTest, NewLinkComesAfterTheSelectedOneAndIsSelected) {
  Open(7, true);
  ShowLinks();
  // Into an empty list: the first link.
  AddLink(QStringLiteral("1"), QStringLiteral("A"), OpenList());
  EXPECT_EQ(Numbers(), QStringList{QStringLiteral("1")});
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Enabled(), QStringLiteral("neu edit del goto"));
  EXPECT_TRUE(detail->btn_ok->isEnabled());

  AddLink(QStringLiteral("2"), QStringLiteral("B"), OpenList());
  AddLink(QStringLiteral("3"), QStringLiteral("C"), kOtherList);
  EXPECT_EQ(Numbers(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  // Each new link was selected when it was added, so the next one went in behind it and C is now
  // the last.
  EXPECT_EQ(Selected(), 2);
  EXPECT_FALSE(detail->btn_goto->isEnabled());  // C points into another list

  // Selects B in row 1. D must then land in row 2 and push C to row 3, not go to the end.
  ClickListRow(detail->liv_links, 1);
  AddLink(QStringLiteral("4"), QStringLiteral("D"), OpenList());
  EXPECT_EQ(ListColumn(detail->liv_links, 1),
            (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("C")}));
  EXPECT_EQ(Selected(), 2);
  EXPECT_TRUE(detail->btn_goto->isEnabled());
  EXPECT_EQ(detail->focusWidget(), detail->liv_links);

  detail->btn_ok_Click();
  // Saved in the order shown, with D before C, and not in the order of typing.
  EXPECT_EQ(StoredLinks(7), (QStringList{QStringLiteral("1|A|") + OpenList(), QStringLiteral("2|B|") + OpenList(),
                                         QStringLiteral("4|D|") + OpenList(), QStringLiteral("3|C|") + kOtherList}));
}

TEST_F(DetailLinksTest, InsertThenDiscardStillCountsAsAChange) {
  // Inserted once for both passes: nothing is saved in between, so the second Open finds the same
  // two links.
  InsertLinks(2);
  const std::function<void(frm_editlink*)> discards[] = {
      [](frm_editlink* e) { e->btn_nok->click(); },
      [](frm_editlink* e) { KeyTo(e->txt_link, Qt::Key_Escape); },
  };
  for (const auto& discard : discards) {
    Open(7, true);
    ShowLinks();
    bool closed = false;
    InEditor([&](frm_editlink* e) {
      e->txt_nr->setText(QStringLiteral("55"));
      // Both ways out are tried, the button and Escape. The typed 55 must not reach the list.
      discard(e);
      closed = !e->isVisible();
    });
    detail->btn_neu->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(Numbers(), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    // The list is as it was, yet pressing the insert button has already marked the window as
    // changed and enabled saving.
    EXPECT_TRUE(detail->btn_ok->isEnabled());
    EXPECT_TRUE(g_DetailChanged);
    // Also sets g_DetailChanged back to false, so the next pass cannot pass on a flag left over
    // from this one.
    CloseShown();
  }
}

// --- Editing -------------------------------------------------------------------

TEST_F(DetailLinksTest, EditorChangesTheSelectedLinkAsTyped) {
  InsertLink(7, 1, 12, QStringLiteral("Erster"), OpenList());
  InsertLink(7, 2, 20, QStringLiteral("Zweiter"), OpenList());
  Open(7, true);
  ShowLinks();

  QStringList loaded;
  InEditor([&loaded](frm_editlink* e) {
    loaded = QStringList{e->txt_nr->text(), e->txt_link->text(), e->txt_serie->text()};
    // The three fields show different rules: the number loses its leading zeros and becomes 7, the
    // text keeps its outer spaces, and the series may be empty.
    e->txt_nr->setText(QStringLiteral("007"));
    e->txt_link->setText(QStringLiteral("  neu  "));
    e->txt_serie->clear();
    e->btn_ok->click();
  });
  DoubleClickListRow(detail->liv_links, 1);
  // A double click opens exactly one editor.
  EXPECT_EQ(modal.shownCount(), 1);
  EXPECT_EQ(loaded, (QStringList{QStringLiteral("20"), QStringLiteral("Zweiter"), OpenList()}));
  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("12|Erster|") + OpenList(), QStringLiteral("7|  neu  |")}));
  EXPECT_EQ(Selected(), 1);
  EXPECT_FALSE(detail->btn_goto->isEnabled());  // no longer a link into the open list
  EXPECT_TRUE(detail->btn_ok->isEnabled());

  // Left without taking: nothing changes.
  for (const auto& leave :
       {std::function<void(frm_editlink*)>([](frm_editlink* e) { e->btn_nok->click(); }),
        std::function<void(frm_editlink*)>([](frm_editlink* e) { KeyTo(e->txt_nr, Qt::Key_Escape); })}) {
    // The changed text is there so that a wrongly taken link would show. Capturing by reference is
    // enough, as the editor opens within the same pass of the loop.
    InEditor([&leave](frm_editlink* e) {
      e->txt_link->setText(QStringLiteral("verworfen"));
      leave(e);
    });
    detail->liv_links->selectRow(0);
    UserClick(detail->btn_edit);
    EXPECT_EQ(Shown().value(0), QStringLiteral("12|Erster|") + OpenList());
    EXPECT_EQ(detail->focusWidget(), detail->liv_links);
  }
  // One editor from the double click and two from the edit button.
  EXPECT_EQ(modal.shownCount(), 3);
}

// A target longer than the five digits one can type (an imported link)
// goes through the editor unchanged.
TEST_F(DetailLinksTest, EditorHasItsSizeAndKeepsALongerStoredTarget) {
  // Six digits, one more than the number box lets a user type. The value must be neither cut when
  // it is loaded nor when it is taken.
  InsertLink(7, 1, 123456, QStringLiteral("Import"), OpenList());
  Open(7, true);
  ShowLinks();
  QString shown;
  QSize size, wanted;
  InEditor([&](frm_editlink* e) {
    shown = e->txt_nr->text();
    size = e->size();
    wanted = e->sizeHint();
    e->btn_ok->click();
  });
  UserClick(detail->btn_edit);
  EXPECT_EQ(shown, QStringLiteral("123456"));
  // Its size is fixed at what its fields need, not at a bare default.
  EXPECT_GE(size.width(), wanted.width());
  EXPECT_GE(size.height(), wanted.height());
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("123456|Import|") + OpenList()});
}

TEST_F(DetailLinksTest, EditorKeysAndLimits) {
  Open(7, true);
  ShowLinks();
  bool ran = false;
  // The checks run inside the editor. If it never opened they would be skipped silently, so ran is
  // tested afterwards.
  InEditor([&ran](frm_editlink* e) {
    ran = true;
    // The number takes digits and Backspace only, five at most.
    e->txt_nr->clear();
    // Letters, hyphen and space are refused one key at a time, which leaves 1234.
    TypeInto(e->txt_nr, QStringLiteral("1a2-3 4"));
    EXPECT_EQ(e->txt_nr->text(), QStringLiteral("1234"));
    KeyTo(e->txt_nr, Qt::Key_Backspace);
    EXPECT_EQ(e->txt_nr->text(), QStringLiteral("123"));
    // The box holds 123, so there is room for two more digits: 5 and 6 go in, 7, 8 and 9 are
    // refused.
    TypeInto(e->txt_nr, QStringLiteral("56789"));
    EXPECT_EQ(e->txt_nr->text(), QStringLiteral("12356"));

    // Pasted text keeps the limits and, in the number, the digits only.
    struct Paste {
      platform::TextBox* box;
      QString text;
      QString kept;
    };
    // The number is tried with too many digits and with foreign characters among them; the texts
    // are cut at 128 and 48 characters. The last paste into each box stays there and makes up the
    // link expected at the end.
    const Paste pastes[] = {
        {e->txt_nr, QStringLiteral("98765432"), QStringLiteral("98765")},
        {e->txt_nr, QStringLiteral("1x2 3"), QStringLiteral("123")},
        {e->txt_link, QString(200, QLatin1Char('x')), QString(128, QLatin1Char('x'))},
        {e->txt_serie, QString(60, QLatin1Char('s')), QString(48, QLatin1Char('s'))},
    };
    for (const Paste& p : pastes) {
      p.box->clear();
      PasteInto(p.box, p.text);
      EXPECT_EQ(p.box->text(), p.kept);
    }

    // A box entered selects its text.
    e->activateWindow();
    // Focus events reach a box only in the active window, so activation has to be processed before
    // the focus is set. The reason is Tab, as if the user had moved there by keyboard.
    QApplication::processEvents();
    e->txt_link->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(e->txt_link->selectedText().size(), 128);

    // Enter takes the link.
    KeyTo(e->txt_serie, Qt::Key_Return);
  });
  detail->btn_neu->click();
  EXPECT_TRUE(ran);
  // Made of what the pastes left: 123, 128 times x and 48 times s.
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("123|") + QString(128, QLatin1Char('x')) + QLatin1Char('|') +
                                 QString(48, QLatin1Char('s'))});
}

// --- Deleting and the limit of fifteen ---------------------------------------------

TEST_F(DetailLinksTest, DeletingSelectsTheLinkInItsPlace) {
  struct Case {
    int links;
    // The row to delete, counted from 0.
    int deleted;
    QStringList left;
    // The row selected afterwards, or -1 when the list is empty.
    int selected;
    const char* enabled;
  };
  // The link that moves up into the freed row is selected: without row 1 of three, 103 takes row
  // 1. After the last row there is none to move up, so the new last one is selected, row 1 instead
  // of 2. With the only link gone, nothing is selected and just inserting remains.
  const Case cases[] = {
      {3, 2, {QStringLiteral("101"), QStringLiteral("102")}, 1, "neu edit del goto"},
      {3, 1, {QStringLiteral("101"), QStringLiteral("103")}, 1, "neu edit del goto"},
      {3, 0, {QStringLiteral("102"), QStringLiteral("103")}, 0, "neu edit del goto"},
      {1, 0, {}, -1, "neu"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure: 32 stands for three links with row 2 deleted.
    SCOPED_TRACE(c.links * 10 + c.deleted);
    // The cases share one database and none of them saves, so the rows of the previous case have
    // to be cleared first.
    RunSql(QStringLiteral("DELETE FROM Links;"));
    InsertLinks(c.links);
    Open(7, true);
    ShowLinks();
    ClickListRow(detail->liv_links, c.deleted);
    UserClick(detail->btn_del);
    EXPECT_EQ(Numbers(), c.left);
    EXPECT_EQ(Selected(), c.selected);
    // The focus is checked only where links are left.
    if (!c.left.isEmpty()) {
      EXPECT_EQ(QApplication::focusWidget(), detail->liv_links);
    }
    EXPECT_EQ(Enabled(), QString::fromUtf8(c.enabled));
    EXPECT_TRUE(detail->btn_ok->isEnabled());
    EXPECT_EQ(modal.shownCount(), 0);  // no question
    CloseShown();
  }
}

TEST_F(DetailLinksTest, AtMostFifteenLinksCanBeInserted) {
  InsertLinks(15);
  Open(7, true);
  ShowLinks();
  // Fifteen is the limit, so inserting is off from the start. One deletion brings it back, and the
  // link added next switches it off again.
  EXPECT_EQ(Enabled(), QStringLiteral("edit del goto"));
  detail->btn_del->click();
  EXPECT_EQ(Enabled(), QStringLiteral("neu edit del goto"));
  AddLink(QStringLiteral("200"), QStringLiteral("wieder"), OpenList());
  EXPECT_EQ(detail->liv_links->count(), 15);
  EXPECT_EQ(Enabled(), QStringLiteral("edit del goto"));

  // An import can bring more: all are shown.
  RunSql(QStringLiteral("DELETE FROM Links;"));
  InsertLinks(16);
  Open(7, true);
  ShowLinks();
  EXPECT_EQ(detail->liv_links->count(), 16);
  EXPECT_FALSE(detail->btn_neu->isEnabled());
  // Sixteen less one is fifteen, still at the limit. Only the second deletion, down to fourteen,
  // enables inserting.
  detail->btn_del->click();
  EXPECT_FALSE(detail->btn_neu->isEnabled());
  detail->btn_del->click();
  EXPECT_TRUE(detail->btn_neu->isEnabled());
}

// --- Following links -------------------------------------------------------------------

TEST_F(DetailLinksTest, OnlyLinksIntoTheOpenListCanBeFollowed) {
  struct Row {
    QString serie;
    bool followable;
  };
  // All seven links lead to entry 12, so only the series text decides. The comparison is exact:
  // other case, a trailing space or an empty text each make a link unfollowable. A valid one
  // stands at each end, to show that the button also comes back on.
  const Row rows[] = {
      {OpenList(), true},
      {g_SeriesName + QStringLiteral(" Taschenbücher"), false},  // another kind
      {QStringLiteral("Sternfahrer ") + g_ListKind, false},      // another series
      {OpenList().toLower(), false},
      {OpenList() + QLatin1Char(' '), false},
      {QString(), false},
      {OpenList(), true},
  };
  // Numbers the rows from 1 as ENum and ends at 7, which later serves as the row count.
  int k = 0;
  for (const Row& r : rows) {
    ++k;
    InsertLink(7, k, 12, QStringLiteral("Link %1").arg(k), r.serie);
  }
  Open(7, true);
  ShowLinks();
  EXPECT_TRUE(detail->btn_goto->isEnabled());

  // By a click on a row.
  for (int i : {1, 0, 3, 6, 5}) {
    SCOPED_TRACE(i);
    ClickListRow(detail->liv_links, i);
    EXPECT_EQ(Selected(), i);
    EXPECT_EQ(detail->btn_goto->isEnabled(), rows[i].followable);
  }
  // By the arrow keys, when they are released.
  ClickListRow(detail->liv_links, 0);
  for (int i = 1; i < k; ++i) {
    SCOPED_TRACE(i);
    SendKey(Qt::Key_Down);
    EXPECT_EQ(Selected(), i);
    EXPECT_EQ(detail->btn_goto->isEnabled(), rows[i].followable);
  }
  // From the last row, 6, up to row 5, the one with the empty series.
  SendKey(Qt::Key_Up);
  EXPECT_EQ(Selected(), 5);
  EXPECT_FALSE(detail->btn_goto->isEnabled());
  SendKey(Qt::Key_PageUp);
  EXPECT_EQ(Selected(), 0);
  EXPECT_TRUE(detail->btn_goto->isEnabled());

  // A link that cannot be followed leaves the main list alone.
  const QString before = MainListNr();
  detail->liv_links->selectRow(3);
  // Calls the handler itself, because click() does nothing on a disabled button. The handler has
  // to refuse on its own.
  detail->btn_goto_Click();
  EXPECT_EQ(MainListNr(), before);
}

TEST_F(DetailLinksTest, GoToSelectsTheTargetInTheMainList) {
  // Three targets: one in the main list, one that is missing from it, and one above the current
  // entry.
  InsertLink(7, 1, 20, QStringLiteral("Teil 3"), OpenList());
  InsertLink(7, 2, 99, QStringLiteral("fehlt"), OpenList());
  InsertLink(7, 3, 3, QStringLiteral("Teil 0"), OpenList());
  Open(7, true);
  ShowLinks();
  ASSERT_EQ(MainListNr(), QStringLiteral("7"));

  UserClick(detail->btn_goto);
  EXPECT_EQ(MainListNr(), QStringLiteral("20"));
  EXPECT_EQ(QApplication::focusWidget(), detail->liv_links);

  // A target that is not in the shown grid: nothing happens.
  ClickListRow(detail->liv_links, 1);
  // The button goes by the series text alone, so it is enabled although there is no entry 99.
  ASSERT_TRUE(detail->btn_goto->isEnabled());
  detail->btn_goto->click();
  EXPECT_EQ(MainListNr(), QStringLiteral("20"));
  EXPECT_TRUE(env.boxes.shown().empty());

  ClickListRow(detail->liv_links, 2);
  detail->btn_goto->click();
  EXPECT_EQ(MainListNr(), QStringLiteral("3"));
  EXPECT_EQ(detail->Nr(), 7);
  // Following links moves the main list, but it is no change to the entry.
  EXPECT_FALSE(g_DetailChanged);
}

// --- Sorting -----------------------------------------------------------------------------

TEST_F(DetailLinksTest, HeaderClickSortsAsTextTurnByTurn) {
  InsertLink(7, 1, 2, QStringLiteral("b"), OpenList());
  InsertLink(7, 2, 10, QStringLiteral("a"), OpenList());
  InsertLink(7, 3, 9, QStringLiteral("c"), OpenList());
  Open(7, true);
  ShowLinks();
  // Row 1 holds the link to 10. The selection is followed through the sorting by this number, as
  // its row changes.
  ClickListRow(detail->liv_links, 1);  // the link to 10

  struct Click {
    int column;
    QStringList numbers;
  };
  // Numbers are compared as text, so "9" is above "2" and "2" above "10". The first click on a
  // column sorts descending, the next one ascending, and a click on another column starts with
  // descending again. By text the order c, b, a gives the same numbers 9, 2, 10.
  const Click clicks[] = {
      {0, {QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("10")}},  // descending
      {0, {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("9")}},  // ascending
      {1, {QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("10")}},  // descending, by text
      {1, {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("9")}},
  };
  for (const Click& c : clicks) {
    ClickHeader(detail->liv_links, c.column);
    EXPECT_EQ(Numbers(), c.numbers);
    // The selected link stays selected.
    EXPECT_EQ(detail->liv_links->text(Selected(), 0), QStringLiteral("10"));
  }
  // Sorting is not a change: saving stays disabled and the window would not count as edited.
  EXPECT_FALSE(detail->btn_ok->isEnabled());
  EXPECT_FALSE(g_DetailChanged);

  // The next save stores the order shown.
  ClickHeader(detail->liv_links, 0);
  // Column 1 was sorted last, so the click on column 0 starts descending again: 9, 2, 10. The
  // handler is called directly, since sorting has not enabled the button.
  detail->btn_ok_Click();
  EXPECT_EQ(StoredLinks(7), (QStringList{QStringLiteral("9|c|") + OpenList(), QStringLiteral("2|b|") + OpenList(),
                                         QStringLiteral("10|a|") + OpenList()}));
}

// --- Read-only window ---------------------------------------------------------------------

TEST_F(DetailLinksTest, ReadOnlyWindowFollowsAndSortsButEditsNothing) {
  InsertLink(7, 1, 12, QStringLiteral("Teil 2"), OpenList());
  InsertLink(7, 2, 20, QStringLiteral("Teil 3"), kOtherList);
  Open(7, false);
  ShowLinks();
  EXPECT_EQ(Enabled(), QStringLiteral("goto"));
  EXPECT_TRUE(detail->liv_links->toolTip().isEmpty());

  // A double click opens no editor here, but it still selects the row. That link leads to another
  // list, so the goto button goes off.
  DoubleClickListRow(detail->liv_links, 1);
  EXPECT_EQ(modal.shownCount(), 0);
  EXPECT_FALSE(detail->liv_links->isLabelEditing());
  EXPECT_FALSE(detail->btn_goto->isEnabled());
  // Neither key may start editing in the list or remove the link.
  KeyTo(detail->liv_links, Qt::Key_F2);
  KeyTo(detail->liv_links, Qt::Key_Delete);
  EXPECT_EQ(detail->liv_links->count(), 2);
  EXPECT_FALSE(detail->liv_links->isLabelEditing());

  ClickHeader(detail->liv_links, 0);
  EXPECT_EQ(Numbers(), (QStringList{QStringLiteral("20"), QStringLiteral("12")}));
  // Descending order has put 20 first, so row 1 is now the link to 12, which leads into the open
  // list and can be followed.
  ClickListRow(detail->liv_links, 1);
  detail->btn_goto->click();
  EXPECT_EQ(MainListNr(), QStringLiteral("12"));
  // Both links are still stored after the keys, the sorting and the jump.
  EXPECT_EQ(StoredLinks(7).size(), 2);
  EXPECT_FALSE(g_DetailChanged);
}

}  // namespace
