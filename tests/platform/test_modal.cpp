#include "platform/modal.h"

#include <gtest/gtest.h>

#include <QDialog>

namespace {

struct FlagCase {
  const char* name;
  Qt::WindowFlags given;
  bool closeButton;  // expected
};

// Whatever flags a dialog was built with, shown modally it has neither a
// minimise nor a maximise button; a close button it did not ask to lose stays.
TEST(ShowModalTest, ModalWindowsOfferNoMinimiseOrMaximise) {
  const FlagCase cases[] = {
      {"default dialog", Qt::Dialog, true},
      {"with min/max", Qt::Dialog | Qt::WindowMinMaxButtonsHint, true},
      {"customized without close", Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint, false},
  };
  for (const FlagCase& c : cases) {
    QDialog dialog(nullptr, c.given);
    platform::ModalTestHook modal;
    Qt::WindowFlags seen;
    modal.queue([&](QDialog* d) { seen = d->windowFlags(); });
    platform::ShowModal(&dialog);
    EXPECT_FALSE(seen & Qt::WindowMinimizeButtonHint) << c.name;
    EXPECT_FALSE(seen & Qt::WindowMaximizeButtonHint) << c.name;
    EXPECT_TRUE(seen & Qt::CustomizeWindowHint) << c.name;
    EXPECT_EQ(bool(seen & Qt::WindowCloseButtonHint), c.closeButton) << c.name;
  }
}

TEST(ShowModalTest, FramelessWindowsStayFrameless) {
  QDialog dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
  platform::ModalTestHook modal;
  Qt::WindowFlags seen;
  modal.queue([&](QDialog* d) { seen = d->windowFlags(); });
  platform::ShowModal(&dialog);
  EXPECT_TRUE(seen & Qt::FramelessWindowHint);
  EXPECT_FALSE(seen & Qt::WindowTitleHint);
}

}  // namespace
