// The statistics window on a generated 10,000-entry collection, offscreen:
// each of the eight statistics from the choice of its kind to the report
// and chart painted, the run's closing pause of 50 ms included (the user
// waits for it); beside each, its queries with plain sqlite3 on a copy of
// the same file; and beside those, the statistics job alone, without the
// window's drawing and pause.
//
// The generated collection has a price for every entry; here every entry
// also gets a value, every 50th a borrower (20 different ones) and most of
// those a lending date, so that prices, values and lending have work.

#include "bare.h"
#include "benchmain.h"
#include "core/databases.h"
#include "core/globals.h"
#include "core/startup.h"
#include "gencollection_lib.h"
#include "jobs/statjob.h"
#include "list/frm_velmora.h"
#include "platform/chart.h"
#include "platform/msgbox.h"
#include "statistics/frm_stat.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 10000;
// Every run ends with this pause, in which events are processed.
constexpr double kEndPauseMs = 50;

QString s_collection;
QString s_pristine;
QString s_bareCopy;

void PrepareDataFolder(const QString& home) {
  s_collection =
      GenerateDataFolder(QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb"), home, kEntries);
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(s_collection).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  BareExec(db, "BEGIN");
  BareExec(db, "UPDATE Status SET StatusWert=printf('%07.2f', (Nr % 53) * 0.29 + 0.5) WHERE ENum=5");
  BareExec(db, "UPDATE Status SET StatusWert=printf('%07.2f', (Nr % 97) * 0.37 + 1) WHERE ENum=6");
  BareExec(db, "UPDATE Status SET StatusWert='Leser ' || (Nr / 50 % 20) WHERE ENum=17 AND Nr % 50 = 0");
  BareExec(db,
           "UPDATE Status SET StatusWert=date('2003-01-01', '+' || (Nr / 10) || ' days') "
           "WHERE ENum=18 AND Nr % 50 = 0 AND Nr % 150 <> 0");
  BareExec(db, "COMMIT");
  sqlite3_close(db);
  // One start brings the file into the state the program keeps it in
  // (indexes, planner figures); the bare runs read a copy of that.
  RunWindowlessStartup(QString());
  CloseDatabases();
  ResetGlobals();
  s_pristine = home + QStringLiteral("/pristine.mdb");
  QFile::copy(s_collection, s_pristine);
  s_bareCopy = home + QStringLiteral("/bare.mdb");
}

// The main window and the statistics window, loaded and shown.
struct Opened {
  Opened() {
    RunWindowlessStartup(QString());
    window.Form_Load();
    stat = std::make_unique<frm_stat>(&window);
    stat->Form_Load();
    stat->show();
    QApplication::processEvents();
  }
  ~Opened() {
    stat.reset();
    window.Form_QueryUnload();
  }
  frm_velmora window;
  std::unique_ptr<frm_stat> stat;
};

void RunKind(benchmark::State& state, frm_stat::Kind kind) {
  Opened opened;
  frm_stat& stat = *opened.stat;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    stat.SelectItem(stat.cmb_stat, kind);
    stat.chart_stat->refresh();
    stat.repaint();
    const double ms = clock.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000);
    state.counters["work_ms"] = ms - kEndPauseMs;
  }
  state.counters["chart_columns"] = stat.chart_stat->columnCount();
}

void KindArgs(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10); }

void BM_Totals(benchmark::State& state) { RunKind(state, frm_stat::kTotals); }
void BM_Cycles(benchmark::State& state) { RunKind(state, frm_stat::kCycles); }
void BM_Authors(benchmark::State& state) { RunKind(state, frm_stat::kAuthors); }
void BM_AuthorByCycle(benchmark::State& state) { RunKind(state, frm_stat::kAuthorByCycle); }
void BM_CycleByAuthor(benchmark::State& state) { RunKind(state, frm_stat::kCycleByAuthor); }
void BM_Report(benchmark::State& state) { RunKind(state, frm_stat::kReport); }
void BM_PriceValue(benchmark::State& state) { RunKind(state, frm_stat::kPriceValue); }
void BM_Lending(benchmark::State& state) { RunKind(state, frm_stat::kLending); }
BENCHMARK(BM_Totals)->Apply(KindArgs);
BENCHMARK(BM_Cycles)->Apply(KindArgs);
BENCHMARK(BM_Authors)->Apply(KindArgs);
BENCHMARK(BM_AuthorByCycle)->Apply(KindArgs);
BENCHMARK(BM_CycleByAuthor)->Apply(KindArgs);
BENCHMARK(BM_Report)->Apply(KindArgs);
BENCHMARK(BM_PriceValue)->Apply(KindArgs);
BENCHMARK(BM_Lending)->Apply(KindArgs);

