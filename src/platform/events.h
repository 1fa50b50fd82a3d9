#pragma once

// Long loops keep the window alive by processing pending events now and
// then: about once a screen frame, never per item (a call per item would
// cost more than the item).

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

// A long loop's window events, processed when due rather than per row: the
// bar still moves and Esc still reaches the loop, but the event loop does
// not cost more than the loop's own work. Due at the first poll (unless
// started late) and then again after intervalMs. A widget given as
// painted (a progress bar, which repaints itself at every visible step)
// paints only when events are processed, at most every paintMs (a wide
// bar costs more to paint than a frame's rows, and moving twenty times a
// second it looks no less smooth), and again at the end.
class EventPump {
 public:
  enum class Start { AtOnce, Late };
  explicit EventPump(Start start = Start::AtOnce, QWidget* painted = nullptr, int intervalMs = 16);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;
  // Processes pending events when due; true when it did.
  bool poll();
  // True when the next poll processes events: what only they show (a
  // bar's value) need not be set before.
  bool due() const;

 private:
  static constexpr int kPaintMs = 50;
  QElapsedTimer last_;
  QElapsedTimer paintedAt_;
  QPointer<QWidget> painted_;
  int interval_;
};

// Test hook: while installed every poll processes events, after handing
// the test its running count (1 for the first poll), so a test can act at
// a given item of a loop.
class ProcessEventsTestHook {
 public:
  explicit ProcessEventsTestHook(std::function<void(int call)> onCall = nullptr);
  ~ProcessEventsTestHook();
  ProcessEventsTestHook(const ProcessEventsTestHook&) = delete;
  ProcessEventsTestHook& operator=(const ProcessEventsTestHook&) = delete;
  int calls() const { return calls_; }

 private:
  friend class EventPump;
  std::function<void(int)> onCall_;
  int calls_ = 0;
};

}  // namespace platform
