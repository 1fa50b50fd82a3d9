#include "list/listbarprogress.h"

#include "listgrids/listgrids.h"

#include <algorithm>

namespace {
constexpr int kFrameMs = 16;
}  // namespace

ListBarProgress::ListBarProgress(Events events, const bool* stop) : bar_(ListProgressBar()), stop_(stop) {
  if (events == Events::Run) events_.emplace(platform::EventPump::Start::AtOnce, bar_);
}

ListBarProgress::~ListBarProgress() { show(); }

void ListBarProgress::advance(qint64 value) {
  value_ = value;
  if (events_) {
    if (!events_->due()) return;
    show();
    events_->poll();
    return;
  }
  if (!bar_) return;
  const int shown = int(std::min<qint64>(value, bar_->maximum()));
  // A value below the bar's is a new run's first.
  if (!shown_.isValid() || shown_.elapsed() >= kFrameMs || shown < bar_->value() || shown == bar_->maximum()) show();
}

void ListBarProgress::show() {
  if (bar_ && value_ >= 0) {
    bar_->setValue(int(std::min<qint64>(value_, bar_->maximum())));
    shown_.start();
  }
  value_ = -1;
}

// The events ran with the step before: the job asks after each record.
bool ListBarProgress::stopNow() { return stop_ && *stop_; }
