#pragma once

#include <QPoint>
#include <Qt>

class QWidget;
namespace platform {
class FlexGrid;
}

// A point of a grid's view as the user reaches it: the widget under it and
// the position in that widget.
struct GridPoint {
  QWidget* widget;
  QPoint pos;
};

// The middle of cell (r, c) of a grid with a view; row 0 and column 0 are the
// fixed header row and column.
GridPoint CellPoint(const platform::FlexGrid* grid, int r, int c);

// Mouse presses and releases as the user makes them.
void SendMouse(const GridPoint& p, bool press, Qt::MouseButton button = Qt::LeftButton, QPoint offset = {});
void ClickCell(const platform::FlexGrid* grid, int r, int c, Qt::MouseButton button = Qt::LeftButton);
void DoubleClickCell(const platform::FlexGrid* grid, int r, int c, QPoint offset = {});
void PressKey(const platform::FlexGrid* grid, int key);
