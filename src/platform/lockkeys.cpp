/*
 * Reads and switches the two locks over the application's own X display connection. ToggleLock
 * builds on LockKeyState: whatever leaves the state unknown, such as no display or no modifier for
 * the key, also makes toggling fail.
 */
#include "platform/lockkeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace platform {

namespace {

Display* X11Display() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

unsigned ModifierMask(Display* d, LockKey key) {
  return key == LockKey::Caps ? LockMask : XkbKeysymToModifiers(d, XK_Num_Lock);
}

}  // namespace

std::optional<bool> LockKeyState(LockKey key) {
  Display* d = X11Display();
  if (!d) return std::nullopt;
  XkbStateRec state{};
  if (XkbGetState(d, XkbUseCoreKbd, &state) != Success) return std::nullopt;
  const unsigned mask = ModifierMask(d, key);
  if (mask == 0) return std::nullopt;
  return (state.locked_mods & mask) != 0;
}

bool ToggleLock(LockKey key) {
  Display* d = X11Display();
  if (!d) return false;
  const auto on = LockKeyState(key);
  if (!on) return false;
  const unsigned mask = ModifierMask(d, key);
  // The first mask names the modifier to change, the second its new value: 0 unlocks it, the mask
  // itself locks it.
  if (!XkbLockModifiers(d, XkbUseCoreKbd, mask, *on ? 0 : mask)) return false;
  XFlush(d);
  return true;
}

}  // namespace platform
