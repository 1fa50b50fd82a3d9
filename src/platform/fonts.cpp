/*
 * Swaps classic font names, in whatever case they are written, for installed families and builds
 * the windows' fonts from them.
 */
#include "platform/fonts.h"

namespace platform {

QString ScreenFontFamily(const QString& name) {
  if (name.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0) return QStringLiteral("DejaVu Sans");
  if (name.compare(u"Arial", Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
  if (name.compare(u"Wingdings", Qt::CaseInsensitive) == 0) return QStringLiteral("DejaVu Sans");
  if (name.compare(u"Courier New", Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
  return name;
}

QFont ScreenFont(const QString& name, double points) {
  QFont f(ScreenFontFamily(name));
  f.setPointSizeF(points);
  return f;
}

QFont DialogFont() { return ScreenFont(QStringLiteral("MS Sans Serif"), 8.25); }

QFont FixedsysFont() {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  // Should the family be missing, the hint steers Qt to another typewriter face, so the input
  // fields keep their look.
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSizeF(9);
  return f;
}

}  // namespace platform
