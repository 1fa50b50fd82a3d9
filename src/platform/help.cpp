#include "platform/help.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace platform {

namespace {
HelpTestHook* g_helpHook = nullptr;
QPointer<QTextBrowser> g_helpWindow;
}  // namespace

HelpTestHook::HelpTestHook() { g_helpHook = this; }
HelpTestHook::~HelpTestHook() {
  if (g_helpHook == this) g_helpHook = nullptr;
}

void ShowHelp(const QString& file) {
  if (g_helpHook) {
    g_helpHook->shown_ << file;
    return;
  }
  if (!QFileInfo(file).isFile()) return;
  if (!g_helpWindow) {
    g_helpWindow = new QTextBrowser;
    g_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    g_helpWindow->setWindowTitle(QStringLiteral("Velmora Hilfe"));
    g_helpWindow->setOpenExternalLinks(true);
    g_helpWindow->resize(720, 640);
  }
  g_helpWindow->setSource(QUrl::fromLocalFile(file));
  g_helpWindow->show();
  g_helpWindow->raise();
  g_helpWindow->activateWindow();
}

}  // namespace platform
