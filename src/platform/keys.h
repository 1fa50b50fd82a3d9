#pragma once

// Keys as the windows test them: the character code a key press types
// ("KeyAscii"), with Backspace, Enter and Esc as the control codes.

#include <functional>

class QKeyEvent;
class QObject;
class QWidget;

namespace platform {

namespace key {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
}  // namespace key

// True for the character codes of the digits 0 to 9.
inline bool IsDigitKey(int keyAscii) { return keyAscii >= '0' && keyAscii <= '9'; }

// The key filter of a number field: digits and Backspace.
inline bool IsNumberFieldKey(int keyAscii) { return IsDigitKey(keyAscii) || keyAscii == key::kBackspace; }

// The character code a key press types: its character, or 8 / 13 / 27 for
// Backspace, Enter and Esc; 0 for keys that type nothing (arrows, Delete).
int KeyAsciiOf(const QKeyEvent& event);

// True for a widget inside a drop-down list, a calendar or a menu that
// pops up over a window. The keys it gets are the list's own (Esc closes
// the list, and only the list), so a window's key preview lets them pass.
bool IsInPopup(const QObject* watched);

// The key code a field's KeyUp handler tests for a released Qt key: 13 for
// either Enter key, 0 for every other key.
int KeyCodeOf(int qtKey);

// Lets handler see every key press of field first, as its KeyPress event:
// a keyAscii set to 0 drops the key before the field or the dialog's
// default button gets it. Keys that type nothing, and the keys of an open
// drop-down list, pass unseen.
void RouteKeyPress(QWidget* field, std::function<void(int& keyAscii)> handler);

}  // namespace platform
