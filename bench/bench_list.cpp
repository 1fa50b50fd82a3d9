// The main window on generated collections of 10,000 and 100,000 entries,
// offscreen: the start up to "Fertig und Bereit.", the whole-list grid fill,
// a header-click sort, refreshing and finding the last row, the go-to
// search as the user waits for it; beside them bare sqlite3 running the
// same statements on a copy of the same file, interleaved. And a list grid
// alone: filling and sorting 10,000 rows, as a sorter and with its view.

#include "bare.h"
#include "benchmain.h"
#include "core/config.h"
#include "core/status.h"
#include "core/globals.h"
#include "core/startup.h"
#include "core/store.h"
#include "gencollection_lib.h"
#include "list/frm_goto.h"
#include "list/frm_velmora.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

QString s_home;
QString s_collection;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(kShippedCollection, home, 1000);
}

// The generated collection of a size, made once; the data folder's
// collection and the bare runs' file start as copies of it.
QString Pristine(int entries) { return PristineCollection(kShippedCollection, s_home, entries); }

int Entries(const benchmark::State& state) { return int(state.range(0)); }
void UseCollection(int entries) { FreshCopy(Pristine(entries), s_collection); }
QString BareCopy(int entries) {
  const QString path = s_home + QStringLiteral("/bare.mdb");
  FreshCopy(Pristine(entries), path);
  return path;
}

long PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// The bare start: the statements the program's start runs, the list read.
void BareStart(const QString& path) {
  sqlite3* db = OpenBare(path);
  for (const char* sql : kUpgradeStatements) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  BareExec(db, "SELECT COUNT(*) FROM sqlite_stat1 WHERE idx IN ('INS1','INS2','INL1','INL2');");
  benchmark::DoNotOptimize(BareSnapshotCells(db, "SELECT * FROM HEFTLIST ORDER BY Nr;"));
  sqlite3_close(db);
}

// From the start to "Fertig und Bereit." with the list filled: the wait the
// user sees (the full bar's pause no longer holds the window back). The
// launch of the real program is timed from outside by bench/launch.sh.
void BM_StartUpToReady(benchmark::State& state) {
  const int entries = Entries(state);
  QString bare;
  RunInterleaved(
      state,
      [&](bool programTurn) {
        if (programTurn)
          UseCollection(entries);
        else
          bare = BareCopy(entries);
      },
      [&] {
        RunWindowlessStartup(QString());
        frm_velmora window;
        window.Form_Load();
        benchmark::DoNotOptimize(window.fg_heftliste->rows());
        window.Form_QueryUnload();
      },
      [&] { BareStart(bare); });
  state.counters["peak_memory_MB"] = PeakMemoryKb() / 1024.0;
}
BENCHMARK(BM_StartUpToReady)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The loaded main window for the row benchmarks, and a bare connection to
// a copy of the same file.
struct Loaded {
  explicit Loaded(int entries) : entries(entries) {
    UseCollection(entries);
    RunWindowlessStartup(QString());
    window.Form_Load();
    bare = OpenBare(BareCopy(entries));
  }
  ~Loaded() {
    window.Form_QueryUnload();
    sqlite3_close(bare);
  }
  int entries;
  frm_velmora window;
  sqlite3* bare = nullptr;
};

// The whole list into the grid from the start's snapshot; beside it, bare
// sqlite3 reading the same rows from the file.
void BM_FillGridFromRecordset(benchmark::State& state) {
  Loaded loaded(Entries(state));
  platform::FlexGrid* grid = loaded.window.fg_heftliste;
  std::unique_ptr<platform::Recordset> wholeList;
  RunInterleaved(
      state,
      [&](bool programTurn) {
        if (!programTurn) return;
        wholeList = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
        wholeList->moveLast();
        g_CurrentGrid = grid;
        grid->setRows(1);
        grid->setRows(wholeList->recordCount() + 1);
        SetupListGrid();
        BeginProgress(wholeList->recordCount());
      },
      [&] {
        FillGridFromRecordset(*wholeList);
        EndProgress(250);
      },
      [&] { benchmark::DoNotOptimize(BareSnapshotCells(loaded.bare, "SELECT * FROM HEFTLIST ORDER BY Nr;")); });
}
BENCHMARK(BM_FillGridFromRecordset)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeaderClickSort(benchmark::State& state) {
  Loaded loaded(Entries(state));
  int i = 0;
  for (auto _ : state) {
    // Alternates between a text and the number column, as header clicks do.
    SortGridByColumn(++i % 2 ? 2 : 0);
    benchmark::DoNotOptimize(g_CurrentGrid->textMatrix(1, 0));
  }
}
BENCHMARK(BM_HeaderClickSort)->Apply(CollectionSizes)->Unit(benchmark::kMillisecond);

void BM_FindRowByNrLast(benchmark::State& state) {
  Loaded loaded(Entries(state));
  for (auto _ : state) benchmark::DoNotOptimize(FindRowByNr(loaded.entries));
}
BENCHMARK(BM_FindRowByNrLast)->Apply(CollectionSizes)->Unit(benchmark::kMicrosecond);

