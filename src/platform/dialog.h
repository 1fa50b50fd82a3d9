#pragma once

// What every dialog of the program is built from: its design font, the
// OK/Cancel row with its place in the tab order, and its place over the
// window it belongs to.

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QDialog;
class QEvent;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace platform {

// Gives a dialog the design font (a window does not take its owner's).
void SetDialogFont(QWidget* dialog);

// Tab order along the list, first to last.
void SetTabOrder(std::initializer_list<QWidget*> order);

struct OkCancelRow {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

// The two buttons of a dialog laid out in twips, after `last` (its last
// field) in the tab order. With okIsDefault, Enter in a field that does not
// take it presses OK.
OkCancelRow PlaceOkCancelRow(QDialog* dialog, QWidget* last, const QString& okCaption, const QRect& okTwips,
                             const QString& cancelCaption, const QRect& cancelTwips, bool okIsDefault);

// The same row for a dialog laid out by a layout: OK on the left and the
// default button, the others beside it, Cancel on the right; only OK reacts
// to Enter. Tab order: last, OK, the others, Cancel.
QHBoxLayout* OkCancelLayout(QWidget* last, QPushButton* ok, std::initializer_list<QPushButton*> others,
                            QPushButton* cancel);

// The KeyPress of a dialog's number field: Enter presses OK and Esc
// Cancel (both keys end there), digits and Backspace pass, every other key
// is dropped.
void NumberFieldKeyPress(int& keyAscii, const std::function<void()>& ok, const std::function<void()>& cancel);

// True for a focus-out event by which the user left a field; another
// window or a popup taking the focus is no leaving of it.
bool LeavesField(const QEvent* event);

// Places window over the middle of over, both with their frames; a window
// not shown yet is given the frame over has.
void CenterOver(QWidget* window, const QWidget* over);

// The frame around a top-level window. None before the window is shown and,
// under a window manager, none until the manager has decorated it, which it
// does some time after the window was shown; the window hears of its frame
// by a move event then.
QMargins WindowFrame(const QWidget* window);

// Test hook: while it lives, windows show without a frame until decorate()
// gives one the frame the window system has for it, as a window manager
// does after the window was shown.
class LateFrameTestHook {
 public:
  LateFrameTestHook();
  ~LateFrameTestHook();
  LateFrameTestHook(const LateFrameTestHook&) = delete;
  LateFrameTestHook& operator=(const LateFrameTestHook&) = delete;
  void decorate(QWidget* window);

 private:
  friend QMargins WindowFrame(const QWidget*);
  std::vector<QPointer<QWidget>> decorated_;
};

}  // namespace platform
