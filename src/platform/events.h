#pragma once

// Long loops keep the window alive by processing pending events now and
// then: about once a screen frame, never per item (a call per item would
// cost more than the item).

#include <functional>

namespace platform {

// Processes pending window events when about 16 ms have passed since the
// last time it did; otherwise returns at once.
void ProcessEventsWhenDue();

// Test hook: while installed every call processes events, after handing
// the test its running count (1 for the first call), so a test can act at
// a given item of a loop.
class ProcessEventsTestHook {
 public:
  explicit ProcessEventsTestHook(std::function<void(int call)> onCall = nullptr);
  ~ProcessEventsTestHook();
  ProcessEventsTestHook(const ProcessEventsTestHook&) = delete;
  ProcessEventsTestHook& operator=(const ProcessEventsTestHook&) = delete;
  int calls() const { return calls_; }

 private:
  friend void ProcessEventsWhenDue();
  std::function<void(int)> onCall_;
  int calls_ = 0;
};

}  // namespace platform
