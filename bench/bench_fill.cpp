// The fill dialog's run over a filter result that holds the whole list of a
// generated collection (10,000 and 100,000 entries), offscreen: a status
// property and a list column. Beside each, interleaved, the same units of
// work with plain sqlite3 on a fresh copy of the same file: each entry's
// change and then its stamp, the statements prepared once and bound per
// entry. The bare writes no grid cells; the program's run does.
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

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

QString s_home;
QString s_collection;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(kShippedCollection, home, 1000);
}

// The generated collection of a size, made once; the program's collection
// and the bare runs' file start as copies of it.
QString Pristine(int entries) { return PristineCollection(kShippedCollection, s_home, entries); }

// The loaded main window with the whole list in the filter grid, and the
// dialog.
struct Loaded {
  Loaded() {
    RunWindowlessStartup(QString());
    window.Form_Load();
    platform::FlexGrid* list = window.fg_heftliste;
    platform::FlexGrid* filter = window.fg_filter;
    g_SavedSortColumn = g_SortColumn;
    g_SavedSortDirection = g_SortDirection;
    g_MainListChanged = false;
    g_CurrentGrid = filter;
    filter->setRows(list->rows());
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

// The bare units of one entry: its change, by the statements prepared from
// changeSql, then its stamp in a transaction of its own.
struct BareFill {
  BareFill(const QString& pristine, std::initializer_list<const char*> changeSql)
      : db(OpenBareWithPlannerFigures(pristine, s_home + QStringLiteral("/bare.mdb"))),
        begin(db, "BEGIN"),
        commit(db, "COMMIT"),
        dropStamp(db, "DELETE FROM Status WHERE Nr=? AND ENum=1;"),
        addStamp(db, "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (?, 1, ?);") {
    for (const char* sql : changeSql) change.push_back(std::make_unique<BarePrepared>(db, sql));
  }
  ~BareFill() {
    change.clear();
    sqlite3_close(db);
  }
  void stamp(long long nr, const std::string& when) {
    begin.run();
    dropStamp.bind(1, nr).run();
    addStamp.bind(1, nr).bind(2, when).run();
    commit.run();
  }
  sqlite3* db;
  BarePrepared begin, commit, dropStamp, addStamp;
  std::vector<std::unique_ptr<BarePrepared>> change;
};

// One fill of item with value, program and bare interleaved, each on a
// fresh copy. The program's figure is its run from the click to the click's
// return; wait_ms adds the events pending then, up to the dialog taking
// commands again (the full bar's pause is a timer and does not block).
template <typename BareRow>
void RunFill(benchmark::State& state, int item, const QString& value, std::initializer_list<const char*> bareSql,
             BareRow bareRow) {
  const int entries = int(state.range(0));
  const QString pristine = Pristine(entries);
  int rows = 0, runs = 0;
  double programMs = 0, waitMs = 0;
  RunInterleavedSelfTimed(
      state,
      [&] {
        FreshCopy(pristine, s_collection);
        Loaded loaded;
        frm_insertfill& d = loaded.dialog;
        rows = loaded.window.fg_filter->rows() - 1;
        d.cmb_choose->setCurrentIndex(item);
        d.txt_1->setText(value);
        d.cmb_univf->setEditText(value);
        QElapsedTimer clock;
        clock.start();
        d.btn_ok_Click();
        const double ms = clock.nsecsElapsed() / 1e6;
        QApplication::processEvents();
        waitMs += clock.nsecsElapsed() / 1e6;
        programMs += ms;
        ++runs;
        return ms;
      },
      [&] {
        BareFill bare(pristine, bareSql);
        const std::string v = value.toStdString();
        const std::string when = LastChangeStamp().toStdString();
        QElapsedTimer clock;
        clock.start();
        // The filter grid's rows from the last up, as the run takes them.
        for (int nr = std::min(entries, 99999); nr >= 1; --nr) {
          bareRow(bare, nr, v);
          bare.stamp(nr, when);
        }
        return clock.nsecsElapsed() / 1e6;
      });
  if (runs == 0 || rows == 0) return;
  state.counters["us_per_entry"] = programMs / runs * 1000 / rows;
  state.counters["wait_ms"] = waitMs / runs;
}

// A 100,000-entry fill takes many seconds: one run there.
void FillArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"entries"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

// A status property: old value out, new one in, as one unit.
void BM_FillStatusZustand(benchmark::State& state) {
  RunFill(state, frm_insertfill::kZustand, QStringLiteral("gut erhalten"),
          {"DELETE FROM Status WHERE ENum =3 AND Nr=?;", "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (?, 3, ?);"},
          [](BareFill& bare, long long nr, const std::string& v) {
            bare.begin.run();
            bare.change[0]->bind(1, nr).run();
            bare.change[1]->bind(1, nr).bind(2, v).run();
            bare.commit.run();
          });
}
BENCHMARK(BM_FillStatusZustand)->Apply(FillArgs)->Arg(10000)->Iterations(2);
BENCHMARK(BM_FillStatusZustand)->Apply(FillArgs)->Arg(100000)->Iterations(1);

// A list column: the UPDATE on its own.
void BM_FillListBemerkung(benchmark::State& state) {
  RunFill(state, frm_insertfill::kBemerkung, QStringLiteral("Bemerkung neu"),
          {"UPDATE HEFTLIST SET Bemerkung=? WHERE Nr=?;"},
          [](BareFill& bare, long long nr, const std::string& v) { bare.change[0]->bind(1, v).bind(2, nr).run(); });
}
BENCHMARK(BM_FillListBemerkung)->Apply(FillArgs)->Arg(10000)->Iterations(2);
BENCHMARK(BM_FillListBemerkung)->Apply(FillArgs)->Arg(100000)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
