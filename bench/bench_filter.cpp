// The filter on a generated 10,000-entry collection, offscreen: four
// filters from "&Ausführen" to the filled, shown filter grid, each beside
// the same SELECT with bare sqlite3 on a copy of the file and the grid fill
// alone; and switching the filter off again.
//
// The generated collection gives every entry the same status values; here
// a quarter of the entries are in good condition ("gut") and the prices run
// from 0.50 to 49.50, so the filters find some of the entries, not all.

#include "bare.h"
#include "benchmain.h"
#include "core/globals.h"
#include "core/startup.h"
#include "core/status.h"
#include "filter/filterquery.h"
#include "filter/frm_filter.h"
#include "gencollection_lib.h"
#include "list/frm_velmora.h"
#include "listgrids/gridlayout.h"
#include "platform/database.h"
#include "platform/flexgrid.h"
#include "platform/modal.h"
#include "platform/textbox.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>

#include <string>
#include <vector>

namespace {

constexpr int kEntries = 10000;
// The run ends with a pause of this length after the grid is shown.
constexpr double kEndPauseMs = 250;

QString s_pristine;
QString s_bareCopy;

void PrepareDataFolder(const QString& home) {
  // The filters only read: the program's runs share this file.
  const QString collection = GenerateDataFolder(
      QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb"), home, kEntries);
  {
    auto db = platform::Database::open(collection);
    db->execute(QStringLiteral(
        "UPDATE Status SET StatusWert=CASE WHEN Nr % 4 = 0 THEN 'gut' ELSE 'sehr gut' END WHERE ENum=3;"));
    db->execute(QStringLiteral("UPDATE Status SET StatusWert=printf('%07.2f', Nr % 50 + 0.5) WHERE ENum=5;"));
  }
  s_pristine = home + QStringLiteral("/pristine.mdb");
  QFile::copy(collection, s_pristine);
  s_bareCopy = home + QStringLiteral("/bare.mdb");
}

FilterCriterion Row(int field, int op, const char* value, int link = filterlink::kNone) {
  FilterCriterion c;
  c.field = field;
  c.op = op;
  c.link = link;
  const QString v = QString::fromUtf8(value);
  if (FilterFieldAt(field).kind == FilterKind::ValueList && op != filterop::kLike)
    c.listText = v;
  else if (FilterFieldAt(field).kind == FilterKind::YesNo)
    c.yesNo = v == QLatin1String("Ja") ? 0 : 1;
  else
    c.text = v;
  return c;
}

struct FilterCase {
  const char* name;
  std::vector<FilterCriterion> rows;
};

// Titel 2, Gelesen 5, Zustand 18, Kaufpreis 20.
const std::vector<FilterCase>& Cases() {
  using namespace filterop;
  using namespace filterlink;
  static const std::vector<FilterCase> cases = {
      {"TitelAehnlich", {Row(2, kLike, "Band 1")}},
      {"ZustandIst", {Row(18, kIs, "gut")}},
      {"KaufpreisGroesser", {Row(20, kGreater, "45")}},
      {"ThreeRowsUndOderExor",
       {Row(2, kLike, "Band 1", kAnd), Row(5, kIs, "Ja", kOr), Row(18, kIs, "gut", kXor)}},
  };
  return cases;
}

// The statement the run builds for a case (the rows' texts as the run
// rewrites them).
QString StatementOf(const FilterCase& c) {
  std::vector<FilterCriterion> rows = c.rows;
  for (size_t r = 0; r < rows.size(); ++r) rows[r].row = int(r);
  CycleTable cycles;
  FilterQueryBuilder builder(cycles);
  return builder.Build(rows).sql;
}

void SetRows(frm_filter& d, const FilterCase& c) {
  for (size_t i = 0; i < c.rows.size(); ++i) {
    const int r = int(i);
    const FilterCriterion& row = c.rows[i];
    d.cmb_choose[r]->setCurrentIndex(row.field);
    d.cmb_ver[r]->setCurrentIndex(row.op);
    if (!row.listText.isEmpty()) d.cmb_univ[r]->setCurrentIndex(d.cmb_univ[r]->findText(row.listText));
    if (!row.text.isEmpty()) d.txt_1[r]->setText(row.text);
    d.cmb_gel[r]->setCurrentIndex(row.yesNo);
    if (r < frm_filter::kRows - 1) d.cmb_logic[r]->setCurrentIndex(row.link);
  }
}

using Loaded = LoadedMainWindow;

// From "&Ausführen" to the shown filter grid, as the main window opens the
// dialog; the figure leaves out the end pause, seen_ms keeps it.
void RunFilter(benchmark::State& state, const FilterCase& c) {
  Loaded loaded;
  platform::ModalTestHook modal;
  double seen = 0;
  int rows = 0;
  for (auto _ : state) {
    double ms = 0;
    modal.queue([&](QDialog* dialog) {
      auto* d = static_cast<frm_filter*>(dialog);
      SetRows(*d, c);
      QElapsedTimer clock;
      clock.start();
      d->btn_ausf_Click();
      ms = clock.nsecsElapsed() / 1e6;
    });
    loaded.window.mnu_filter_Click();
    if (g_CurrentGrid != loaded.window.fg_filter) {
      state.SkipWithError("no filter result");
      break;
    }
    rows = loaded.window.fg_filter->rows() - 1;
    state.SetIterationTime((ms - kEndPauseMs) / 1000);
    seen += ms;
    loaded.window.mnu_filter_Click();  // off again, untimed
  }
  state.counters["seen_ms"] = benchmark::Counter(seen, benchmark::Counter::kAvgIterations);
  state.counters["rows"] = rows;
}

// The same statement with plain sqlite3: prepared, stepped, the seven
// columns read. The engine's "*" in LIKE is plain SQLite's "%".
void RunBareSelect(benchmark::State& state, const FilterCase& c) {
  std::string sql = StatementOf(c).replace(QLatin1Char('*'), QLatin1Char('%')).toStdString();
  sqlite3* db = OpenBareWithPlannerFigures(s_pristine, s_bareCopy);
  int rows = 0;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::vector<std::string> cells;
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int i = 0; i < 7; ++i) cells.push_back(BareText(st, i));
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(cells.size());
  }
  state.counters["rows"] = rows;
  sqlite3_close(db);
}

