// A long loop's events: a progress bar it moves paints now and then, not at
// every poll, and shows where the loop ended once it is through.

#include "platform/events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QTest>

namespace {

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(EventPumpTest, APaintedBarPaintsNowAndThenAndAtTheEnd) {
  QProgressBar bar;
  bar.setRange(0, 1000000);
  bar.resize(600, 14);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  QApplication::processEvents();
  PaintCounter counter(&bar);
  int value = 0;
  int polls = 0;
  {
    // Events due at every poll: only the bar's own pace holds its paints.
    platform::EventPump events(platform::EventPump::Start::AtOnce, &bar, 0);
    while (polls < 200) {
      bar.setValue(++value);
      if (events.poll()) ++polls;
    }
  }
  const int whileRunning = counter.paints;
  // Events ran far more often than the bar painted, and it painted.
  EXPECT_GE(whileRunning, 1);
  EXPECT_LT(whileRunning, polls / 2);
  // Once through, the bar paints the value the loop left.
  QApplication::processEvents();
  EXPECT_GT(counter.paints, whileRunning);
  EXPECT_TRUE(bar.updatesEnabled());
  EXPECT_EQ(bar.value(), value);
}

}  // namespace
