/*
 * One shared object without state of its own, built at the first call.
 */
#include "jobs/jobprogress.h"

JobProgress& NoProgress() {
  static JobProgress none;
  return none;
}