// The filter grid laid out and filled from the run's record set, alone:
// as_in_run:1 with the filter dialog over the main window and the progress
// bar shown, as a run fills it (the fill moves the bar and processes
// events as it goes); as_in_run:0 with neither. engine_select_ms is the
// engine's snapshot of the same statement.
void RunGridFill(benchmark::State& state, const FilterCase& c) {
  Loaded loaded;
  const bool asInRun = state.range(0) != 0;
  frm_filter dialog(&loaded.window);
  if (asInRun) {
    dialog.Form_Load();
    dialog.show();
  }
  const QString sql = StatementOf(c);
  platform::FlexGrid* grid = loaded.window.fg_filter;
  double select = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QElapsedTimer clock;
    clock.start();
    auto result = g_CollectionDb->openRecordset(sql);
    select += clock.nsecsElapsed() / 1e6;
    grid->clear();
    grid->setRows(result->recordCount() + 1);
    if (asInRun) BeginProgress(grid->rows());
    state.ResumeTiming();
    SetupListGrid(grid);
    FillGridFromRecordset(grid, *result);
    state.PauseTiming();
    if (asInRun) EndProgress(0);
    state.ResumeTiming();
  }
  state.counters["engine_select_ms"] = benchmark::Counter(select, benchmark::Counter::kAvgIterations);
  state.counters["rows"] = grid->rows() - 1;
}

// Switching off after the status-list filter: the whole list back with its
// selection, the filter grid cleared.
void BM_FilterOff(benchmark::State& state) {
  Loaded loaded;
  platform::ModalTestHook modal;
  const FilterCase& c = Cases()[1];
  for (auto _ : state) {
    state.PauseTiming();
    modal.queue([&](QDialog* dialog) {
      auto* d = static_cast<frm_filter*>(dialog);
      SetRows(*d, c);
      d->btn_ausf_Click();
    });
    loaded.window.mnu_filter_Click();
    loaded.window.fg_filter->setRow(loaded.window.fg_filter->rows() - 1);
    state.ResumeTiming();
    loaded.window.mnu_filter_Click();
  }
}

void Register() {
  for (const FilterCase& c : Cases()) {
    benchmark::RegisterBenchmark((std::string("BM_Filter/") + c.name).c_str(), RunFilter, c)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark((std::string("BM_Bare_FilterSelect/") + c.name).c_str(), RunBareSelect, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_FilterGridFillAlone/") + c.name).c_str(), RunGridFill, c)
        ->Arg(0)
        ->Arg(1)
        ->ArgNames({"as_in_run"})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
  }
  benchmark::RegisterBenchmark("BM_FilterOff", BM_FilterOff)->Unit(benchmark::kMillisecond)->Iterations(10);
}

void Prepare(const QString& home) {
  PrepareDataFolder(home);
  Register();
}

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, Prepare); }
