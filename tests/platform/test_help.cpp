/*
 * Checks the help window from outside: platform::ShowHelp opens it, and the tests look it up among
 * the application's top-level widgets as a visible QTextBrowser. Each test writes its page to a
 * temporary folder and must leave no help window showing, or the next lookup could find the old
 * one.
 */
#include "platform/help.h"
#include "keyinput.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <QWidget>

namespace {

// A hidden window counts as absent, so null also means that the help was closed, even if its
// widget still exists.
QWidget* ShownHelpWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QTextBrowser*>(w) && w->isVisible()) return w;
  return nullptr;
}

TEST(HelpTest, OpensCentredOverTheWindowItIsAskedFromAndStaysWhereTheUserPutsIt) {
  TempFolder temp;
  const QString page = temp.write(QStringLiteral("Velmora.html"), "<html><body>Hilfe</body></html>");
  QWidget main;
  main.setGeometry(700, 300, 600, 500);
  main.show();
  QApplication::processEvents();

  platform::ShowHelp(page, &main);
  QWidget* help = ShownHelpWindow();
  ASSERT_TRUE(help);
  QApplication::processEvents();
  const QPoint offset = help->frameGeometry().center() - main.frameGeometry().center();
  // Adds the distances in x and y, so being one pixel off in both still passes.
  EXPECT_LE(offset.manhattanLength(), 2) << help->frameGeometry().x() << "," << help->frameGeometry().y();

  // Open already, it comes to the front where it is.
  help->move(40, 30);
  platform::ShowHelp(page, &main);
  EXPECT_EQ(ShownHelpWindow(), help);
  EXPECT_EQ(help->pos(), QPoint(40, 30));
  help->close();
  QApplication::processEvents();
}

TEST(HelpTest, EscClosesIt) {
  TempFolder temp;
  const QString page =
      temp.write(QStringLiteral("Velmora.html"), "<html><body>Dialoge schließen mit Esc</body></html>");
  platform::ShowHelp(page);
  QWidget* help = ShownHelpWindow();
  ASSERT_TRUE(help);
  QApplication::processEvents();
  KeyToWindow(help, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(ShownHelpWindow(), nullptr);
}

}  // namespace
