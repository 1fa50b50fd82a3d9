/*
 * Hands a target to the desktop's program for it or, while a test hook is registered, records it
 * there and reports success without opening anything.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QUrl>

namespace platform {

namespace {
ShellTestHook* s_shellHook = nullptr;
}

ShellTestHook::ShellTestHook() { s_shellHook = this; }
ShellTestHook::~ShellTestHook() {
  // Only the hook still registered clears the pointer, so an older one going away leaves a newer
  // one in use.
  if (s_shellHook == this) s_shellHook = nullptr;
}

bool ShellOpen(const QString& target) {
  if (s_shellHook) {
    s_shellHook->opened_ << target;
    return true;
  }
  const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

int InstalledPrinterCount() { return static_cast<int>(QPrinterInfo::availablePrinters().size()) + 1; }

}  // namespace platform
