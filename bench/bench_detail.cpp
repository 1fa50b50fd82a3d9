// The detail window on generated collections of 10,000 and 100,000
// entries, artwork rows for every entry, offscreen: the first opening of a
// run (its four tables and the lists of known values read once), every
// opening after it, the floating name list, a status property's known
// values, and a save; beside them bare sqlite3 running the same statements
// on a copy of the same file, interleaved.

#include "bare.h"
#include "benchmain.h"
#include "core/globals.h"
#include "core/knownvalues.h"
#include "core/startup.h"
#include "details/frm_detail.h"
#include "gencollection_lib.h"
#include "list/frm_velmora.h"
#include "listgrids/gridrows.h"
#include "platform/listview.h"
#include "platform/msgbox.h"

#include <benchmark/benchmark.h>

#include <QComboBox>

#include <cstdio>
#include <map>
#include <string>

namespace {

QString s_home;
QString s_collection;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(kShippedCollection, home, 1000);
}

QString Pristine(int entries) { return PristineCollection(kShippedCollection, s_home, entries); }

struct Loaded {
  explicit Loaded(int entries) : entries(entries) {
    FreshCopy(Pristine(entries), s_collection);
    RunWindowlessStartup(QString());
    window.Form_Load();
    FindRowByNr(entries);
    g_DetailEditable = true;
    const QString copy = s_home + QStringLiteral("/bare.mdb");
    FreshCopy(Pristine(entries), copy);
    bare = OpenBare(copy);
  }
  ~Loaded() {
    g_DetailEditable = false;
    window.Form_QueryUnload();
    sqlite3_close(bare);
  }
  // What every opening reads of its entry.
  void bareEntryReads() const {
    const std::string nr = std::to_string(entries);
    for (const std::string& sql : {"SELECT * FROM Details WHERE Nr=" + nr + ";",
                                   "SELECT * FROM Gestaltung WHERE Nr=" + nr + ";",
                                   "SELECT * FROM Status WHERE Nr=" + nr + " ORDER BY ENum;",
                                   "SELECT * FROM Links WHERE Nr=" + nr + " ORDER BY ENum;"})
      benchmark::DoNotOptimize(BareSnapshotCells(bare, sql.c_str()));
  }
  int entries;
  frm_velmora window;
  sqlite3* bare = nullptr;
};

int Entries(const benchmark::State& state) { return int(state.range(0)); }

void OpenOnce(frm_velmora* owner) {
  frm_detail detail(owner);
  detail.Form_Load();
  benchmark::DoNotOptimize(detail.liv_status->count());
}

// The first opening of a run reads the artist lists once.
void BM_FirstDetailOpen(benchmark::State& state) {
  Loaded loaded(Entries(state));
  RunInterleaved(
      state, [](bool programTurn) { if (programTurn) DropKnownValues(); }, [&] { OpenOnce(&loaded.window); },
      [&] {
        loaded.bareEntryReads();
        for (const char* sql : {"SELECT DISTINCT TiBiZeichner FROM Gestaltung ORDER BY TiBiZeichner;",
                                "SELECT DISTINCT IlluZeichner FROM Gestaltung ORDER BY IlluZeichner;",
                                "SELECT DISTINCT RiZeZeichner FROM Gestaltung ORDER BY RiZeZeichner;"})
          benchmark::DoNotOptimize(BareSnapshotCells(loaded.bare, sql));
      });
}
BENCHMARK(BM_FirstDetailOpen)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every opening after the first: the entry's rows alone.
void BM_OpenDetailWindow(benchmark::State& state) {
  Loaded loaded(Entries(state));
  OpenOnce(&loaded.window);
  RunInterleaved(
      state, [](bool) {}, [&] { OpenOnce(&loaded.window); }, [&] { loaded.bareEntryReads(); });
}
BENCHMARK(BM_OpenDetailWindow)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PersonNameList(benchmark::State& state) {
  Loaded loaded(Entries(state));
  frm_detail detail(&loaded.window);
  detail.Form_Load();
  detail.liv_personen->selectRow(0);
  for (auto _ : state) {
    detail.ShowPersonCombo();
    benchmark::DoNotOptimize(detail.cmb_floatP->count());
  }
}
BENCHMARK(BM_PersonNameList)->Apply(CollectionSizes)->Unit(benchmark::kMillisecond);

void BM_StatusKnownValues(benchmark::State& state) {
  Loaded loaded(Entries(state));
  frm_detail detail(&loaded.window);
  detail.Form_Load();
  for (auto _ : state) {
    detail.FillStatusValueCombo(7);
    benchmark::DoNotOptimize(detail.cmb_float->count());
  }
}
BENCHMARK(BM_StatusKnownValues)->Apply(CollectionSizes)->Unit(benchmark::kMillisecond);

void BM_SaveDetails(benchmark::State& state) {
  Loaded loaded(Entries(state));
  frm_detail detail(&loaded.window);
  detail.Form_Load();
  for (auto _ : state) {
    MarkDetailChanged();
    detail.btn_ok_Click();
    benchmark::DoNotOptimize(g_DetailChanged);
  }
}
BENCHMARK(BM_SaveDetails)->Apply(CollectionSizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
