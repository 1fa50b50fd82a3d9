#include "platform/help.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace platform {

namespace {
HelpTestHook* s_helpHook = nullptr;
QPointer<QTextBrowser> s_helpWindow;
}  // namespace

HelpTestHook::HelpTestHook() { s_helpHook = this; }
HelpTestHook::~HelpTestHook() {
  if (s_helpHook == this) s_helpHook = nullptr;
}

void ShowHelp(const QString& file) {
  if (s_helpHook) {
    s_helpHook->shown_ << file;
    return;
  }
  if (!QFileInfo(file).isFile()) return;
  if (!s_helpWindow) {
    s_helpWindow = new QTextBrowser;
    s_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    s_helpWindow->setWindowTitle(QStringLiteral("Velmora Hilfe"));
    s_helpWindow->setOpenExternalLinks(true);
    s_helpWindow->resize(720, 640);
  }
  s_helpWindow->setSource(QUrl::fromLocalFile(file));
  s_helpWindow->show();
  s_helpWindow->raise();
  s_helpWindow->activateWindow();
}

}  // namespace platform
