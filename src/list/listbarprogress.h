#pragma once

// A job's progress on the main window's progress bar. A window that lets
// its events run while its job goes (export, import) gets them by time, so
// the bar moves and Esc reaches the window; the flag its Esc sets tells the
// job to stop. The statistics hold their events until the job is done; the
// bar, which then paints itself at every visible step, is set about once a
// screen frame, and at its end.

#include "jobs/jobprogress.h"
#include "platform/events.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>

#include <optional>

class ListBarProgress final : public JobProgress {
 public:
  enum class Events { Hold, Run };
  explicit ListBarProgress(Events events = Events::Hold, const bool* stop = nullptr);
  ~ListBarProgress() override;

  // The bar shows the value, at most its maximum; then the events run
  // when they are due. With events running the bar takes the value only
  // when they are due: setting it costs more than an imported record.
  void advance(qint64 value) override;
  bool stopNow() override;

 private:
  void show();

  QPointer<QProgressBar> bar_;
  qint64 value_ = -1;  // not yet shown
  std::optional<platform::EventPump> events_;
  QElapsedTimer shown_;  // since the bar was last set, with the events held
  const bool* stop_;
};
