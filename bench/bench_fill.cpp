// The fill dialog's run over the filter result of a generated 10,000-entry
// collection, offscreen: a status property and a list column, each beside
// the bare cost of the same statements with plain sqlite3.
//
// The program's start gives the planner figures for the Status and Links
// indexes; the bare runs get the same figures, so both find an entry's
// status rows by its number.

#include "bare.h"
#include "benchmain.h"
#include "core/globals.h"
#include "core/startup.h"
#include "core/store.h"
#include "gencollection_lib.h"
#include "list/frm_insertfill.h"
#include "list/frm_velmora.h"
#include "listgrids/gridlayout.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

constexpr int kEntries = 10000;
// The run ends with a pause of this length after its last row.
constexpr double kEndPauseMs = 250;

QString s_collection;
QString s_pristine;
QString s_bareCopy;

void PrepareDataFolder(const QString& home) {
  s_collection = GenerateDataFolder(QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb"), home,
                                    kEntries);
  s_pristine = home + QStringLiteral("/pristine.mdb");
  QFile::copy(s_collection, s_pristine);
  // The program holds its file exclusively; the bare runs get a copy.
  s_bareCopy = home + QStringLiteral("/bare.mdb");
}

// The loaded main window with the first rows of the list in the filter
// grid, and the dialog.
struct Loaded {
  explicit Loaded(int filterRows) {
    RunWindowlessStartup(QString());
    window.Form_Load();
    platform::FlexGrid* list = window.fg_heftliste;
    platform::FlexGrid* filter = window.fg_filter;
    g_SavedSortColumn = g_SortColumn;
    g_SavedSortDirection = g_SortDirection;
    g_MainListChanged = false;
    g_CurrentGrid = filter;
    filter->setRows(std::min(filterRows + 1, list->rows()));
    SetupListGrid();
    for (int r = 1; r < filter->rows(); ++r)
      for (int c = 0; c < kListColumns; ++c) filter->setTextMatrix(r, c, list->textMatrix(r, c));
    ShowFilterGrid(true);
    dialog.Form_Load();
    dialog.show();
  }
  ~Loaded() {
    dialog.hide();
    window.Form_QueryUnload();
  }
  frm_velmora window;
  frm_insertfill dialog{&window};
};

void RunFill(benchmark::State& state, int item, const QString& value) {
  const int rows = int(state.range(0));
  FreshCopy(s_pristine, s_collection);
  Loaded loaded(rows);
  frm_insertfill& d = loaded.dialog;
  d.cmb_choose->setCurrentIndex(item);
  int n = 0;
  for (auto _ : state) {
    // A new value each time, so every row really changes.
    const QString v = value + QString::number(++n);
    d.txt_1->setText(v);
    d.cmb_univf->setEditText(v);
    QElapsedTimer clock;
    clock.start();
    d.btn_ok_Click();
    const double ms = clock.nsecsElapsed() / 1e6 - kEndPauseMs;
    state.SetIterationTime(ms / 1000);
    state.counters["us_per_entry"] = ms * 1000 / rows;
  }
}

void FillArgs(benchmark::internal::Benchmark* b) {
  b->Arg(kEntries)->ArgNames({"rows"});
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}

void BM_FillStatusZustand(benchmark::State& state) { RunFill(state, frm_insertfill::kZustand, QStringLiteral("gut ")); }
BENCHMARK(BM_FillStatusZustand)->Apply(FillArgs);

void BM_FillListBemerkung(benchmark::State& state) {
  RunFill(state, frm_insertfill::kBemerkung, QStringLiteral("Bemerkung "));
}
BENCHMARK(BM_FillListBemerkung)->Apply(FillArgs);

// The same statements with plain sqlite3, in the run's units: the status
// pair in one transaction and the stamp in another; the list column's
// UPDATE alone and the stamp.
sqlite3* OpenBareCopy() {
  FreshCopy(s_pristine, s_bareCopy);
  sqlite3* db = OpenBare(s_bareCopy);
  AddBarePlannerFigures(db);
  return db;
}

void Stamp(sqlite3* db, const std::string& nr, const std::string& stamp) {
  BareExec(db, "BEGIN");
  BareExec(db, "DELETE FROM Status WHERE Nr=" + nr + " AND ENum=1;");
  BareExec(db, "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (" + nr + ", 1, '" + stamp + "');");
  BareExec(db, "COMMIT");
}

void BM_Bare_FillStatusZustand(benchmark::State& state) {
  const int rows = int(state.range(0));
  sqlite3* db = OpenBareCopy();
  const std::string stamp = LastChangeStamp().toStdString();
  int n = 0;
  for (auto _ : state) {
    const std::string v = "gut " + std::to_string(++n);
    QElapsedTimer clock;
    clock.start();
    for (int i = rows; i >= 1; --i) {
      const std::string nr = std::to_string(i);
      BareExec(db, "BEGIN");
      BareExec(db, "DELETE FROM Status WHERE ENum =3 AND Nr=" + nr + ";");
      BareExec(db, "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (" + nr + ", 3, '" + v + "');");
      BareExec(db, "COMMIT");
      Stamp(db, nr, stamp);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000);
    state.counters["us_per_entry"] = ms * 1000 / rows;
  }
  sqlite3_close(db);
}
BENCHMARK(BM_Bare_FillStatusZustand)->Apply(FillArgs);

void BM_Bare_FillListBemerkung(benchmark::State& state) {
  const int rows = int(state.range(0));
  sqlite3* db = OpenBareCopy();
  const std::string stamp = LastChangeStamp().toStdString();
  int n = 0;
  for (auto _ : state) {
    const std::string v = "Bemerkung " + std::to_string(++n);
    QElapsedTimer clock;
    clock.start();
    for (int i = rows; i >= 1; --i) {
      const std::string nr = std::to_string(i);
      BareExec(db, "UPDATE HEFTLIST SET Bemerkung='" + v + "' WHERE Nr=" + nr + ";");
      Stamp(db, nr, stamp);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000);
    state.counters["us_per_entry"] = ms * 1000 / rows;
  }
  sqlite3_close(db);
}
BENCHMARK(BM_Bare_FillListBemerkung)->Apply(FillArgs);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
