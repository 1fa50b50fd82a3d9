/*
 * Checks the status line, the progress bar laid over one of its panels, the pause that keeps
 * events going, and the removal of the size command from a window. SetStatusTargets hands the bar
 * and the progress bar to the status code, and SetStatus, BeginProgress and EndProgress then work
 * on them without naming them. These targets and the screen pointer are shared by the whole
 * process, so the fixture sets and clears them around each of its tests.
 */
#include "core/status.h"
#include "coreenv.h"
#include "core/sysmenu.h"
#include "platform/msgbox.h"
#include "platform/pointer.h"
#include "platform/statusbar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QProgressBar>
#include <QTimer>

namespace {

// A window with the main window's six panels and a progress bar.
class StatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(800, 200);
    // The window is the parent of both widgets and deletes them, so the fixture keeps plain
    // pointers.
    bar = new platform::StatusBar(&window);
    for (const char* key : {"Caps", "Num", "Selection", "Progress", "Status", "Filter"})
      bar->addPanel(QLatin1String(key));
    bar->setMinWidth(4, 180);
    bar->setSizing(5, platform::StatusBar::Sizing::Spring);
    bar->setGeometry(0, 180, 800, 20);
    progress = new QProgressBar(&window);
    progress->hide();
    SetStatusTargets(bar, progress);
  }
  void TearDown() override {
    // Runs while the window still exists; the status code would otherwise keep pointers to widgets
    // that are deleted with the fixture.
    SetStatusTargets(nullptr, nullptr);
    platform::SetScreenPointer(platform::Pointer::Default);
  }
  QWidget window;
  platform::StatusBar* bar = nullptr;
  QProgressBar* progress = nullptr;
};

TEST_F(StatusTest, PanelsAndFilterTooltip) {
  // The rows build on each other, since a call changes one panel and the other texts stay.
  // Upper-case 'F' brings the click hint, 'f' and '-' the text for no filter. Panel 4 belongs to
  // the progress bar and 7 does not exist, so both calls change nothing.
  struct Case {
    int panel;
    const char* text;
    const char* shownIn3;
    const char* shownIn5;
    const char* shownIn6;
    const char* tip6;
  } cases[] = {
      {3, "12/2480", "12/2480", "", "", ""},
      {5, "Fertig und Bereit.", "12/2480", "Fertig und Bereit.", "", ""},
      {6, "F", "12/2480", "Fertig und Bereit.", "F", "Mausklick = FILTER anzeigen"},
      {6, "f", "12/2480", "Fertig und Bereit.", "f", "Filter: KEINER"},
      {6, "-", "12/2480", "Fertig und Bereit.", "-", "Filter: KEINER"},
      {4, "nie", "12/2480", "Fertig und Bereit.", "-", "Filter: KEINER"},
      {7, "nie", "12/2480", "Fertig und Bereit.", "-", "Filter: KEINER"},
  };
  for (const Case& c : cases) {
    SetStatus(c.panel, QString::fromUtf8(c.text));
    EXPECT_EQ(bar->text(3), QString::fromUtf8(c.shownIn3)) << c.panel << c.text;
    EXPECT_EQ(bar->text(5), QString::fromUtf8(c.shownIn5)) << c.panel << c.text;
    EXPECT_EQ(bar->text(6), QString::fromUtf8(c.shownIn6)) << c.panel << c.text;
    EXPECT_EQ(bar->toolTip(6), QString::fromUtf8(c.tip6)) << c.panel << c.text;
  }
  EXPECT_EQ(bar->text(4), QString());
}

