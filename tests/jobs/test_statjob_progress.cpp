// How far a statistic tells it has come: the values it advances to, up to
// the maximum the window gives its progress bar.

#include "stat_jobfixture.h"

namespace {

class Recorder : public JobProgress {
 public:
  void advance(qint64 value) override { values.push_back(value); }
  std::vector<qint64> values;
};

TEST_F(StatJobTest, ProgressRunsToTheKindsMaximum) {
  std::vector<StatEntry> entries = SixEntries();
  entries.push_back({250, "Kurt Mahr", 1, "II", false});
  Open(entries, {"INSERT INTO Status VALUES (1, 17, 'Anna Weber');"});
  ASSERT_EQ(figures.maxNr, 250);
  struct Case {
    statjob::Kind kind;
    std::vector<qint64> values;
  };
  const Case cases[] = {
      {statjob::kTotals, {1, 2, 3, 4, 5}},
      {statjob::kCycles, {1, 2, 3, 4}},
      {statjob::kAuthors, {1, 2, 3, 4}},
      {statjob::kAuthorByCycle, {1, 2, 3, 4}},
      {statjob::kCycleByAuthor, {1, 2, 3, 4}},
      // Every tenth number, the walk's end, each hundred, the maximum.
      {statjob::kReport, {10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120, 130, 140, 150,
                          160, 170, 180, 190, 200, 210, 220, 230, 240, 250, 250, 350, 450, 501}},
      {statjob::kPriceValue, {}},  // its chart moves the bar
      {statjob::kLending, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    Recorder progress;
    const QString choice = c.kind == statjob::kCycleByAuthor ? lists.cycles[0].code : lists.authors[0];
    statjob::Statistic(c.kind, Run(progress), choice, amounts);
    EXPECT_EQ(progress.values, c.values) << c.kind;
    const int maximum = statjob::ProgressMaximum(c.kind, lists, figures);
    EXPECT_EQ(maximum, c.values.empty() ? 0 : c.values.back()) << c.kind;
  }
}

}  // namespace
