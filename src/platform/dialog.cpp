/*
 * Builds button rows and tab chains for dialogs, filters the keys of number fields, places one
 * window over another and measures the frame around a window. The functions stand alone and work
 * only on the widgets handed to them. The one state they share is the pointer to the latest test
 * hook, which WindowFrame asks before it reads Qt's geometry.
 */
#include "platform/dialog.h"

#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/units.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMoveEvent>
#include <QPushButton>

#include <algorithm>

namespace platform {

namespace {
LateFrameTestHook* s_lateFrameHook = nullptr;
}  // namespace

void SetDialogFont(QWidget* dialog) { dialog->setFont(DialogFont()); }

void SetTabOrder(std::initializer_list<QWidget*> order) {
  QWidget* previous = nullptr;
  for (QWidget* w : order) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

OkCancelRow PlaceOkCancelRow(QDialog* dialog, QWidget* last, const QString& okCaption, const QRect& okTwips,
                             const QString& cancelCaption, const QRect& cancelTwips, bool okIsDefault) {
  OkCancelRow row;
  row.ok = new QPushButton(okCaption, dialog);
  if (okIsDefault) row.ok->setDefault(true);
  PlaceTwips(row.ok, okTwips.x(), okTwips.y(), okTwips.width(), okTwips.height());
  row.cancel = new QPushButton(cancelCaption, dialog);
  PlaceTwips(row.cancel, cancelTwips.x(), cancelTwips.y(), cancelTwips.width(), cancelTwips.height());
  if (last) QWidget::setTabOrder(last, row.ok);
  QWidget::setTabOrder(row.ok, row.cancel);
  return row;
}

// The buttons should be children of the dialog already: setTabOrder links only widgets of one
// window, and the returned row has no parent until the caller puts it into a layout.
QHBoxLayout* OkCancelLayout(QWidget* last, QPushButton* ok, std::initializer_list<QPushButton*> others,
                            QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  ok->setDefault(true);
  row->addWidget(ok);
  QWidget* previous = ok;
  if (last) QWidget::setTabOrder(last, ok);
  for (QPushButton* b : others) {
    // A push button in a dialog is auto-default and would take over Enter once it has the focus.
    b->setAutoDefault(false);
    row->addWidget(b);
    QWidget::setTabOrder(previous, b);
    previous = b;
  }
  row->addStretch(1);
  cancel->setAutoDefault(false);
  row->addWidget(cancel);
  QWidget::setTabOrder(previous, cancel);
  return row;
}

void NumberFieldKeyPress(int& keyAscii, const std::function<void()>& ok, const std::function<void()>& cancel) {
  switch (keyAscii) {
    case key::kEnter:
      // Cleared before the callback, so the key is gone whatever the callback does to the dialog.
      keyAscii = 0;
      ok();
      return;
    case key::kEscape:
      keyAscii = 0;
      cancel();
      return;
    default:
      if (!IsNumberFieldKey(keyAscii)) keyAscii = 0;
      return;
  }
}

void CenterOver(QWidget* window, const QWidget* over) {
  if (!window || !over) return;
  const QRect outer = over->frameGeometry();
  // Not shown yet, a window does not know its frame.
  const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->size()
                                          : outer.size() - over->size();
  // A 400x300 frame at (100, 100) has its center at (299, 249); a 200x100 window with 2x30 of
  // frame is moved to (198, 184).
  window->move(outer.center() - QPoint((window->width() + frame.width()) / 2, (window->height() + frame.height()) / 2));
}

QMargins WindowFrame(const QWidget* window) {
  if (!window) return {};
  // An entry whose window was destroyed turns null, so it cannot match a new window at the same
  // address.
  if (s_lateFrameHook && std::find(s_lateFrameHook->decorated_.begin(), s_lateFrameHook->decorated_.end(), window) ==
                             s_lateFrameHook->decorated_.end())
    return {};
  const QRect inner = window->geometry();
  const QRect outer = window->frameGeometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

LateFrameTestHook::LateFrameTestHook() { s_lateFrameHook = this; }

LateFrameTestHook::~LateFrameTestHook() {
  if (s_lateFrameHook == this) s_lateFrameHook = nullptr;
}

void LateFrameTestHook::decorate(QWidget* window) {
  decorated_.emplace_back(window);
  // Nothing moves; the event makes the window ask for its frame again, and its entry must be in
  // the list by then.
  QMoveEvent moved(window->pos(), window->pos());
  QCoreApplication::sendEvent(window, &moved);
}

bool LeavesField(const QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace platform
