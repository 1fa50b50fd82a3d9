#include "platform/windowscope.h"

namespace platform {

namespace {
RunningWindowScope* g_innermost = nullptr;
}

RunningWindowScope::RunningWindowScope(QWidget* window) : window_(window), outer_(g_innermost) {
  g_innermost = this;
}

RunningWindowScope::RunningWindowScope(const QString& caption) : caption_(caption), outer_(g_innermost) {
  g_innermost = this;
}

RunningWindowScope::~RunningWindowScope() { g_innermost = outer_; }

QString RunningWindowScope::ActiveCaption() {
  if (!g_innermost) return QString();
  if (g_innermost->window_) return g_innermost->window_->windowTitle();
  return g_innermost->caption_;
}

}  // namespace platform
