/*
 * Opens a detail window over a started main window, fills its tables with rows, and plays the
 * user's mouse and keyboard on it. A test inserts rows first, then calls Open(), which loads the
 * form, and Show() where focus or visibility matters. The input helpers send Qt events straight to
 * the widgets, so their handlers have run when a helper returns. The window, the current grid and
 * the edit flags are shared through globals, which is why TearDown() puts the flags back.
 */
#include "detail_fixture.h"

#include "ink.h"
#include "keyinput.h"

#include "core/sqlexec.h"
#include "listgrids/gridrows.h"
#include "platform/listview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

// The names are set after StartWith(). OpenList() joins them, here to "Perry Rhodan Heftromane".
void DetailWindowTest::SetUp() {
  StartWith(DefaultEntries());
  g_SeriesName = QStringLiteral("Perry Rhodan");
  g_ListKind = QStringLiteral("Heftromane");
}

// The detail window was built on the main window, so it must be gone before the base class tears
// down.
void DetailWindowTest::TearDown() {
  if (detail) CloseShown();
  detail.reset();
  g_DetailEditable = false;
  g_DetailChanged = false;
  MainWindowTest::TearDown();
}

// An earlier detail window is destroyed before the globals change under it. The grid, its current
// row and g_DetailEditable must be in place before Form_Load() runs. A missing row is reported,
// but loading still goes on.
frm_detail* DetailWindowTest::Open(int nr, bool editable) {
  detail.reset();
  g_CurrentGrid = window->fg_heftliste;
  EXPECT_GE(FindRowByNr(nr), 1) << "no row for " << nr;
  g_DetailEditable = editable;
  detail = std::make_unique<frm_detail>(window.get());
  detail->Form_Load();
  return detail.get();
}

// Activation is asked for because keys go to the focus widget, and the event round lets the window
// take it before the test continues.
void DetailWindowTest::Show() {
  detail->show();
  detail->activateWindow();
  QApplication::processEvents();
}

void DetailWindowTest::CloseShown() {
  // Without a question: the test has read what it wanted.
  g_DetailChanged = false;
  detail->hide();
  QApplication::processEvents();
}

namespace {
// Gives an SQL text literal. A null string becomes '' here, so a caller that wants NULL must write
// it itself.
QString Q(const QString& text) { return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\''); }
}  // namespace

// Builds 13 values in the table's column order: number, date, subtitle, nine persons, content. A
// null date becomes NULL while an empty one is stored as ''. With two persons given, the other
// seven places are NULL; persons after the ninth are left out.
void DetailWindowTest::InsertDetails(int nr, const QString& date, const QString& subtitle, const QStringList& persons,
                                     const QString& content) {
  QString sql = QStringLiteral("INSERT INTO Details VALUES (%1, %2, %3").arg(nr).arg(date.isNull() ? QStringLiteral("NULL") : Q(date), Q(subtitle));
  for (int k = 0; k < 9; ++k) sql += QStringLiteral(", ") + (k < persons.size() ? Q(persons[k]) : QStringLiteral("NULL"));
  RunSql(sql + QStringLiteral(", ") + Q(content) + QStringLiteral(");"));
}

void DetailWindowTest::InsertGestaltung(int nr, const QString& tibi, const QString& illu, bool rz, const QString& objekt,
                                        const QString& rize) {
  // The texts go into one arg() call, which fills its places in a single pass, so a text that
  // holds "%3" is stored as it is. True is written as -1.
  RunSql(QStringLiteral("INSERT INTO Gestaltung VALUES (%1, %2, %3, %4, %5, %6);")
             .arg(nr)
             .arg(Q(tibi), Q(illu), rz ? QStringLiteral("-1") : QStringLiteral("0"), Q(objekt), Q(rize)));
}

void DetailWindowTest::InsertStatus(int nr, int enumber, const QString& value) {
  RunSql(QStringLiteral("INSERT INTO Status VALUES (%1, %2, %3);").arg(nr).arg(enumber).arg(Q(value)));
}

void DetailWindowTest::InsertLink(int nr, int enumber, int target, const QString& text, const QString& serie) {
  RunSql(QStringLiteral("INSERT INTO Links VALUES (%1, %2, %3, %4, %5);").arg(nr).arg(enumber).arg(target).arg(Q(text), Q(serie)));
}

// ENum k lands at index k - 1, so ENum 1 is values[0] and ENum 19 is values[18]. Rows with other
// numbers are skipped.
QStringList DetailWindowTest::StoredStatus(int nr) const {
  QStringList values(19);
  auto rs = g_CollectionDb->openRecordset(QStringLiteral("SELECT ENum, StatusWert FROM Status WHERE Nr=%1;").arg(nr));
  for (; !rs->eof(); rs->moveNext()) {
    const int k = rs->value(0).toInt();
    if (k >= 1 && k <= 19) values[k - 1] = rs->value(1).toString();
  }
  return values;
}

QStringList DetailWindowTest::StoredLinks(int nr) const {
  QStringList links;
  auto rs = g_CollectionDb->openRecordset(
      QStringLiteral("SELECT LinkNum, LinkText, LinkSerie FROM Links WHERE Nr=%1 ORDER BY ENum;").arg(nr));
  for (; !rs->eof(); rs->moveNext())
    links << rs->value(0).toString() + QLatin1Char('|') + rs->value(1).toString() + QLatin1Char('|') + rs->value(2).toString();
  return links;
}

