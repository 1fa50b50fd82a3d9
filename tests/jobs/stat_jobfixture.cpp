/*
 * Loads a small HEFTLIST and runs the statistics job on it. Open comes first: it replaces the
 * table's rows and fills lists and figures, which Run then hands to the job. The free functions
 * supply sample entries and take reports and chart plans apart for comparison.
 */
#include "stat_jobfixture.h"

#include "core/globals.h"
#include "core/sqlexec.h"
#include "platform/database.h"

void StatJobTest::Open(const std::vector<StatEntry>& entries, const QStringList& statements) {
  env.openCollection();
  auto quote = [](const char* s) { return s ? SqlText(QString::fromUtf8(s)) : QStringLiteral("NULL"); };
  RunSql(QStringLiteral("DELETE FROM HEFTLIST;"));
  for (const StatEntry& e : entries)
    RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, %2, 'T', %3, %4, %5, NULL);")
               .arg(e.nr)
               .arg(quote(e.autor))
               .arg(e.auflage)
               .arg(quote(e.zyklus))
               .arg(e.gl ? -1 : 0));
  // Run before the lists and figures are read, so that changes the statements make to HEFTLIST
  // count too.
  for (const QString& sql : statements) RunSql(sql);
  platform::Database& db = *g_CollectionDb;
  lists = statjob::Lists();
  lists.authorCount = statjob::FetchDBList(db, QStringLiteral("AUTOR"), lists);
  lists.cycleCount = statjob::FetchDBList(db, QStringLiteral("ZYKLUS"), lists);
  statjob::SortCycles(lists);
  lists.editionCount = statjob::FetchDBList(db, QStringLiteral("AUFLAGE"), lists);
  // Count and highest number differ when numbers are missing: SixEntries gives 6 and 8.
  figures = {g_ListKind, QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;")),
             QueryInt(QStringLiteral("SELECT MAX(Nr) FROM HEFTLIST;")), g_MaxEdition};
}

statjob::Run StatJobTest::Run(JobProgress& progress) const { return {*g_CollectionDb, lists, figures, progress}; }

statjob::Result StatJobTest::RunKind(statjob::Kind kind, const QString& choice) {
  if (kind == statjob::kPriceValue) {
    priceValue = statjob::PriceValue(Run(), amounts);
    return {priceValue.report, priceValue.chart};
  }
  // Only a null choice gets the default; an empty but non-null string is passed on as it is. The
  // cycle default needs at least one cycle in the list.
  QString chosen = choice;
  if (chosen.isNull() && kind == statjob::kAuthorByCycle) chosen = lists.authors.value(lists.authorCount - 1);
  if (chosen.isNull() && kind == statjob::kCycleByAuthor) chosen = lists.cycles.front().code;
  return statjob::Statistic(kind, Run(), chosen, amounts);
}

std::vector<StatEntry> SixEntries() {
  return {
      {1, "Anna Berg", 1, "I", true},    {2, "Anna Berg", 1, "I", false},   {3, "Kurt Mahr", 2, "I", true},
      {5, "Kurt Mahr ", 0, "II", false}, {6, "Bert O'Zorn", 1, "II", true}, {8, "Anna Berg", 0, nullptr, false},
  };
}

// A report ending in CR LF gives an empty last line, and an empty report gives one empty line.
QStringList Lines(const QString& report) { return report.split(QStringLiteral("\r\n")); }

QString Joined(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

// A row past the end gives no values; a cell that is not a number counts as 0.
std::vector<double> PlanRow(const statjob::ChartPlan& plan, int r) {
  std::vector<double> values;
  if (r < int(plan.cells.size()))
    for (const QString& cell : plan.cells[size_t(r)]) values.push_back(cell.toDouble());
  return values;
}