// The last row refreshed after its entry changed (the editor's path); the
// bare run reads the same row with the same statement.
void BM_RefreshGridRowLast(benchmark::State& state) {
  Loaded loaded(Entries(state));
  const std::string select = "SELECT * FROM HEFTLIST WHERE Nr=" + std::to_string(loaded.entries) + ";";
  const QString query = QString::fromStdString(select);
  RunInterleaved(
      state,
      [&](bool programTurn) {
        if (!programTurn) return;
        FindRowByNr(loaded.entries);  // the caller makes the row current first
      },
      [&] { RefreshGridRow(query, false); },
      [&] { benchmark::DoNotOptimize(BareSnapshotCells(loaded.bare, select.c_str())); });
}
BENCHMARK(BM_RefreshGridRowLast)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GotoSearchLast(benchmark::State& state) {
  Loaded loaded(Entries(state));
  for (auto _ : state) benchmark::DoNotOptimize(frm_goto::SearchRows(loaded.entries));
}
BENCHMARK(BM_GotoSearchLast)->Apply(CollectionSizes)->Unit(benchmark::kMicrosecond);

// From "&Suchen" to the found row selected and the window taking commands,
// the progress bar's pause included (it no longer holds anything back).
void BM_GotoDialogFindsLast(benchmark::State& state) {
  Loaded loaded(Entries(state));
  frm_goto dialog(&loaded.window);
  dialog.Form_Load();
  // The box takes five digits: at 100,000 entries the last number it can name.
  const int nr = std::min(loaded.entries, 99999);
  for (auto _ : state) {
    dialog.txt_nr->setText(QString::number(nr));
    dialog.OKButton_Click();
    if (g_CurrentGrid->row() != nr) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_GotoDialogFindsLast)->Apply(CollectionSizes)->UseRealTime()->Unit(benchmark::kMillisecond);

// A grid with the list's seven columns: a sorter (view 0), or shown in a window.
struct TenThousandRows {
  explicit TenThousandRows(bool withView) : grid(withView ? &window : nullptr) {
    window.resize(900, 500);
    grid.setCols(7);
    grid.setGeometry(0, 0, 880, 480);
    if (withView) window.show();
  }
  // The numbers come in a scrambled order, the titles repeat.
  void fill() {
    static const char* const authors[] = {"Ernst Vlcek", "Ärne Zöller", "clark Darlton", "William Voltz",
                                          "Hans Kneifel"};
    grid.setRows(10001);
    for (int r = 1; r <= 10000; ++r) {
      const int nr = (r * 7919) % 10000 + 1;
      grid.setTextMatrix(r, 0, QString::number(nr));
      grid.setTextMatrix(r, 1, QString::fromUtf8(authors[r % 5]));
      grid.setTextMatrix(r, 2, QStringLiteral("Titel %1 der Reihe").arg(nr % 977));
      grid.setTextMatrix(r, 3, r % 3 ? QString::number(r % 4) : QString());
      grid.setTextMatrix(r, 4, QStringLiteral("XXIII"));
      grid.setTextMatrix(r, 5, r % 2 ? QStringLiteral("ü") : QString());
      grid.setTextMatrix(r, 6, QStringLiteral("Bemerkung"));
    }
  }
  void sortBy(int col, int mode) {
    grid.setRow(0);
    grid.setCol(col);
    grid.sort(mode);
  }
  QWidget window;
  platform::FlexGrid grid;
};

void GridArgs(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(1)->ArgNames({"view"})->Unit(benchmark::kMillisecond);
}

void BM_GridFill(benchmark::State& state) {
  TenThousandRows rows(state.range(0));
  for (auto _ : state) {
    rows.grid.setRows(1);
    rows.fill();
  }
}
BENCHMARK(BM_GridFill)->Apply(GridArgs);

// Each sort starts from the order the one before it leaves: filled, then by title.
void BM_GridSortByTitle(benchmark::State& state) {
  TenThousandRows rows(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    rows.fill();
    state.ResumeTiming();
    rows.sortBy(2, platform::FlexGrid::kSortGenericAscending);
  }
}
BENCHMARK(BM_GridSortByTitle)->Apply(GridArgs);

void BM_GridSortByNumber(benchmark::State& state) {
  TenThousandRows rows(state.range(0));
  rows.fill();
  for (auto _ : state) {
    state.PauseTiming();
    rows.sortBy(2, platform::FlexGrid::kSortGenericAscending);
    state.ResumeTiming();
    rows.sortBy(0, platform::FlexGrid::kSortNumericAscending);
  }
}
BENCHMARK(BM_GridSortByNumber)->Apply(GridArgs);

// What the view does with the events a sort leaves: its repaint.
void BM_GridEventsAfterSort(benchmark::State& state) {
  TenThousandRows rows(true);
  rows.fill();
  bool byTitle = false;
  for (auto _ : state) {
    state.PauseTiming();
    byTitle = !byTitle;
    if (byTitle)
      rows.sortBy(2, platform::FlexGrid::kSortGenericAscending);
    else
      rows.sortBy(0, platform::FlexGrid::kSortNumericAscending);
    state.ResumeTiming();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_GridEventsAfterSort)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
