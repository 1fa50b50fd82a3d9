#include "keyinput.h"
#include "platform/textbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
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

// The newest line of a growing report stays in view, also when the text is
// shown only once events are processed.
TEST(ReportTextBoxTest, ScrollToEndShowsTheLastLine) {
  platform::ReportTextBox box;
  box.resize(300, 100);
  box.show();
  QString text;
  for (int i = 1; i <= 100; ++i) text += QStringLiteral("Zeile %1\r\n").arg(i);
  box.setText(text);
  box.scrollToEnd();
  QCoreApplication::processEvents();
  QScrollBar* bar = box.verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  // Again for text shown at once.
  bar->setValue(0);
  box.scrollToEnd();
  EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
