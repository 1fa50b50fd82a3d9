#include "list/listbarprogress.h"

#include "listgrids/listgrids.h"

#include <algorithm>

namespace {
constexpr int kFrameMs = 16;
}  // namespace

ListBarProgress::ListBarProgress(Events events, const bool* stop) : bar_(ListProgressBar()), stop_(stop) {
  if (events == Events::Run) events_.emplace(platform::EventPump::Start::AtOnce, bar_);
}

void ListBarProgress::advance(qint64 value) {
  if (bar_) {
    const int shown = int(std::min<qint64>(value, bar_->maximum()));
    // A value below the bar's is a new run's first.
    const bool due = !shown_.isValid() || shown_.elapsed() >= kFrameMs || shown < bar_->value();
    if (events_ || due || shown == bar_->maximum()) {
      bar_->setValue(shown);
      shown_.start();
    }
  }
  if (events_) events_->poll();
}

// The events ran with the step before: the job asks after each record.
bool ListBarProgress::stopNow() { return stop_ && *stop_; }
