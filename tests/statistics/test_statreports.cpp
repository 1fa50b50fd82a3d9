// The window shows the report its statistics job writes, for the kind, the
// author and the cycle chosen, with the list's noun and numbers of the run.

#include "core/globals.h"
#include "stat_fixture.h"

#include <QPlainTextEdit>

namespace {

QStringList LendingAndAmounts() {
  return {"INSERT INTO Status VALUES (1, 5, '0012.50');", "INSERT INTO Status VALUES (2, 5, '0003.00');",
          "INSERT INTO Status VALUES (1, 6, '0020.00');", "INSERT INTO Status VALUES (3, 6, '0010.00');",
          "INSERT INTO Status VALUES (1, 18, '2003-05-17');", "INSERT INTO Status VALUES (1, 17, 'Anna Weber');",
          "INSERT INTO Status VALUES (6, 18, '2004-01-10');"};
}

// The report the job gives for a kind, on the window's lists and figures.
QString JobReport(frm_stat& stat, frm_stat::Kind kind) {
  const statjob::Run run{*g_CollectionDb, stat.m_Lists, stat.ListFigures()};
  const QString choice =
      kind == frm_stat::kCycleByAuthor ? stat.cmb_zyklen->currentText() : stat.cmb_autoren->currentText();
  statjob::PriceValues amounts;
  return statjob::Statistic(kind, run, choice, amounts).report;
}

TEST_F(StatTest, WindowShowsTheJobsReportOfEveryKind) {
  Open(SixEntries(), LendingAndAmounts());
  for (int kind = 0; kind < frm_stat::kKindCount; ++kind) {
    Choose(frm_stat::Kind(kind));
    const QString expected = JobReport(*stat, frm_stat::Kind(kind));
    EXPECT_EQ(Report(), expected) << kind;
    EXPECT_EQ(stat->txt_box1->toPlainText(), QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
        << kind;
  }
  // The totals as the user sees them first.
  Choose(frm_stat::kTotals);
  EXPECT_EQ(Lines(Report()).at(1), QStringLiteral("Heftromane fehlend            :    2 [ 33,3%]"));
}

TEST_F(StatTest, SelectorsRunTheStatisticAgainForTheirChoice) {
  Open(SixEntries());
  // Right after the start the author selector holds the last author.
  Choose(frm_stat::kAuthorByCycle);
  EXPECT_EQ(stat->cmb_autoren->currentText(), QStringLiteral("Kurt Mahr"));
  EXPECT_TRUE(Report().startsWith(QStringLiteral("Heftromane von Kurt Mahr     :    2\r\n")));
  stat->SelectItem(stat->cmb_autoren, 0);
  EXPECT_TRUE(Report().startsWith(QStringLiteral("Heftromane von Anna Berg     :    3\r\n")));
  EXPECT_EQ(Report(), JobReport(*stat, frm_stat::kAuthorByCycle));

  Choose(frm_stat::kCycleByAuthor);
  ASSERT_EQ(stat->cmb_zyklen->currentText(), QStringLiteral("I"));
  stat->SelectItem(stat->cmb_zyklen, 2);
  EXPECT_EQ(Report(), Joined({
                          "Heftromane im Zyklus ? ? ?            :    1",
                          "- davon Anna Berg                 (AB):    1 [100,0%]",
                      }));
}

TEST_F(StatTest, EveryRunTakesTheListKindAndHighestNumberAsTheyStand) {
  Open(SixEntries());
  // The highest number may lie above every stored one: the numbers after
  // the last row have no entry.
  g_MaxNr = 12;
  Choose(frm_stat::kReport);
  EXPECT_EQ(Lines(Report()).mid(0, 3), QStringList({
                                           "Anzahl der Heftromane in Liste:    6 [ 50,0%]",
                                           "Fehlende Heftromane in Liste  :    6 [ 50,0%]",
                                           " 4 7 9-12",
                                       }));
  g_ListKind = QStringLiteral("Hef");
  Choose(frm_stat::kCycles);
  EXPECT_EQ(Lines(Report()).at(0), QStringLiteral("Anzahl der Hef in Liste :    6"));
}

}  // namespace
