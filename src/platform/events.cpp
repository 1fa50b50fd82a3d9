#include "platform/events.h"

#include "platform/system.h"

#include <QElapsedTimer>

namespace platform {

namespace {
constexpr qint64 kFrameMs = 16;
ProcessEventsTestHook* s_hook = nullptr;
}  // namespace

ProcessEventsTestHook::ProcessEventsTestHook(std::function<void(int)> onCall) : onCall_(std::move(onCall)) {
  s_hook = this;
}

ProcessEventsTestHook::~ProcessEventsTestHook() {
  if (s_hook == this) s_hook = nullptr;
}

void ProcessEventsWhenDue() {
  if (s_hook) {
    ++s_hook->calls_;
    if (s_hook->onCall_) s_hook->onCall_(s_hook->calls_);
    DoEvents();
    return;
  }
  static QElapsedTimer last;
  if (last.isValid() && last.elapsed() < kFrameMs) return;
  DoEvents();
  last.start();
}

}  // namespace platform
