#include "platform/modal.h"

#include "platform/windowscope.h"

#include <QPointer>
#include <QTimer>

namespace platform {

namespace {
ModalTestHook* g_modalHook = nullptr;
}

ModalTestHook::ModalTestHook() { g_modalHook = this; }
ModalTestHook::~ModalTestHook() {
  if (g_modalHook == this) g_modalHook = nullptr;
}

int ShowModal(QDialog* dialog) {
  if (!dialog) return QDialog::Rejected;
  RunningWindowScope running(dialog);
  if (g_modalHook) {
    ++g_modalHook->shown_;
    g_modalHook->captions_ << dialog->windowTitle();
    ModalTestHook::Callback callback;
    if (!g_modalHook->callbacks_.empty()) {
      callback = std::move(g_modalHook->callbacks_.front());
      g_modalHook->callbacks_.erase(g_modalHook->callbacks_.begin());
    }
    QPointer<QDialog> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, callback] {
      if (!guard) return;
      if (callback) callback(guard);
      if (guard && guard->isVisible()) guard->reject();
    });
  }
  return dialog->exec();
}

}  // namespace platform
