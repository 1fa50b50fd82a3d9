#include "platform/help.h"

#include "platform/dialog.h"

#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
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

void ShowHelp(const QString& file, const QWidget* over) {
  if (s_helpHook) {
    s_helpHook->shown_ << file;
    s_helpHook->over_ << over;
    return;
  }
  if (!QFileInfo(file).isFile()) return;
  if (!s_helpWindow) {
    s_helpWindow = new QTextBrowser;
    s_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    s_helpWindow->setWindowTitle(QStringLiteral("Velmora Hilfe"));
    s_helpWindow->setOpenExternalLinks(true);
    s_helpWindow->resize(720, 640);
    // As the page itself says: dialogs close with Esc.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), s_helpWindow);
    QObject::connect(esc, &QShortcut::activated, s_helpWindow, &QWidget::close);
    // Left to the window system, a window of no owner opens at the screen's corner.
    CenterOver(s_helpWindow, over);
  }
  s_helpWindow->setSource(QUrl::fromLocalFile(file));
  s_helpWindow->show();
  s_helpWindow->raise();
  s_helpWindow->activateWindow();
}

}  // namespace platform
