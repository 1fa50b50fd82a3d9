#include "keyinput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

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

void KeyToWindow(QWidget* window, int key) {
  // An open popup has grabbed the keyboard.
  QWidget* popup = QApplication::activePopupWidget();
  // The press may close the window, and a window closed may be gone.
  const QPointer<QWindow> handle = (popup ? popup : window->window())->windowHandle();
  QTest::keyPress(handle, Qt::Key(key));
  if (handle) QTest::keyRelease(handle, Qt::Key(key));
}

bool EscClosesOnlyTheList(QComboBox* combo) {
  // A window that deletes itself on closing takes the combo with it.
  const QPointer<QWidget> window = combo->window();
  const QPointer<QAbstractItemView> list = combo->view();
  combo->setFocus();
  combo->showPopup();
  if (!list->isVisible()) return false;
  KeyToWindow(window, Qt::Key_Escape);
  QApplication::processEvents();
  return window && window->isVisible() && list && !list->isVisible();
}
