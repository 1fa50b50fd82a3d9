// The main window on a generated 10,000-entry collection, offscreen: the
// start up to "Fertig und Bereit.", a header-click sort, refreshing and
// finding the last row, the go-to search as the user waits for it; beside
// them the bare read of the same rows. And a list grid alone: filling and
// sorting 10,000 rows, as a sorter and with its view.

#include "benchmain.h"
#include "core/globals.h"
#include "core/startup.h"
#include "core/store.h"
#include "gencollection_lib.h"
#include "list/frm_goto.h"
#include "list/frm_velmora.h"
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
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 10000;
// Form_Load ends with a pause of this length after "Fertig und Bereit.".
constexpr double kEndPauseMs = 250;

QString s_collection;

void PrepareDataFolder(const QString& home) {
  s_collection = GenerateDataFolder(QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb"), home,
                                    kEntries);
}

long PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void BM_StartUpToReady(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    RunWindowlessStartup(QString());
    frm_velmora window;
    window.Form_Load();
    const double ms = clock.nsecsElapsed() / 1e6 - kEndPauseMs;
    state.SetIterationTime(ms / 1000);
    benchmark::DoNotOptimize(window.fg_heftliste->rows());
    window.Form_QueryUnload();
  }
  state.counters["peak_memory_MB"] = PeakMemoryKb() / 1024.0;
}
BENCHMARK(BM_StartUpToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Bare_ReadWholeList(benchmark::State& state) {
  const QByteArray path = QFile::encodeName(s_collection);
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM HEFTLIST ORDER BY Nr;", -1, &st, nullptr);
    std::vector<std::string> cells;
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0; i < 7; ++i) {
        const auto* t = sqlite3_column_text(st, i);
        cells.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
    sqlite3_finalize(st);
    sqlite3_close(db);
    benchmark::DoNotOptimize(cells.size());
  }
}
BENCHMARK(BM_Bare_ReadWholeList)->Unit(benchmark::kMillisecond);

// The loaded main window for the row benchmarks.
using Loaded = LoadedMainWindow;

void BM_HeaderClickSort(benchmark::State& state) {
  Loaded loaded;
  int i = 0;
  for (auto _ : state) {
    // Alternates between a text and the number column, as header clicks do.
    SortGridByColumn(++i % 2 ? 2 : 0);
    benchmark::DoNotOptimize(g_CurrentGrid->textMatrix(1, 0));
  }
}
BENCHMARK(BM_HeaderClickSort)->Unit(benchmark::kMillisecond);

void BM_FindRowByNrLast(benchmark::State& state) {
  Loaded loaded;
  for (auto _ : state) benchmark::DoNotOptimize(FindRowByNr(kEntries));
}
BENCHMARK(BM_FindRowByNrLast)->Unit(benchmark::kMicrosecond);

void BM_RefreshGridRowLast(benchmark::State& state) {
  Loaded loaded;
  for (auto _ : state) {
    state.PauseTiming();
    FindRowByNr(kEntries);  // the caller makes the row current first
    BuildSelectEntrySql(kEntries);
    state.ResumeTiming();
    RefreshGridRow(false);
  }
}
BENCHMARK(BM_RefreshGridRowLast)->Unit(benchmark::kMicrosecond);

void BM_GotoSearchLast(benchmark::State& state) {
  Loaded loaded;
  for (auto _ : state) benchmark::DoNotOptimize(frm_goto::SearchRows(kEntries));
}
BENCHMARK(BM_GotoSearchLast)->Unit(benchmark::kMicrosecond);

// From "&Suchen" to the found row selected, the progress bar's pause included.
void BM_GotoDialogFindsLast(benchmark::State& state) {
  Loaded loaded;
  frm_goto dialog(&loaded.window);
  dialog.Form_Load();
  for (auto _ : state) {
    dialog.txt_nr->setText(QString::number(kEntries));
    dialog.OKButton_Click();
    if (g_CurrentGrid->row() != kEntries) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_GotoDialogFindsLast)->UseRealTime()->Unit(benchmark::kMillisecond);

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
