/*
 * Turns Qt key events into character codes and lets a handler see a field's key presses before the
 * field does. RouteKeyPress puts an event filter on the field, which owns it as its child. The
 * filter gets the code from KeyAsciiOf and passes it by reference, so that the handler can drop
 * the key.
 */
#include "platform/keys.h"

#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace platform {

int KeyAsciiOf(const QKeyEvent& event) {
  // Matched by key before the modifiers are looked at: Ctrl+Backspace still gives 8, while Ctrl+A
  // gives 0.
  switch (event.key()) {
    case Qt::Key_Backspace: return key::kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::kEnter;
    case Qt::Key_Escape: return key::kEscape;
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
  const QChar c = text[0];
  return c.isPrint() ? c.unicode() : 0;
}

bool IsInPopup(const QObject* watched) {
  const auto* widget = qobject_cast<const QWidget*>(watched);
  return widget && widget->window()->windowType() == Qt::Popup;
}

int KeyCodeOf(int qtKey) { return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter ? key::kEnter : 0; }

namespace {

class KeyPressRoute : public QObject {
 public:
  KeyPressRoute(QWidget* field, std::function<void(int&)> handler) : QObject(field), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && !IsInPopup(watched)) {
      int keyAscii = KeyAsciiOf(*static_cast<QKeyEvent*>(event));
      if (keyAscii != 0) {
        handler_(keyAscii);
        // Only 0 has an effect; with another code written by the handler, the field still gets the
        // original key.
        if (keyAscii == 0) return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int&)> handler_;
};

}  // namespace

void RouteKeyPress(QWidget* field, std::function<void(int& keyAscii)> handler) {
  field->installEventFilter(new KeyPressRoute(field, std::move(handler)));
}

}  // namespace platform
