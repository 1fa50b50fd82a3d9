/*
 * Feeds a job's counter into the progress bar; with events on, the pump decides when the bar and
 * the events get their turn.
 */
#include "list/listbarprogress.h"

#include "listgrids/listgrids.h"

#include <algorithm>

ListBarProgress::ListBarProgress(Events events, const bool* stop) : bar_(ListProgressBar()), stop_(stop) {
  if (events == Events::Run) events_.emplace(platform::EventPump::Start::AtOnce, bar_);
}

ListBarProgress::~ListBarProgress() {
  // Steps that were not due left the bar behind; -1 means advance never ran.
  if (bar_ && value_ >= 0) bar_->setValue(int(std::min<qint64>(value_, bar_->maximum())));
}

void ListBarProgress::advance(qint64 value) {
  value_ = value;
  if (events_ && !events_->due()) return;
  if (bar_) bar_->setValue(int(std::min<qint64>(value, bar_->maximum())));
  if (events_) events_->poll();
}

// The events ran with the step before: the job asks after each record.
bool ListBarProgress::stopNow() { return stop_ && *stop_; }