// --- The statistics job alone, on the lists and figures of the open window.

void RunJob(benchmark::State& state, frm_stat::Kind kind) {
  Opened opened;
  frm_stat& stat = *opened.stat;
  const statjob::Run run{*g_CollectionDb, stat.m_Lists, stat.ListFigures()};
  // The window's first choices: the last author, the first cycle.
  const QString choice =
      kind == frm_stat::kCycleByAuthor ? stat.cmb_zyklen->itemText(0) : stat.cmb_autoren->currentText();
  statjob::PriceValues amounts;
  int columns = 0;
  for (auto _ : state) {
    const statjob::Result result = statjob::Statistic(kind, run, choice, amounts);
    columns = result.chart.columns;
    benchmark::DoNotOptimize(result.report.size());
  }
  state.counters["chart_columns"] = columns;
}

void JobArgs(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); }

void BM_Job_Totals(benchmark::State& state) { RunJob(state, frm_stat::kTotals); }
void BM_Job_Cycles(benchmark::State& state) { RunJob(state, frm_stat::kCycles); }
void BM_Job_Authors(benchmark::State& state) { RunJob(state, frm_stat::kAuthors); }
void BM_Job_AuthorByCycle(benchmark::State& state) { RunJob(state, frm_stat::kAuthorByCycle); }
void BM_Job_CycleByAuthor(benchmark::State& state) { RunJob(state, frm_stat::kCycleByAuthor); }
void BM_Job_Report(benchmark::State& state) { RunJob(state, frm_stat::kReport); }
void BM_Job_PriceValue(benchmark::State& state) { RunJob(state, frm_stat::kPriceValue); }
void BM_Job_Lending(benchmark::State& state) { RunJob(state, frm_stat::kLending); }
BENCHMARK(BM_Job_Totals)->Apply(JobArgs);
BENCHMARK(BM_Job_Cycles)->Apply(JobArgs);
BENCHMARK(BM_Job_Authors)->Apply(JobArgs);
BENCHMARK(BM_Job_AuthorByCycle)->Apply(JobArgs);
BENCHMARK(BM_Job_CycleByAuthor)->Apply(JobArgs);
BENCHMARK(BM_Job_Report)->Apply(JobArgs);
BENCHMARK(BM_Job_PriceValue)->Apply(JobArgs);
BENCHMARK(BM_Job_Lending)->Apply(JobArgs);

// --- The same statements with plain sqlite3, in the same order.

// All rows of a query, read to the end as a snapshot does; the texts of
// the first column.
std::vector<std::string> BareRows(sqlite3* db, const std::string& sql, std::vector<std::string>* second = nullptr) {
  std::vector<std::string> rows;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    rows.push_back(BareText(st, 0));
    if (second) second->push_back(BareText(st, 1));
  }
  sqlite3_finalize(st);
  return rows;
}

int BareCount(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
  sqlite3_finalize(st);
  return n;
}

std::string Quoted(const std::string& text) {
  std::string q;
  for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q;
}

const std::string kCount = "SELECT COUNT(*) FROM HEFTLIST WHERE ";
std::string AuthorIs(const std::string& a) { return "COALESCE(TRIM(Autor), '')='" + Quoted(a) + "' COLLATE NOCASE"; }
std::string CycleIs(const std::string& z) { return z.empty() ? "Zyklus IS NULL" : "Zyklus='" + Quoted(z) + "'"; }

// The value lists as the window holds them when it is open (not timed).
struct Lists {
  std::vector<std::string> authors, cycles, editions;
  int maxNr = 0;
};

Lists ReadLists(sqlite3* db) {
  Lists l;
  l.authors = BareRows(db, "SELECT DISTINCT COALESCE(TRIM(AUTOR), '') COLLATE NOCASE FROM HEFTLIST ORDER BY 1;");
  // In the window's German order, so that both take the same last author.
  QCollator german(QLocale(QLocale::German, QLocale::Germany));
  german.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(l.authors.begin(), l.authors.end(), [&](const std::string& a, const std::string& b) {
    return german.compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
  });
  l.cycles = BareRows(db, "SELECT DISTINCT ZYKLUS FROM HEFTLIST ORDER BY ZYKLUS;");
  l.editions = BareRows(db, "SELECT DISTINCT AUFLAGE FROM HEFTLIST ORDER BY AUFLAGE;");
  l.maxNr = BareCount(db, "SELECT MAX(Nr) FROM HEFTLIST;");
  return l;
}

void BareTotals(sqlite3* db, const Lists& l) {
  BareCount(db, kCount + "AUFLAGE<>0");
  BareCount(db, kCount + "GL<>0");
  for (const std::string& e : l.editions)
    if (!e.empty() && e != "0") BareCount(db, kCount + "AUFLAGE=" + e);
}

