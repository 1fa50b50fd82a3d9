#pragma once

#include "mainwindow_fixture.h"

#include "details/frm_detail.h"

#include <QLineEdit>
#include <QStringList>

#include <memory>

// The started program with the default list (numbers 3, 7, 12, 20) and a
// detail window opened for one of its entries, not yet shown: tests call
// its handlers and read its controls, or show it with Show().
class DetailWindowTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes nr the current row of the shown grid and loads a detail window
  // for it (g_DetailEditable as given stays set while the window lives).
  frm_detail* Open(int nr, bool editable);
  // Shows the loaded window as the program does, with the window visible
  // so that focus and visibility behave; closed again by CloseShown().
  void Show();
  void CloseShown();

  // Rows of the entry's tables.
  void InsertDetails(int nr, const QString& date, const QString& subtitle, const QStringList& persons,
                     const QString& content);
  void InsertGestaltung(int nr, const QString& tibi, const QString& illu, bool rz, const QString& objekt,
                        const QString& rize);
  void InsertStatus(int nr, int enumber, const QString& value);
  void InsertLink(int nr, int enumber, int target, const QString& text, const QString& serie);

  // The entry's Status values by ENum (1 to 19; missing rows empty) and the
  // number of its Status rows.
  QStringList StoredStatus(int nr) const;
  // The entry's links as "target|text|serie", in ENum order.
  QStringList StoredLinks(int nr) const;
  // Texts of column c of a list view, top to bottom.
  static QStringList ListColumn(const platform::ListView* list, int c);
  // A list cell as the user sees it, in the coordinates of parent: the row's
  // band across the column's header section, inside the list's viewport.
  static QRect ShownCell(const platform::ListView* list, const QWidget* parent, int row, int column);
  // Writes a text of capitals and descenders into a shown text field and
  // says how many pixel rows of it the field cuts off.
  static int CutTextRows(QLineEdit* field);

  // The open list's series and kind as links name it.
  static QString OpenList();

  std::unique_ptr<frm_detail> detail;

  // Input as the user makes it. Mouse events go to the list's viewport at
  // the middle of the row's visible part; keys go to the widget that has
  // the focus (the window must be shown), press and release.
  static void ClickListRow(platform::ListView* list, int row);
  static void DoubleClickListRow(platform::ListView* list, int row);
  static void SendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString());
  // Each character as a key of its own; "\b" is Backspace.
  static void TypeKeys(const QString& text);
  // A mouse click on a tab of the shown window's tab strip.
  void ClickTab(int index);
  // A left click (twice: a double-click) at a point of a widget, its middle
  // by default. The press first gives the focus as a press from the window
  // system does: to the first widget from w up that takes it by clicks.
  static void UserClick(QWidget* w, QPoint at = {}, bool twice = false);
};
