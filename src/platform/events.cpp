/*
 * Throttles event processing in long loops by two timers, one for events and a slower one for the
 * painted widget, whose updates stay off between its paints; an installed test hook overrides the
 * first timer.
 */
#include "platform/events.h"

#include "platform/system.h"

namespace platform {

namespace {
ProcessEventsTestHook* s_hook = nullptr;
}  // namespace

ProcessEventsTestHook::ProcessEventsTestHook(std::function<void(int)> onCall) : onCall_(std::move(onCall)) {
  s_hook = this;
}

ProcessEventsTestHook::~ProcessEventsTestHook() {
  if (s_hook == this) s_hook = nullptr;
}

EventPump::EventPump(Start start, QWidget* painted, int intervalMs) : interval_(intervalMs) {
  if (start == Start::Late) last_.start();
  // A widget that does not paint now is left as it is.
  if (painted && painted->updatesEnabled()) {
    painted_ = painted;
    painted->setUpdatesEnabled(false);
  }
}

EventPump::~EventPump() {
  if (painted_) painted_->setUpdatesEnabled(true);
}

bool EventPump::due() const { return s_hook || !last_.isValid() || last_.elapsed() >= interval_; }

bool EventPump::poll() {
  if (s_hook) {
    ++s_hook->calls_;
    if (s_hook->onCall_) s_hook->onCall_(s_hook->calls_);
  } else if (last_.isValid() && last_.elapsed() < interval_) {
    return false;
  }
  const bool paint = painted_ && (!paintedAt_.isValid() || paintedAt_.elapsed() >= kPaintMs);
  if (paint) {
    painted_->setUpdatesEnabled(true);  // asks for one paint of what changed
    paintedAt_.start();
  }
  DoEvents();
  // Events may have destroyed the widget, which clears the pointer.
  if (paint && painted_) painted_->setUpdatesEnabled(false);
  // Restarted after the events, so the interval measures the loop's own work and not the time they
  // took.
  last_.start();
  return true;
}

}  // namespace platform
