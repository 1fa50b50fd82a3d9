/*
 * Turns grid cells into synthetic mouse and key events. CellPoint maps a cell to a widget and a
 * position inside it, SendMouse delivers one press or release there, and the click helpers combine
 * the two. sendEvent runs the handlers before it returns, so a test can check the result right
 * after the call.
 */
#include "gridinput.h"

#include "platform/flexgrid.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

GridPoint CellPoint(const platform::FlexGrid* grid, int r, int c) {
  QTableView* v = grid->widget();
  QHeaderView* hh = v->horizontalHeader();
  QHeaderView* vh = v->verticalHeader();
  if (r == 0 && c == 0) {
    // The corner button is the cell (0, 0).
    auto* corner = v->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    return {corner, corner->rect().center()};
  }
  // The header's sections do not count the fixed column, hence c - 1. Column 3 is section 2; if
  // that starts at 120 and is 60 wide, x becomes 150.
  if (r == 0)
    return {hh->viewport(), {hh->sectionViewportPosition(c - 1) + hh->sectionSize(c - 1) / 2, hh->height() / 2}};
  if (c == 0) return {vh->viewport(), {vh->width() / 2, vh->sectionViewportPosition(r - 1) + vh->sectionSize(r - 1) / 2}};
  return {v->viewport(), v->visualRect(v->model()->index(r - 1, c - 1)).center()};
}

void SendMouse(const GridPoint& t, bool press, Qt::MouseButton button, QPoint offset) {
  const QPoint p = t.pos + offset;
  const QEvent::Type type = press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
  // The last button argument is the state after the event, so a release of the one pressed button
  // reports none held.
  QMouseEvent ev(type, QPointF(p), QPointF(t.widget->mapToGlobal(p)), button, press ? button : Qt::NoButton,
                 Qt::NoModifier);
  QCoreApplication::sendEvent(t.widget, &ev);
}

void ClickCell(const platform::FlexGrid* grid, int r, int c, Qt::MouseButton button) {
  const GridPoint t = CellPoint(grid, r, c);
  SendMouse(t, true, button);
  SendMouse(t, false, button);
}

void DoubleClickCell(const platform::FlexGrid* grid, int r, int c, QPoint offset) {
  const GridPoint t = CellPoint(grid, r, c);
  // A double click arrives as press, release, double-click, release: the double-click event takes
  // the place of the second press.
  SendMouse(t, true, Qt::LeftButton, offset);
  SendMouse(t, false, Qt::LeftButton, offset);
  const QPoint p = t.pos + offset;
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), QPointF(t.widget->mapToGlobal(p)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(t.widget, &dbl);
  SendMouse(t, false, Qt::LeftButton, offset);
}

void PressKey(const platform::FlexGrid* grid, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(grid->widget(), &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(grid->widget(), &up);
}
