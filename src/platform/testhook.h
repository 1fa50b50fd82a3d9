#pragma once

// What the test hooks do with input a test queued that the program never
// asked for: a check inside a callback that never ran would pass unseen, so
// a hook reports its leftovers when it goes away. The test support installs
// a reporter that fails the running test; this layer knows no test framework.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <source_location>
#include <utility>

namespace platform {

// where: the place in the test that queued the first input left over.
using TestHookReporter = std::function<void(const std::source_location& where, const QString& message)>;

namespace detail {
inline TestHookReporter& CurrentTestHookReporter() {
  static TestHookReporter reporter;
  return reporter;
}
}  // namespace detail

// Installs the reporter; returns the one it replaces.
inline TestHookReporter SetTestHookReporter(TestHookReporter reporter) {
  return std::exchange(detail::CurrentTestHookReporter(), std::move(reporter));
}

// Without a reporter (a benchmark, say) the message still reaches the log.
inline void ReportTestHookLeftover(const std::source_location& where, const QString& message) {
  if (const TestHookReporter& reporter = detail::CurrentTestHookReporter())
    reporter(where, message);
  else
    qCritical("%s:%u: %s", where.file_name(), unsigned(where.line()), qPrintable(message));
}

}  // namespace platform