void BareCycles(sqlite3* db, const Lists& l) {
  for (const std::string& z : l.cycles) BareCount(db, kCount + CycleIs(z));
}

void BareAuthors(sqlite3* db, const Lists& l) {
  for (const std::string& a : l.authors) BareCount(db, kCount + AuthorIs(a));
}

void BareAuthorByCycle(sqlite3* db, const Lists& l) {
  const std::string a = l.authors.back();
  BareCount(db, kCount + AuthorIs(a));
  BareCount(db, "SELECT MIN(Nr) FROM HEFTLIST WHERE " + AuthorIs(a) + ";");
  BareCount(db, "SELECT MAX(Nr) FROM HEFTLIST WHERE " + AuthorIs(a) + ";");
  BareRows(db, "SELECT Zyklus, COUNT(*) FROM HEFTLIST WHERE " + AuthorIs(a) + " GROUP BY Zyklus;");
  BareRows(db, "SELECT Zyklus, COUNT(*) FROM HEFTLIST GROUP BY Zyklus;");
}

void BareCycleByAuthor(sqlite3* db, const Lists& l) {
  const std::string z = "I";
  BareCount(db, kCount + CycleIs(z));
  for (const std::string& a : l.authors) BareCount(db, kCount + CycleIs(z) + " AND " + AuthorIs(a));
}

void BareReport(sqlite3* db, const Lists& l) {
  BareRows(db, "SELECT Nr FROM HEFTLIST WHERE Nr>0 ORDER BY Nr;");
  BareRows(db, "SELECT Auflage FROM HEFTLIST WHERE Nr=1;");
  for (int i = 100; i <= l.maxNr; i += 100)
    BareRows(db, "SELECT Auflage FROM HEFTLIST WHERE Nr=" + std::to_string(i) + ";");
}

void BarePriceValue(sqlite3* db, const Lists&) {
  BareRows(db, "SELECT StatusWert, Nr FROM Status WHERE ENum=5 ORDER BY Nr;");
  BareRows(db, "SELECT StatusWert, Nr FROM Status WHERE ENum=6 ORDER BY Nr;");
}

void BareLending(sqlite3* db, const Lists&) {
  BareRows(db, "SELECT Nr, StatusWert FROM Status WHERE ENum=18 ORDER BY Nr;");
  std::vector<std::string> numbers;
  const std::vector<std::string> borrowers =
      BareRows(db, "SELECT DISTINCT StatusWert, Nr FROM Status WHERE ENum=17 AND StatusWert<> '' ORDER BY StatusWert;",
               &numbers);
  BareRows(db, "SELECT StatusWert, COUNT(*) FROM Status WHERE ENum=17 AND StatusWert<> '' GROUP BY StatusWert;");
  for (size_t i = 0; i < borrowers.size(); ++i)
    BareRows(db, "SELECT StatusWert FROM Status WHERE Nr=" + numbers[i] + " AND ENum=18;");
}

void RunBare(benchmark::State& state, void (*statements)(sqlite3*, const Lists&)) {
  FreshCopy(s_pristine, s_bareCopy);
  sqlite3* db = OpenBare(s_bareCopy);
  const Lists lists = ReadLists(db);
  for (auto _ : state) statements(db, lists);
  sqlite3_close(db);
}

void BareArgs(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); }

void BM_Bare_Totals(benchmark::State& state) { RunBare(state, BareTotals); }
void BM_Bare_Cycles(benchmark::State& state) { RunBare(state, BareCycles); }
void BM_Bare_Authors(benchmark::State& state) { RunBare(state, BareAuthors); }
void BM_Bare_AuthorByCycle(benchmark::State& state) { RunBare(state, BareAuthorByCycle); }
void BM_Bare_CycleByAuthor(benchmark::State& state) { RunBare(state, BareCycleByAuthor); }
void BM_Bare_Report(benchmark::State& state) { RunBare(state, BareReport); }
void BM_Bare_PriceValue(benchmark::State& state) { RunBare(state, BarePriceValue); }
void BM_Bare_Lending(benchmark::State& state) { RunBare(state, BareLending); }
BENCHMARK(BM_Bare_Totals)->Apply(BareArgs);
BENCHMARK(BM_Bare_Cycles)->Apply(BareArgs);
BENCHMARK(BM_Bare_Authors)->Apply(BareArgs);
BENCHMARK(BM_Bare_AuthorByCycle)->Apply(BareArgs);
BENCHMARK(BM_Bare_CycleByAuthor)->Apply(BareArgs);
BENCHMARK(BM_Bare_Report)->Apply(BareArgs);
BENCHMARK(BM_Bare_PriceValue)->Apply(BareArgs);
BENCHMARK(BM_Bare_Lending)->Apply(BareArgs);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
