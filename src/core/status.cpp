#include "core/status.h"

#include "platform/modal.h"
#include "platform/pointer.h"
#include "platform/statusbar.h"

#include <QEventLoop>
#include <QTimer>
#include <QPointer>
#include <QProgressBar>

namespace {
QPointer<platform::StatusBar> s_statusBar;
QPointer<QProgressBar> s_progressBar;
// Hides the full bar after its pause; it lives with the bar.
QPointer<QTimer> s_hideTimer;

// The screen under the bar: a loop's event pump holds the bar's own
// painting off, and a bar hidden so leaves its last picture behind.
void RepaintProgressArea(bool now) {
  if (!s_progressBar) return;
  s_progressBar->setUpdatesEnabled(true);
  QWidget* window = s_progressBar->parentWidget();
  if (!window) return;
  if (now)
    window->repaint(s_progressBar->geometry());
  else
    window->update(s_progressBar->geometry());
}

void HideProgressBar(bool repaintNow = false) {
  if (s_hideTimer) s_hideTimer->stop();
  if (s_progressBar) {
    s_progressBar->hide();
    s_progressBar->setValue(0);
  }
  RepaintProgressArea(repaintNow);
}

// Before a modal window or box: an ended progress is at rest at once (its
// full bar is no news under a message that reports the end), and the screen
// shows the bar as the program holds it.
void SettleProgress() {
  if (s_hideTimer && s_hideTimer->isActive())
    HideProgressBar(true);
  else
    RepaintProgressArea(true);
}

// A new bar takes over from one still waiting to be hidden: it starts
// from 0, as it would after the hide.
void CancelPendingHide() {
  if (!s_hideTimer || !s_hideTimer->isActive()) return;
  s_hideTimer->stop();
  if (s_progressBar) s_progressBar->setValue(0);
}
}  // namespace

void SetStatusTargets(platform::StatusBar* statusBar, QProgressBar* progressBar) {
  CancelPendingHide();
  platform::SetBeforeModalHandler(&SettleProgress);
  s_statusBar = statusBar;
  s_progressBar = progressBar;
}

platform::StatusBar* StatusTarget() { return s_statusBar; }
QProgressBar* ProgressTarget() { return s_progressBar; }

void SetStatus(int panel, const QString& text) {
  if (!s_statusBar) return;
  switch (panel) {
    case kPanelSelection:
    case kPanelStatus:
      s_statusBar->setText(panel, text);
      break;
    case kPanelFilter:
      s_statusBar->setText(panel, text);
      s_statusBar->setToolTip(panel, text == QStringLiteral("F") ? QStringLiteral("Mausklick = FILTER anzeigen")
                                                                 : QStringLiteral("Filter: KEINER"));
      break;
    default:
      break;
  }
}

void PlaceProgressBar() {
  if (!s_statusBar || !s_progressBar) return;
  s_progressBar->setFixedWidth(std::max(0, s_statusBar->panelWidth(kPanelProgress) - 3));
  // Both live in the main window; its coordinates are the scale here.
  const QPoint barTopLeft = s_statusBar->mapTo(s_progressBar->parentWidget(), QPoint(0, 0));
  s_progressBar->move(barTopLeft.x() + s_statusBar->panelLeft(kPanelProgress) + 2, barTopLeft.y() + 3);
  s_progressBar->raise();
}

void BeginProgress(int max) {
  if (max <= 0) return;
  CancelPendingHide();  // the bar of the run before must not vanish under this one
  platform::SetScreenPointer(platform::Pointer::Hourglass);
  PlaceProgressBar();
  if (s_progressBar) {
    s_progressBar->setMaximum(max);
    s_progressBar->show();
  }
}

void EndProgress(int ms) {
  platform::SetScreenPointer(platform::Pointer::Default);
  if (ms <= 0 || !s_progressBar) {
    HideProgressBar();
    return;
  }
  // The user sees the full bar for ms, but the program takes commands at once.
  if (!s_hideTimer) {
    s_hideTimer = new QTimer(s_progressBar);
    s_hideTimer->setSingleShot(true);
    s_hideTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(s_hideTimer, &QTimer::timeout, [] { HideProgressBar(); });
  } else if (s_hideTimer->parent() != s_progressBar) {
    s_hideTimer->setParent(s_progressBar);
  }
  s_hideTimer->start(ms);
}

bool ProgressHidePending() { return s_hideTimer && s_hideTimer->isActive(); }

void Pause(int ms) {
  if (ms <= 0) return;
  // A timer on the monotonic clock: a pause across midnight or a clock
  // change ends on time; events are handled while it runs.
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}
