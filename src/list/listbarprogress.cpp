#include "list/listbarprogress.h"

#include "listgrids/listgrids.h"

#include <algorithm>

ListBarProgress::ListBarProgress(Events events, const bool* stop) : bar_(ListProgressBar()), stop_(stop) {
  if (events == Events::Run) events_.emplace(platform::EventPump::Start::AtOnce, bar_);
}

ListBarProgress::~ListBarProgress() { show(); }

void ListBarProgress::advance(qint64 value) {
  value_ = value;
  if (events_ && !events_->due()) return;
  show();
  if (events_) events_->poll();
}

void ListBarProgress::show() {
  if (bar_ && value_ >= 0) bar_->setValue(int(std::min<qint64>(value_, bar_->maximum())));
  value_ = -1;
}

// The events ran with the step before: the job asks after each record.
bool ListBarProgress::stopNow() { return stop_ && *stop_; }