TEST_F(StatusTest, ProgressShowsOverItsPanelAndEnds) {
  // isVisible is true for a child only while its window is shown, so without this the checks for a
  // visible bar would fail.
  window.show();
  BeginProgress(0);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(platform::ScreenPointer(), platform::Pointer::Default);

  BeginProgress(45);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->maximum(), 45);
  EXPECT_EQ(platform::ScreenPointer(), platform::Pointer::Hourglass);
  // The bar is placed inside the panel's edge: with the status bar at y 180 it sits at y 183.
  EXPECT_EQ(progress->x(), bar->x() + bar->panelLeft(4) + 2);
  EXPECT_EQ(progress->y(), bar->y() + 3);
  EXPECT_EQ(progress->width(), bar->panelWidth(4) - 3);

  // A wider window moves panel 4; the next start follows it.
  const int before = bar->panelLeft(4);
  // The spare width moves from panel 5, right of the progress panel, to panel 3 on its left, which
  // pushes panel 4 along.
  bar->setSizing(5, platform::StatusBar::Sizing::Fixed);
  bar->setSizing(3, platform::StatusBar::Sizing::Spring);
  ASSERT_NE(bar->panelLeft(4), before);
  BeginProgress(10);
  EXPECT_EQ(progress->x(), bar->x() + bar->panelLeft(4) + 2);

  progress->setValue(7);
  EndProgress(0);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(progress->value(), 0);
  EXPECT_EQ(platform::ScreenPointer(), platform::Pointer::Default);
}

// The pause that shows the full bar takes no input away: EndProgress returns
// at once, the bar goes after its time, and a new run keeps its own bar.
TEST_F(StatusTest, FullBarEndsByTimerWhileTheProgramGoesOn) {
  window.show();
  BeginProgress(10);
  progress->setValue(10);
  EndProgress(40);
  EXPECT_EQ(platform::ScreenPointer(), platform::Pointer::Default);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->value(), 10);
  EXPECT_TRUE(ProgressHidePending());
  bool handled = false;
  // A timer of 0 fires once events are handled, so handled turns true only if the wait lets them
  // through.
  QTimer::singleShot(0, [&] { handled = true; });
  WaitForProgressEnd();
  EXPECT_TRUE(handled) << "events go on during the pause";
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(progress->value(), 0);

  // A run started during the pause is not cut short by the old one's end.
  BeginProgress(10);
  EndProgress(40);
  BeginProgress(20);
  progress->setValue(5);
  EXPECT_FALSE(ProgressHidePending());
  // 80 is twice the pause of the abandoned run, so its end would have come by now and hidden the
  // bar or reset the 5.
  Pause(80);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->value(), 5);
  EXPECT_EQ(platform::ScreenPointer(), platform::Pointer::Hourglass);
  // Ending with 0 hides at once, also while a pause is pending.
  EndProgress(40);
  EndProgress(0);
  EXPECT_FALSE(ProgressHidePending());
  EXPECT_FALSE(progress->isVisible());
}

// How long the pauses really last is measured in bench/bench_core.cpp.
TEST_F(StatusTest, PauseHandlesEventsButNoneForNoTime) {
  bool fired = false;
  QTimer::singleShot(10, [&] { fired = true; });
  Pause(60);
  EXPECT_TRUE(fired);

  bool due = false;
  QTimer::singleShot(0, [&] { due = true; });
  // Zero and negative times return without handling events, so the timer stays due until
  // processEvents below. That call also lets it fire while the captured variable still exists.
  Pause(0);
  Pause(-5);
  EXPECT_FALSE(due) << "no pause, so no events handled";
  QCoreApplication::processEvents();
  EXPECT_TRUE(due);
}

TEST(SystemMenu, RemovingSizeFixesTheWindow) {
  platform::MsgBoxTestHook boxes;
  QDialog dialog;
  dialog.resize(300, 200);
  EXPECT_TRUE(HasSizeMenuItem(&dialog));
  RemoveSizeMenuItem(&dialog);
  EXPECT_FALSE(HasSizeMenuItem(&dialog));
  EXPECT_EQ(dialog.minimumSize(), QSize(300, 200));
  EXPECT_EQ(dialog.maximumSize(), QSize(300, 200));
  RemoveSizeMenuItem(&dialog);  // the second time changes nothing
  EXPECT_EQ(dialog.size(), QSize(300, 200));
  // Other commands stay: the window can still be closed and minimised.
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint || !(dialog.windowFlags() & Qt::CustomizeWindowHint));
  EXPECT_TRUE(boxes.shown().empty());

  // Without a form there is no window to change, so the call reports this in one message box.
  cRemoveMenu none;
  none.RemoveMenuItem(SC_SIZE);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Must specify Form!"));
  EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("cRemoveMenu"));
}

}  // namespace
