#pragma once

// The statistics job on a small list, without its window: a started core,
// the entries and status rows of the test, and the value lists and figures
// loaded as the statistics window loads them.

#include "coreenv.h"
#include "jobs/statjob.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

// One entry of the test list; its title does not count.
struct StatEntry {
  int nr;
  const char* autor;  // nullptr: null
  int auflage;
  const char* zyklus;  // nullptr: null
  bool gl;
};

class StatJobTest : public ::testing::Test {
 protected:
  // Opens the collection on the entries, runs the statements (status rows
  // and the like) and loads the value lists, the cycles in their order.
  void Open(const std::vector<StatEntry>& entries, const QStringList& statements = {});
  statjob::Run Run(JobProgress& progress = NoProgress()) const;
  // A kind's report and chart plan as a run of the window gives them; the
  // author and cycle kinds count the author or cycle given (by default the
  // window's first choice: the last author, the first cycle).
  statjob::Result RunKind(statjob::Kind kind, const QString& choice = QString());
  QString Report(statjob::Kind kind, const QString& choice = QString()) { return RunKind(kind, choice).report; }

  CoreEnv env;
  statjob::Lists lists;
  statjob::Figures figures;
  statjob::PriceValues amounts;  // of the last price and value run
  statjob::PriceValueResult priceValue;
};

// Six entries: numbers 1, 2, 3, 5, 6, 8 by three authors (one of them also
// stored with a trailing blank, one with an apostrophe), in the cycles I, II
// and none, editions 0, 1 and 2.
std::vector<StatEntry> SixEntries();
// The lines of a report (CR LF split), and lines joined the same way.
QStringList Lines(const QString& report);
QString Joined(const QStringList& lines);
// The values of a plan's data row r (from 0), as the chart takes them.
std::vector<double> PlanRow(const statjob::ChartPlan& plan, int r = 0);
