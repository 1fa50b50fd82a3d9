/*
 * Gives the tests a detail window on top of the main window. SetUp fills the main window with
 * entries and sets the series and kind names; the Insert helpers write rows straight into the
 * collection database. Rows go in first, then Open builds and loads the window, and Show puts it
 * on screen when a test needs focus or painting. The Stored helpers read the tables back after a
 * save. The editable and changed flags are globals, so TearDown sets them back for the next test.
 */
#include "detail_fixture.h"

#include "core/sqlexec.h"
#include "list/gridrows.h"
#include "platform/listview.h"

#include <QApplication>

void DetailWindowTest::SetUp() {
  StartWith(DefaultEntries());
  g_SeriesName = QStringLiteral("Perry Rhodan");
  g_ListKind = QStringLiteral("Heftromane");
}

void DetailWindowTest::TearDown() {
  // The detail window goes before the base class tears down, because it was built with a pointer
  // to the main window.
  if (detail) CloseShown();
  detail.reset();
  g_DetailEditable = false;
  g_DetailChanged = false;
  MainWindowTest::TearDown();
}

frm_detail* DetailWindowTest::Open(int nr, bool editable) {
  // Destroys an earlier window before its successor is built, so that a test can call Open several
  // times and two never exist together.
  detail.reset();
  g_CurrentGrid = window->fg_heftliste;
  EXPECT_GE(FindRowByNr(nr), 1) << "no row for " << nr;
  // Set before the constructor and Form_Load, so both already run with the wanted mode.
  g_DetailEditable = editable;
  detail = std::make_unique<frm_detail>(window.get());
  detail->Form_Load();
  return detail.get();
}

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
QString Q(const QString& text) { return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\''); }
}  // namespace

void DetailWindowTest::InsertDetails(int nr, const QString& date, const QString& subtitle, const QStringList& persons,
                                     const QString& content) {
  // A null date becomes SQL NULL, an empty one a quoted empty text. Date and subtitle are filled
  // in by one arg call, so a "%3" inside the date is not taken for a place marker.
  QString sql = QStringLiteral("INSERT INTO Details VALUES (%1, %2, %3").arg(nr).arg(date.isNull() ? QStringLiteral("NULL") : Q(date), Q(subtitle));
  // Fills exactly nine person columns: two names give two quoted texts and seven NULLs, and a
  // tenth name would be ignored.
  for (int k = 0; k < 9; ++k) sql += QStringLiteral(", ") + (k < persons.size() ? Q(persons[k]) : QStringLiteral("NULL"));
  RunSql(sql + QStringLiteral(", ") + Q(content) + QStringLiteral(");"));
}

void DetailWindowTest::InsertGestaltung(int nr, const QString& tibi, const QString& illu, bool rz, const QString& objekt,
                                        const QString& rize) {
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

QStringList DetailWindowTest::StoredStatus(int nr) const {
  // ENum counts from 1, the list from 0: ENum 19 lands at index 18. Numbers without a row stay
  // null strings, and rows outside 1 to 19 are skipped.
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
  // Sorted by ENum, so the result also shows the order in which the links were saved.
  auto rs = g_CollectionDb->openRecordset(
      QStringLiteral("SELECT LinkNum, LinkText, LinkSerie FROM Links WHERE Nr=%1 ORDER BY ENum;").arg(nr));
  for (; !rs->eof(); rs->moveNext())
    links << rs->value(0).toString() + QLatin1Char('|') + rs->value(1).toString() + QLatin1Char('|') + rs->value(2).toString();
  return links;
}

QStringList DetailWindowTest::ListColumn(const platform::ListView* list, int c) {
  QStringList texts;
  for (int r = 0; r < list->count(); ++r) texts << list->text(r, c);
  return texts;
}

// A link can be followed only when its series text equals this name exactly.
QString DetailWindowTest::OpenList() { return g_SeriesName + QLatin1Char(' ') + g_ListKind; }
