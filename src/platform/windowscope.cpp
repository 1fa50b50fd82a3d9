/*
 * Keeps the running scopes as a chain through outer_: a constructor makes its scope the innermost,
 * the destructor restores the one before, so scopes must end in reverse order of their creation.
 */
#include "platform/windowscope.h"

namespace platform {

namespace {
RunningWindowScope* s_innermost = nullptr;
}

RunningWindowScope::RunningWindowScope(QWidget* window) : window_(window), outer_(s_innermost) {
  s_innermost = this;
}

RunningWindowScope::RunningWindowScope(const QString& caption) : caption_(caption), outer_(s_innermost) {
  s_innermost = this;
}

RunningWindowScope::~RunningWindowScope() { s_innermost = outer_; }

QString RunningWindowScope::ActiveCaption() {
  if (!s_innermost) return QString();
  if (s_innermost->window_) return s_innermost->window_->windowTitle();
  return s_innermost->caption_;
}

}  // namespace platform
