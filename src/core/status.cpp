#include "core/status.h"

#include "platform/pointer.h"
#include "platform/statusbar.h"

#include <QEventLoop>
#include <QTimer>
#include <QPointer>
#include <QProgressBar>

namespace {
QPointer<platform::StatusBar> g_statusBar;
QPointer<QProgressBar> g_progressBar;
}  // namespace

void SetStatusTargets(platform::StatusBar* statusBar, QProgressBar* progressBar) {
  g_statusBar = statusBar;
  g_progressBar = progressBar;
}

platform::StatusBar* StatusTarget() { return g_statusBar; }
QProgressBar* ProgressTarget() { return g_progressBar; }

void SetStatus(int panel, const QString& text) {
  if (!g_statusBar) return;
  switch (panel) {
    case kPanelSelection:
    case kPanelStatus:
      g_statusBar->setText(panel, text);
      break;
    case kPanelFilter:
      g_statusBar->setText(panel, text);
      g_statusBar->setToolTip(panel, text == QStringLiteral("F") ? QStringLiteral("Mausklick = FILTER anzeigen")
                                                                 : QStringLiteral("Filter: KEINER"));
      break;
    default:
      break;
  }
}

void PlaceProgressBar() {
  if (!g_statusBar || !g_progressBar) return;
  g_progressBar->setFixedWidth(std::max(0, g_statusBar->panelWidth(kPanelProgress) - 3));
  // Both live in the main window; its coordinates are the scale here.
  const QPoint barTopLeft = g_statusBar->mapTo(g_progressBar->parentWidget(), QPoint(0, 0));
  g_progressBar->move(barTopLeft.x() + g_statusBar->panelLeft(kPanelProgress) + 2, barTopLeft.y() + 3);
  g_progressBar->raise();
}

void BeginProgress(int max) {
  if (max <= 0) return;
  platform::SetScreenPointer(platform::Pointer::Hourglass);
  PlaceProgressBar();
  if (g_progressBar) {
    g_progressBar->setMaximum(max);
    g_progressBar->show();
  }
}

void EndProgress(int ms) {
  platform::SetScreenPointer(platform::Pointer::Default);
  Pause(ms);
  if (g_progressBar) {
    g_progressBar->hide();
    g_progressBar->setValue(0);
  }
}

void Pause(int ms) {
  if (ms <= 0) return;
  // A timer on the monotonic clock: a pause across midnight or a clock
  // change ends on time; events are handled while it runs.
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}
