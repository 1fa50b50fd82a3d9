#pragma once

// How a job below the windows tells the window that runs it how far it has
// come, and learns that it is to stop. The window passes its own; a job run
// without one (a test, a benchmark) neither shows nor stops.

#include <QtGlobal>

class JobProgress {
 public:
  virtual ~JobProgress() = default;
  // The job has come this far, in the unit its maximum is counted in (the
  // job's header says which: bytes read, rows written, numbers walked).
  virtual void advance(qint64 value) { Q_UNUSED(value); }
  // Asked between records. The window may let its events run here, so Esc
  // reaches it; true when the job is to stop after the record in hand.
  virtual bool stopNow() { return false; }
};

// The progress of a job that nobody watches.
JobProgress& NoProgress();
