/*
 * Keeps one pointer shape on top of Qt's stack of override cursors: each change empties the stack,
 * then pushes at most one cursor.
 */
#include "platform/pointer.h"

#include <QGuiApplication>

namespace platform {

namespace {
Pointer s_pointer = Pointer::Default;
}

void SetScreenPointer(Pointer pointer, const QCursor& custom) {
  // Override cursors need a QGuiApplication; without one only the value for ScreenPointer is kept.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    s_pointer = pointer;
    return;
  }
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  s_pointer = pointer;
  switch (pointer) {
    case Pointer::Hourglass:
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      break;
    case Pointer::Custom:
      QGuiApplication::setOverrideCursor(custom);
      break;
    case Pointer::Default:
      break;
  }
}

Pointer ScreenPointer() { return s_pointer; }

}  // namespace platform
