// The main window on generated collections of 10,000 and 100,000 entries,
// offscreen: the start up to "Fertig und Bereit.", the whole-list grid fill,
// a header-click sort, finding and refreshing the last row, the go-to
// search as the user waits for it; and a list grid alone, filled and sorted
// as a sorter and with its view. Beside each, interleaved, the same work
// done bare: bare sqlite3 on a copy of the same file and the list's texts in
// a plain Qt table model and view (bench/barelist.h).

#include "bare.h"
#include "barelist.h"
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

// The bare start: the statements the program's start runs, the list read
// into a plain table shown in a window.
void BareStart(const QString& path) {
  sqlite3* db = OpenBare(path);
  for (const char* sql : kUpgradeStatements) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  BareExec(db, "SELECT COUNT(*) FROM sqlite_stat1 WHERE idx IN ('INS1','INS2','INL1','INL2');");
  BareListWindow window;
  window.view.show();
  window.model.read(db);
  window.bringToMiddle(0);
  benchmark::DoNotOptimize(window.model.rowCount());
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

// The loaded main window for the row benchmarks; beside it a bare
// connection to a copy of the same file and the list read into a plain
// table shown in a window.
struct Loaded {
  explicit Loaded(int entries) : entries(entries) {
    UseCollection(entries);
    RunWindowlessStartup(QString());
    window.Form_Load();
    bare = OpenBare(BareCopy(entries));
    bareList.view.show();
    bareList.model.read(bare);
  }
  ~Loaded() {
    window.Form_QueryUnload();
    sqlite3_close(bare);
  }
  int entries;
  frm_velmora window;
  sqlite3* bare = nullptr;
  BareListWindow bareList;
};

// The whole list into the grid, from its SELECT (as the start reads it) to
// the filled grid; beside it the same rows read bare into the plain table.
void BM_FillGridFromRecordset(benchmark::State& state) {
  Loaded loaded(Entries(state));
  platform::FlexGrid* grid = loaded.window.fg_heftliste;
  RunInterleaved(
      state,
      [&](bool programTurn) {
        if (!programTurn) return;
        g_CurrentGrid = grid;
        grid->setRows(1);  // the start's grid is a fresh one
      },
      [&] {
        auto wholeList = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
        wholeList->moveLast();
        grid->setRows(wholeList->recordCount() + 1);
        BeginProgress(wholeList->recordCount());
        SetupListGrid();
        FillGridFromRecordset(*wholeList);
        EndProgress(250);
      },
      [&] {
        loaded.bareList.model.read(loaded.bare);
        loaded.bareList.bringToMiddle(0);
      });
}
BENCHMARK(BM_FillGridFromRecordset)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Header clicks alternating between "Titel" and "Nr" (each sorts its column
// descending first), and the entry that was current found again, as the
// click does; the bare table sorts the same way, stable, numbers by value
// and texts in German order, and finds the entry row by row.
void BM_HeaderClickSort(benchmark::State& state) {
  Loaded loaded(Entries(state));
  int programClicks = 0, bareClicks = 0;
  const int current = g_CurrentNr;
  RunInterleaved(
      state, [](bool) {},
      [&] {
        SortGridByColumn(++programClicks % 2 ? 2 : 0);
        FindRowByNr(std::max(g_CurrentNr, g_MinNr));
      },
      [&] {
        loaded.bareList.model.sortBy(++bareClicks % 2 ? 2 : 0, true);
        loaded.bareList.bringToMiddle(loaded.bareList.model.scanForNumber(current));
      });
}
BENCHMARK(BM_HeaderClickSort)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// The last entry found right after the load, made current and brought to
// the middle of the view; bare: by halves in the plain table, then the
// view's own selection and scrolling.
void BM_FindRowByNrLast(benchmark::State& state) {
  Loaded loaded(Entries(state));
  RunInterleaved(
      state, [](bool) {}, [&] { benchmark::DoNotOptimize(FindRowByNr(loaded.entries)); },
      [&] { loaded.bareList.bringToMiddle(loaded.bareList.model.rowOfNumber(loaded.entries)); });
}
BENCHMARK(BM_FindRowByNrLast)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The last row refreshed after its entry changed, as the edit path does it:
// its row found, then the row read and written anew; bare: found by halves,
// read with the same statement and written into the plain table.
void BM_RefreshGridRowLast(benchmark::State& state) {
  Loaded loaded(Entries(state));
  const QString query = QStringLiteral("SELECT * FROM HEFTLIST WHERE Nr=%1;").arg(loaded.entries);
  RunInterleaved(
      state, [](bool) {},
      [&] {
        FindRowByNr(loaded.entries);
        RefreshGridRow(query, false);
      },
      [&] {
        const int r = loaded.bareList.model.rowOfNumber(loaded.entries);
        loaded.bareList.model.refresh(loaded.bare, r);
        loaded.bareList.bringToMiddle(r);
      });
}
BENCHMARK(BM_RefreshGridRowLast)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The go-to search of the last entry right after the load, when the grid
// knows its rows in number order: by halves; bare: by halves in the plain
// table.
void BM_GotoSearchLast(benchmark::State& state) {
  Loaded loaded(Entries(state));
  RunInterleaved(
      state, [](bool) {}, [&] { benchmark::DoNotOptimize(frm_goto::SearchRows(loaded.entries)); },
      [&] { benchmark::DoNotOptimize(loaded.bareList.model.rowOfNumber(loaded.entries)); });
}
BENCHMARK(BM_GotoSearchLast)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same in a grid whose order is not known (two numbers changed and
// changed back: the rows stand as before), row by row with the progress
// bar; bare: the same row-by-row comparison of the number's text.
void BM_GotoScanLast(benchmark::State& state) {
  Loaded loaded(Entries(state));
  platform::FlexGrid* grid = loaded.window.fg_heftliste;
  for (int r : {1, 2}) {
    const QString nr = grid->textMatrix(r, 0);
    grid->setTextMatrix(r, 0, nr + QLatin1Char('x'));
    grid->setTextMatrix(r, 0, nr);
  }
  BeginProgress(grid->rows());
  RunInterleaved(
      state, [](bool) {}, [&] { benchmark::DoNotOptimize(frm_goto::SearchRows(loaded.entries)); },
      [&] { benchmark::DoNotOptimize(loaded.bareList.model.scanForNumber(loaded.entries)); });
  EndProgress(0);
}
BENCHMARK(BM_GotoScanLast)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// From "&Suchen" to the found row selected and the window taking commands,
// the progress bar's pause included (it no longer holds anything back);
// bare: the search by halves (the grid knows its order after the load) and
// the view's selection and scrolling.
void BM_GotoDialogFindsLast(benchmark::State& state) {
  Loaded loaded(Entries(state));
  frm_goto dialog(&loaded.window);
  dialog.Form_Load();
  // The box takes five digits: at 100,000 entries the last number it can name.
  const int nr = std::min(loaded.entries, 99999);
  RunInterleaved(
      state, [](bool) {},
      [&] {
        dialog.txt_nr->setText(QString::number(nr));
        dialog.OKButton_Click();
        if (g_CurrentGrid->row() != nr) state.SkipWithError("not found");
      },
      [&] { loaded.bareList.bringToMiddle(loaded.bareList.model.rowOfNumber(nr)); });
}
BENCHMARK(BM_GotoDialogFindsLast)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// A grid with the list's seven columns, a sorter or shown in a window;
// beside it the same texts in a plain table model, shown in a table view
// when the grid has a view.
struct GridRows {
  GridRows(int rows, bool withView) : n(rows), grid(withView ? &window : nullptr) {
    window.resize(900, 500);
    grid.setCols(7);
    grid.setGeometry(0, 0, 880, 480);
    if (withView) {
      window.show();
      bare.view.show();
    }
  }
  // The numbers come in a scrambled order, the titles repeat.
  QString text(int r, int c) const {
    static const char* const authors[] = {"Ernst Vlcek", "Ärne Zöller", "clark Darlton", "William Voltz",
                                          "Hans Kneifel"};
    const int nr = int((long long)r * 7919 % n) + 1;
    switch (c) {
      case 0: return QString::number(nr);
      case 1: return QString::fromUtf8(authors[r % 5]);
      case 2: return QStringLiteral("Titel %1 der Reihe").arg(nr % 977);
      case 3: return r % 3 ? QString::number(r % 4) : QString();
      case 4: return QStringLiteral("XXIII");
      case 5: return r % 2 ? QStringLiteral("ü") : QString();
      default: return QStringLiteral("Bemerkung");
    }
  }
  void fill() {
    grid.setRows(1);
    grid.setRows(n + 1);
    for (int r = 1; r <= n; ++r)
      for (int c = 0; c < 7; ++c) grid.setTextMatrix(r, c, text(r, c));
  }
  void fillBare() {
    std::vector<BareListModel::Row> rows(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r)
      for (int c = 0; c < 7; ++c) rows[size_t(r - 1)][size_t(c)] = text(r, c);
    bare.model.assign(std::move(rows));
  }
  void sortBy(int col, int mode) {
    grid.setRow(0);
    grid.setCol(col);
    grid.sort(mode);
  }
  int n;
  QWidget window;
  platform::FlexGrid grid;
  BareListWindow bare;
};

void GridArgs(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{10000, 100000}, {0, 1}})->ArgNames({"rows", "view"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_GridFill(benchmark::State& state) {
  GridRows rows(int(state.range(0)), state.range(1) != 0);
  RunInterleaved(
      state, [](bool) {}, [&] { rows.fill(); }, [&] { rows.fillBare(); });
}
BENCHMARK(BM_GridFill)->Apply(GridArgs);

// Each sort starts from the order the one before it leaves: filled, then by title.
void BM_GridSortByTitle(benchmark::State& state) {
  GridRows rows(int(state.range(0)), state.range(1) != 0);
  RunInterleaved(
      state,
      [&](bool programTurn) {
        if (programTurn)
          rows.fill();
        else
          rows.fillBare();
      },
      [&] { rows.sortBy(2, platform::FlexGrid::kSortGenericAscending); }, [&] { rows.bare.model.sortBy(2, false); });
}
BENCHMARK(BM_GridSortByTitle)->Apply(GridArgs);

void BM_GridSortByNumber(benchmark::State& state) {
  GridRows rows(int(state.range(0)), state.range(1) != 0);
  rows.fill();
  rows.fillBare();
  RunInterleaved(
      state,
      [&](bool programTurn) {
        if (programTurn)
          rows.sortBy(2, platform::FlexGrid::kSortGenericAscending);
        else
          rows.bare.model.sortBy(2, false);
      },
      [&] { rows.sortBy(0, platform::FlexGrid::kSortNumericAscending); }, [&] { rows.bare.model.sortBy(0, false); });
}
BENCHMARK(BM_GridSortByNumber)->Apply(GridArgs);

// What the view does with the events a sort leaves: its repaint.
void BM_GridEventsAfterSort(benchmark::State& state) {
  GridRows rows(int(state.range(0)), true);
  rows.fill();
  rows.fillBare();
  bool byTitle = false, bareByTitle = false;
  RunInterleaved(
      state,
      [&](bool programTurn) {
        QApplication::processEvents();  // nothing of the other side's turn left
        if (programTurn) {
          byTitle = !byTitle;
          if (byTitle)
            rows.sortBy(2, platform::FlexGrid::kSortGenericAscending);
          else
            rows.sortBy(0, platform::FlexGrid::kSortNumericAscending);
        } else {
          bareByTitle = !bareByTitle;
          rows.bare.model.sortBy(bareByTitle ? 2 : 0, false);
        }
      },
      [] { QApplication::processEvents(); }, [] { QApplication::processEvents(); });
}
BENCHMARK(BM_GridEventsAfterSort)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgNames({"rows"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
