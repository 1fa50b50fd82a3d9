#pragma once

// Opening a page, a folder, a file or a mail link with the desktop's program
// for it. Tests record the calls instead.

#include <QString>
#include <QStringList>

namespace platform {

// Opens target: a URL ("https://...", "mailto:..."), or a local path.
// Returns whether the desktop accepted it.
bool ShellOpen(const QString& target);

class ShellTestHook {
 public:
  ShellTestHook();
  ~ShellTestHook();
  ShellTestHook(const ShellTestHook&) = delete;
  ShellTestHook& operator=(const ShellTestHook&) = delete;
  const QStringList& opened() const { return opened_; }

 private:
  friend bool ShellOpen(const QString&);
  QStringList opened_;
};

// The number of printers the program can print to. The PDF output counts as
// one, so printing works on a machine without printers.
int InstalledPrinterCount();

}  // namespace platform
