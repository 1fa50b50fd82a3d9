/*
 * Starts the program on a list, runs extra SQL and loads the statistics window over it, then reads
 * the chart's grid, whose columns count from 1, back as plain lists.
 */
#include "stat_fixture.h"

void StatTest::Open(const std::vector<TestEntry>& entries, const QStringList& statements) {
  StartWith(entries);
  // The rows go in before Form_Load, which already runs the first statistic.
  for (const QString& sql : statements) RunSql(sql);
  stat = std::make_unique<frm_stat>(win());
  stat->Form_Load();
}

// The statistics window was built on win(), so it is destroyed before the base teardown runs.
void StatTest::TearDown() {
  stat.reset();
  MainWindowTest::TearDown();
}

std::vector<double> StatTest::ChartRow(int r) const {
  std::vector<double> values;
  for (int c = 1; c <= chart()->columnCount(); ++c) values.push_back(chart()->value(r, c));
  return values;
}

QStringList StatTest::ChartLabels() const {
  QStringList labels;
  for (int c = 1; c <= chart()->columnCount(); ++c) labels << chart()->label(c);
  return labels;
}

std::vector<TestEntry> SixEntries() {
  return {
      {1, "Anna Berg", "Eins", 1, "I", true, nullptr},     {2, "Anna Berg", "Zwei", 1, "I", false, nullptr},
      {3, "Kurt Mahr", "Drei", 2, "I", true, nullptr},     {5, "Kurt Mahr ", "Fünf", 0, "II", false, nullptr},
      {6, "Bert O'Zorn", "Sechs", 1, "II", true, nullptr}, {8, "Anna Berg", "Acht", 0, nullptr, false, nullptr},
  };
}

QStringList Lines(const QString& report) { return report.split(QStringLiteral("\r\n")); }

QString Joined(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }
