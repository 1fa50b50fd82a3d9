#pragma once

// The screen's mouse pointer as the program sets it: one shape for the whole
// application, not a stack (setting "default" ends every busy state).

#include <QCursor>

namespace platform {

enum class Pointer { Default, Hourglass, Custom };

void SetScreenPointer(Pointer pointer, const QCursor& custom = QCursor());
Pointer ScreenPointer();

}  // namespace platform
