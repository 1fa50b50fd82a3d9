#pragma once

// The classic font names mapped to installed fonts with the same metrics,
// and the fonts the windows were designed with.

#include <QFont>
#include <QString>

namespace platform {

// "Arial" -> "Liberation Sans", "MS Sans Serif" -> "DejaVu Sans",
// "Wingdings" -> "DejaVu Sans" (it has the check mark the program draws for
// Wingdings' one), "Courier New" -> "Liberation Mono"; other names unchanged.
QString ScreenFontFamily(const QString& name);

// The font of that name at that size, as this screen has it.
QFont ScreenFont(const QString& name, double points);

// "MS Sans Serif" 8.25 pt: the main window's and the dialogs' design font.
// A window does not take its owner's font; each sets this one.
QFont DialogFont();

// The "Fixedsys" font of the dialogs' input fields.
QFont FixedsysFont();

}  // namespace platform
