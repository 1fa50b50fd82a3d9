#pragma once

// Caps Lock and Num Lock where the windowing system tells their state and
// lets the program change it (X11 through its keyboard extension). Elsewhere
// (offscreen, Wayland) the state is unknown and toggling does nothing.

#include <optional>

namespace platform {

enum class LockKey { Caps, Num };

// On or off; nothing when the windowing system does not tell.
std::optional<bool> LockKeyState(LockKey key);

// Switches the lock; false when the windowing system does not allow it.
bool ToggleLock(LockKey key);

}  // namespace platform
