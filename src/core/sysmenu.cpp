/*
 * Fixes a window at the size it has when called, by setting its minimum and maximum to that size.
 * HasSizeMenuItem reads the same state back, so a second call changes nothing.
 */
#include "core/sysmenu.h"

#include "platform/msgbox.h"
#include "platform/system.h"

#include <QDialog>

void cRemoveMenu::setFrm(QWidget* window) {
  frm_ = window;
  frmSet_ = window != nullptr;
}

void cRemoveMenu::RemoveMenuItem(int item) {
  // frm_ turns null when the window is destroyed, while frmSet_ stays true; hence both tests.
  if (!frmSet_ || !frm_) {
    platform::MsgBox(QStringLiteral("Must specify Form!"), platform::mb::kOkOnly | platform::mb::kCritical,
                     QStringLiteral("cRemoveMenu"));
    return;
  }
  if (item != SC_SIZE) return;
  QWidget* w = frm_;
  if (!HasSizeMenuItem(w)) return;
  const QSize size = w->size();
  w->setMinimumSize(size);
  w->setMaximumSize(size);
  if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->setSizeGripEnabled(false);
  platform::DoEvents();
  w->update();
}

void RemoveSizeMenuItem(QWidget* window) {
  cRemoveMenu menu;
  menu.setFrm(window);
  menu.RemoveMenuItem(SC_SIZE);
}

bool HasSizeMenuItem(const QWidget* window) {
  return !(window->minimumSize() == window->maximumSize() && window->minimumSize() == window->size());
}
