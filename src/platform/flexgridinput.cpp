// The user's mouse, keys and focus, turned into the grid's events; the classic key codes.

#include "platform/flexgrid.h"
#include "platform/flexgrid_view.h"
#include "platform/units.h"

#include <QKeyEvent>

#include <algorithm>
#include <optional>

namespace platform {

// Packs the modifiers into one bit mask: Shift adds 1, Control 2 and Alt 4, so Shift with Alt
// gives 5. Other flags, such as the keypad's, don't change the result.
int FlexGrid::shiftState(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= 1;
  if (modifiers & Qt::ControlModifier) shift |= 2;
  if (modifiers & Qt::AltModifier) shift |= 4;
  return shift;
}

// Returns 0 for a key without a classic code; userKeyPress and userKeyRelease then emit no key
// signal for it.
int FlexGrid::virtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  // Qt numbers the digits like their characters, 48 to 57, so the upper row passes through
  // unchanged. On the keypad a 5 becomes 96 + 5 = 101.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 96 + (key - Qt::Key_0) : key;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // Qt's codes are the upper-case letters
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Menu: return 93;
    // Plus and asterisk share one key on the German keyboard, so away from the keypad both give
    // 187.
    case Qt::Key_Asterisk: return keypad ? 106 : 187;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 0;
    case Qt::Key_Comma: return 188;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // German layout
    case Qt::Key_Udiaeresis: return 186;
    case Qt::Key_NumberSign: return 191;
    case Qt::Key_Odiaeresis: return 192;
    case Qt::Key_ssharp: return 219;
    case Qt::Key_Adiaeresis: return 222;
    default: return 0;
  }
}

// Updates the position and the selection before mouseDown goes out, so a handler already sees the
// new current cell. The coordinates come in as pixels and go out as twips.
void FlexGrid::userPress(int r, int c, bool onCell, int button, Qt::KeyboardModifiers mods,
                         double xPixels, double yPixels) {
  mouseRow_ = r;
  mouseCol_ = c;
  // A press of any other button also disarms a left click still waiting for its release.
  clickPending_ = button == 1;
  // A left press on a row that is not fixed makes it current; the fixed
  // header row only reports where the mouse was.
  if (button == 1 && onCell && r >= fixedRows_ && r < rows_ && cols_ > 0) {
    row_ = r;
    if (selectionMode_ == kSelectionByRow) {
      // The selection runs from the first scrolling column to the last. The min keeps col_ inside
      // the grid when all columns are fixed: with 3 of 3 fixed it gives 2.
      col_ = std::min(fixedCols_, cols_ - 1);
      colSel_ = cols_ - 1;
    } else {
      // A press in a fixed column selects the first scrolling one instead: with one fixed column,
      // c = 0 becomes 1.
      col_ = colSel_ = std::max(c, std::min(fixedCols_, cols_ - 1));
    }
    repaintSelection();
  }
  emit mouseDown(button, shiftState(mods), double(kTwipsPerPixel) * xPixels, double(kTwipsPerPixel) * yPixels);
}

void FlexGrid::userRelease(int r, int c, int button) {
  mouseRow_ = r;
  mouseCol_ = c;
  // Only a left release whose press is still armed counts; a double-click or a column resize in
  // between has cleared the flag.
  if (button != 1 || !clickPending_) return;
  clickPending_ = false;
  emit clicked();
}

void FlexGrid::userDoubleClick(int r, int c, int button) {
  mouseRow_ = r;
  mouseCol_ = c;
  // The second press of a double-click gives no click of its own.
  clickPending_ = false;
  if (button == 1) emit doubleClicked();
}

void FlexGrid::userMove(int r, int c) {
  mouseRow_ = r;
  mouseCol_ = c;
}

void FlexGrid::userResizedColumn(int c, int pixels) {
  // Widths reported while applyingSizes_ is set are not stored, nor are those of columns outside
  // the grid.
  if (applyingSizes_ || c < 0 || c >= cols_) return;
  colWidth_[size_t(c)] = kTwipsPerPixel * pixels;
  // A border drag is no click on the header.
  cancelClick();
}

void FlexGrid::userKeyPress(QKeyEvent* event) {
  const int code = virtualKeyCode(*event);
  // A keyDown handler may delete the grid. The guarded pointer is then null and must be tested
  // before any member is read. The row and column limits are read after the signal too, because
  // the handler may change them.
  QPointer<FlexGrid> self(this);
  if (code) emit keyDown(code, shiftState(event->modifiers()));
  if (!self || rows_ <= fixedRows_ || cols_ == 0) return;

  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const int firstRow = fixedRows_;
  const int lastRow = rows_ - 1;
  const int page = visibleDataRows();
  // Stays empty for keys that only scroll or change the column; the row is then left alone.
  std::optional<int> target;
  switch (event->key()) {
    case Qt::Key_Up: target = row_ - 1; break;
    case Qt::Key_Down: target = row_ + 1; break;
    case Qt::Key_PageUp:
      target = row_ - page;
      // The view and the current row move by the same page, so the row keeps its place in the
      // window until a limit stops one of them.
      setTopRow(std::max(firstRow, topRow() - page));
      break;
    case Qt::Key_PageDown:
      target = row_ + page;
      setTopRow(std::min(lastRow, topRow() + page));
      break;
    case Qt::Key_Home:
      if (ctrl)
        target = firstRow;
      else
        setLeftCol(std::min(fixedCols_, cols_ - 1));
      break;
    case Qt::Key_End:
      if (ctrl)
        target = lastRow;
      else
        setLeftCol(cols_ - 1);
      break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int step = event->key() == Qt::Key_Left ? -1 : 1;
      const int firstCol = std::min(fixedCols_, cols_ - 1);
      if (selectionMode_ == kSelectionByRow) {
        setLeftCol(std::clamp(leftCol() + step, firstCol, cols_ - 1));
      } else {
        // Setting both ends together also collapses a selection of several columns to one.
        col_ = colSel_ = std::clamp(col_ + step, firstCol, cols_ - 1);
        repaintSelection();
      }
      break;
    }
    default: break;
  }
  if (!target) return;
  // The cases above may step past either end, such as Up on the first data row; the clamp holds
  // them at the limit.
  row_ = std::clamp(*target, firstRow, lastRow);
  if (selectionMode_ == kSelectionByRow) {
    col_ = std::min(fixedCols_, cols_ - 1);
    colSel_ = cols_ - 1;
  }
  ensureRowVisible(row_);
  repaintSelection();
}

// Focus events as the classic controls give them: only when the focus moves
// between widgets of the program. Switching to another program, or a window
// going away, moves it to no widget and reports nothing.
void FlexGrid::focusMoved(QWidget* now) {
  if (!view_ || !now) return;
  const bool mine = now == view_.data();
  // Moves between two other widgets change nothing here, so each signal marks a real change of
  // state.
  if (mine == hasFocus_) return;
  hasFocus_ = mine;
  if (mine)
    emit gotFocus();
  else
    emit lostFocus();
}

void FlexGrid::userKeyRelease(QKeyEvent* event) {
  // A held key repeats as press and release pairs. The repeated releases are dropped, while
  // userKeyPress lets the repeated presses through.
  if (event->isAutoRepeat()) return;
  const int code = virtualKeyCode(*event);
  if (code) emit keyUp(code, shiftState(event->modifiers()));
}

}  // namespace platform
