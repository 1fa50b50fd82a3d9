#pragma once

// The statistics window opened over a started program on a small list.

#include "mainwindow_fixture.h"
#include "platform/chart.h"
#include "statistics/frm_stat.h"

#include <QComboBox>
#include <QStringList>

#include <memory>

class StatTest : public MainWindowTest {
 protected:
  // Starts the program on the entries, runs the statements (status rows and
  // the like) and loads the statistics window, which shows "Gesamt".
  void Open(const std::vector<TestEntry>& entries, const QStringList& statements = {});
  void TearDown() override;
  // Chooses a kind as the user does.
  void Choose(frm_stat::Kind kind) { stat->SelectItem(stat->cmb_stat, kind); }
  QString Report() const { return stat->ReportText(); }
  platform::Chart* chart() const { return stat->chart_stat; }
  // The values and labels of chart row r, column by column.
  std::vector<double> ChartRow(int r) const;
  QStringList ChartLabels() const;

  std::unique_ptr<frm_stat> stat;
};

// Six entries: numbers 1, 2, 3, 5, 6, 8 by three authors (one of them also
// stored with a trailing blank, one with an apostrophe), in the cycles I, II
// and none, editions 0, 1 and 2.
std::vector<TestEntry> SixEntries();

// The lines of a report (CR LF split), and lines joined the same way.
QStringList Lines(const QString& report);
QString Joined(const QStringList& lines);
