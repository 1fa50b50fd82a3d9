#pragma once

// A job's progress on the main window's progress bar. A window that lets
// its events run while its job goes (export, import) gets them by time, so
// the bar moves and Esc reaches the window; the flag its Esc sets tells the
// job to stop. The statistics hold their events until the job is done.

#include "jobs/jobprogress.h"
#include "platform/events.h"

#include <QPointer>
#include <QProgressBar>

#include <optional>

class ListBarProgress final : public JobProgress {
 public:
  enum class Events { Hold, Run };
  explicit ListBarProgress(Events events = Events::Hold, const bool* stop = nullptr);
  // The bar shows the last value given.
  ~ListBarProgress() override;

  // The bar shows the value, at most its maximum; then the events run
  // when they are due. With the events running the bar takes its value
  // only when they are due: setting it costs more than a row of a job.
  void advance(qint64 value) override;
  bool stopNow() override;

 private:
  QPointer<QProgressBar> bar_;
  std::optional<platform::EventPump> events_;
  const bool* stop_;
  qint64 value_ = -1;  // none yet
};
