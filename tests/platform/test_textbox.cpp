#include "keyinput.h"
#include "platform/textbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A box that selects its text on focus selects it once the focus has come;
// a key typed before that is kept and the next key goes after it.
TEST(TextBoxTest, SelectOnFocusKeepsAKeyTypedAtOnce) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* other = new QPushButton(QStringLiteral("anders"), &window);
  auto* box = new platform::TextBox(&window);
  layout->addWidget(other);
  layout->addWidget(box);
  box->setSelectOnFocus(true);
  window.show();
  QApplication::setActiveWindow(&window);

  box->setText(QStringLiteral("12"));
  other->setFocus();
  box->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(box->selectedText(), QStringLiteral("12"));

  other->setFocus();
  box->setFocus();
  box->end(false);
  TypeInto(box, QStringLiteral("3"));  // before the selection comes
  QCoreApplication::processEvents();
  TypeInto(box, QStringLiteral("4"));
  EXPECT_EQ(box->text(), QStringLiteral("1234"));
}

}  // namespace
