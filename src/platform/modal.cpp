/*
 * Runs dialogs modally through one path: ShowModal calls the before-modal handler, trims the title
 * bar buttons, marks the dialog as running and enters its event loop. An installed test hook,
 * reached through a file-wide pointer, records the window and supplies what runs inside that loop.
 */
#include "platform/modal.h"

#include "platform/testhook.h"
#include "platform/windowscope.h"

#include <QPointer>
#include <QTimer>

namespace platform {

namespace {
ModalTestHook* s_modalHook = nullptr;
std::function<void()> s_beforeModal;

// A modal window offers no minimise or maximise button, also where the
// window manager would add them to every window it has no hints for.
void WithoutMinMaxButtons(QDialog* dialog) {
  Qt::WindowFlags flags = dialog->windowFlags();
  if (flags & Qt::FramelessWindowHint) return;
  // Once the customize hint is set Qt adds no buttons by itself, so title, system menu and close
  // button are named here.
  if (!(flags & Qt::CustomizeWindowHint))
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  flags &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint);
  if (flags != dialog->windowFlags()) dialog->setWindowFlags(flags);
}
}  // namespace

ModalTestHook::ModalTestHook() { s_modalHook = this; }
ModalTestHook::~ModalTestHook() {
  if (s_modalHook == this) s_modalHook = nullptr;
  if (callbacks_.empty()) return;
  const QString shown =
      captions_.isEmpty()
          ? QStringLiteral("none")
          : QStringLiteral("%1 (\"%2\")").arg(shown_).arg(captions_.join(QStringLiteral("\", \"")));
  ReportTestHookLeftover(callbacks_.front().where,
                         QStringLiteral("%1 queued modal callback(s) never ran; modal windows shown: %2")
                             .arg(callbacks_.size())
                             .arg(shown));
}

void SetBeforeModalHandler(std::function<void()> handler) { s_beforeModal = std::move(handler); }

void BeforeModal() {
  if (s_beforeModal) s_beforeModal();
}

int ShowModal(QDialog* dialog) {
  if (!dialog) return QDialog::Rejected;
  BeforeModal();
  WithoutMinMaxButtons(dialog);
  RunningWindowScope running(dialog);
  if (s_modalHook) {
    ++s_modalHook->shown_;
    s_modalHook->captions_ << dialog->windowTitle();
    ModalTestHook::Callback callback;
    if (!s_modalHook->callbacks_.empty()) {
      callback = std::move(s_modalHook->callbacks_.front().callback);
      s_modalHook->callbacks_.erase(s_modalHook->callbacks_.begin());
    }
    QPointer<QDialog> guard(dialog);
    // The zero timer fires only once exec() below runs the event loop. The callback may delete the
    // dialog, hence the second look at the guard; a dialog still visible is rejected so that
    // exec() returns.
    QTimer::singleShot(0, dialog, [guard, callback] {
      if (!guard) return;
      if (callback) callback(guard);
      if (guard && guard->isVisible()) guard->reject();
    });
  }
  return dialog->exec();
}

}  // namespace platform
