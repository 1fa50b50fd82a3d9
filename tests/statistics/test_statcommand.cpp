// The main window's statistics command and toolbar button.

#include "core/status.h"
#include "platform/statusbar.h"
#include "stat_fixture.h"

namespace {

TEST_F(MainWindowTest, StatisticsCommandNeedsTwoEntries) {
  StartWith({{3, "A", "T", 1, "I", false, nullptr}});
  win()->mnu_stat_Click();
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Dezenter Hinweis"));
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Für eine aussagekräftige Statistik\rsollten zumindest 2 "
                                                      "Einträge in der\rListe vorhanden sein."));
  EXPECT_EQ(modal.shownCount(), 0);
}

TEST_F(MainWindowTest, StatisticsCommandAndToolbarOpenTheWindowOnTheWholeList) {
  StartWith(DefaultEntries());
  QString report;
  modal.queue([&](QDialog* dialog) {
    auto* w = qobject_cast<frm_stat*>(dialog);
    ASSERT_NE(w, nullptr);
    report = w->ReportText();
  });
  win()->mnu_stat_Click();
  EXPECT_EQ(modal.captions(), QStringList({"Statistik"}));
  // Four entries up to number 20.
  EXPECT_TRUE(report.startsWith(QStringLiteral("Anzahl der Heftromane in Liste:    4 \r\n"))) << report.toStdString();

  // The toolbar's key takes the same road.
  win()->tbar_user_ButtonClick(QStringLiteral("stat"));
  EXPECT_EQ(modal.shownCount(), 2);
  EXPECT_TRUE(env.boxes.shown().empty());
}

// The statistics count the whole list; with the filter on, the main window
// shows the filter's ready text again once the window has closed.
TEST_F(MainWindowTest, ClosedStatisticsLeaveTheFiltersReadyText) {
  StartWith(DefaultEntries());
  FilterNumbersAbove(5);
  QString inside;
  modal.queue([&](QDialog*) { inside = win()->sbar_stat->text(kPanelStatus); });
  win()->mnu_stat_Click();
  EXPECT_EQ(inside, QStringLiteral("Fertig und Bereit."));
  EXPECT_EQ(win()->sbar_stat->text(kPanelStatus), QStringLiteral("Fertig und Bereit [Filter ist AKTIV]."));
}

}  // namespace
