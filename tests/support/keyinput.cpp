#include "keyinput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

void KeyTo(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(w, &release);
}

int KeyOfChar(QChar c) { return c == QLatin1Char('\b') ? int(Qt::Key_Backspace) : int(c.toUpper().unicode()); }

void TypeInto(QWidget* w, const QString& text) {
  for (const QChar c : text) KeyTo(w, KeyOfChar(c), c == QLatin1Char('\b') ? QString() : QString(c));
}
