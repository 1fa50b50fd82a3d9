#pragma once

#include <QString>
#include <Qt>

class QWidget;

// A key pressed and released in a widget as the keyboard sends it (its
// parents see it when the widget ignores it).
void KeyTo(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier);

// Each character as a key of its own; "\b" is Backspace.
void TypeInto(QWidget* w, const QString& text);

// The key a character is typed with.
int KeyOfChar(QChar c);

class QComboBox;

// A key as the keyboard sends it to window: to its open drop-down list
// when one is open, otherwise to its focus widget.
void KeyToWindow(QWidget* window, int key);

// Opens the combo's list and presses Esc as the user does. True when the
// list closed and the combo's window stayed open.
bool EscClosesOnlyTheList(QComboBox* combo);
