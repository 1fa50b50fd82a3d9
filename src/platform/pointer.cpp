#include "platform/pointer.h"

#include <QGuiApplication>

namespace platform {

namespace {
Pointer g_pointer = Pointer::Default;
}

void SetScreenPointer(Pointer pointer, const QCursor& custom) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    g_pointer = pointer;
    return;
  }
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  g_pointer = pointer;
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

Pointer ScreenPointer() { return g_pointer; }

}  // namespace platform