// The cell is cut to the viewport: a column at x 80, 60 wide, in a viewport 100 wide gives a
// rectangle 20 wide. A cell scrolled fully out gives an empty one. mapTo() needs parent to be an
// ancestor of the viewport.
QRect DetailWindowTest::ShownCell(const platform::ListView* list, const QWidget* parent, int row, int column) {
  const QRect band = list->visualItemRect(list->topLevelItem(row));
  const QHeaderView* header = list->header();
  const QRect cell =
      QRect(header->sectionViewportPosition(column), band.top(), header->sectionSize(column), band.height()) &
      list->viewport()->rect();
  return QRect(list->viewport()->mapTo(parent, cell.topLeft()), cell.size());
}

// Compares the ink height of the text drawn free with that found in a picture of the field: 18
// rows against 15 gives 3, and 0 means nothing is cut. The text mixes an umlaut capital with
// descenders to reach both the top and the bottom edge.
int DetailWindowTest::CutTextRows(QLineEdit* field) {
  const QString text = QStringLiteral("ÄJgjpqy");
  // Blanks keep the text cursor away from the ink.
  field->setText(text + QString(12, QLatin1Char(' ')));
  field->deselect();
  field->setCursorPosition(int(field->text().size()));
  const QImage image = field->grab().toImage();
  const QRect whole = InkRect(text, field->font());
  // The search stops 8 pixels after the text's width, before the cursor that stands behind the
  // twelve blanks.
  const QRect shown = InkRect(image, QRect(0, 0, std::min(image.width(), whole.width() + 8), image.height()));
  return whole.height() - shown.height();
}

QStringList DetailWindowTest::ListColumn(const platform::ListView* list, int c) {
  QStringList texts;
  for (int r = 0; r < list->count(); ++r) texts << list->text(r, c);
  return texts;
}

QString DetailWindowTest::OpenList() { return g_SeriesName + QLatin1Char(' ') + g_ListKind; }

namespace {
void SendMouseTo(QWidget* w, QEvent::Type type, QPoint p) {
  // Qt reports the buttons held after the event, so a release carries none while the left button
  // is still named as its cause.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent ev(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}

// Scrolls first, since a row outside the viewport has no visible part to click. With a row 600
// wide in a viewport 200 wide, the middle of the whole row would be x 299, outside; the middle of
// the visible part is x 99.
QPoint RowPoint(platform::ListView* list, int row) {
  QTreeWidgetItem* item = list->topLevelItem(row);
  EXPECT_TRUE(item) << "no row " << row;
  list->scrollToItem(item);
  // Qt gives the focus on a press only for events of the window system.
  if (list->focusPolicy() & Qt::ClickFocus) list->setFocus(Qt::MouseFocusReason);
  // The visible part: a column wider than the list reaches beyond it.
  return (list->visualItemRect(item) & list->viewport()->rect()).center();
}
}  // namespace

void DetailWindowTest::ClickListRow(platform::ListView* list, int row) {
  const QPoint p = RowPoint(list, row);
  SendMouseTo(list->viewport(), QEvent::MouseButtonPress, p);
  SendMouseTo(list->viewport(), QEvent::MouseButtonRelease, p);
}

// Qt delivers a double-click as press, release, double-click, release, so handlers for the single
// click run first. The point is worked out once, and the four events share it even if the first
// click moves the list.
void DetailWindowTest::DoubleClickListRow(platform::ListView* list, int row) {
  const QPoint p = RowPoint(list, row);
  SendMouseTo(list->viewport(), QEvent::MouseButtonPress, p);
  SendMouseTo(list->viewport(), QEvent::MouseButtonRelease, p);
  SendMouseTo(list->viewport(), QEvent::MouseButtonDblClick, p);
  SendMouseTo(list->viewport(), QEvent::MouseButtonRelease, p);
}

// Without a focus widget the assertion ends this helper, not the calling test.
void DetailWindowTest::SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_TRUE(target) << "nothing has the focus";
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  // The press may have moved the focus: the release goes where it went.
  if (QWidget* now = QApplication::focusWidget()) target = now;
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

// The focus is looked up again for each character, so when one key moves it, the rest of the text
// goes to the new widget. Backspace is sent with its key code and no text.
void DetailWindowTest::TypeKeys(const QString& text) {
  for (const QChar c : text) SendKey(KeyOfChar(c), Qt::NoModifier, c == QLatin1Char('\b') ? QString() : QString(c));
}

void DetailWindowTest::ClickTab(int index) {
  QTabBar* bar = detail->tab_detail;
  const QPoint p = bar->tabRect(index).center();
  SendMouseTo(bar, QEvent::MouseButtonPress, p);
  SendMouseTo(bar, QEvent::MouseButtonRelease, p);
  QApplication::processEvents();
}

// QPoint(0, 0) is Qt's null point and therefore means the middle, not the corner. Disabled widgets
// are passed over in the search for the focus, which ends below the window itself; if none takes
// it, the focus stays where it was.
void DetailWindowTest::UserClick(QWidget* w, QPoint at, bool twice) {
  if (at.isNull()) at = w->rect().center();
  for (QWidget* f = w; f && !f->isWindow(); f = f->parentWidget()) {
    if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus)) {
      f->setFocus(Qt::MouseFocusReason);
      break;
    }
  }
  SendMouseTo(w, QEvent::MouseButtonPress, at);
  SendMouseTo(w, QEvent::MouseButtonRelease, at);
  if (twice) {
    SendMouseTo(w, QEvent::MouseButtonDblClick, at);
    SendMouseTo(w, QEvent::MouseButtonRelease, at);
  }
  QApplication::processEvents();
}
