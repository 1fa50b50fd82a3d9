// The detail window on a generated 10,000-entry collection, offscreen:
// opening it on the last entry (its four tables and the artist lists), the
// floating name list of every character of the collection, the known values
// of a status property, and a save.

#include "benchmain.h"
#include "core/globals.h"
#include "core/startup.h"
#include "details/frm_detail.h"
#include "gencollection_lib.h"
#include "list/frm_velmora.h"
#include "listgrids/gridrows.h"
#include "platform/listview.h"
#include "platform/msgbox.h"

#include <benchmark/benchmark.h>

#include <QComboBox>

namespace {

constexpr int kEntries = 10000;

void PrepareDataFolder(const QString& home) {
  GenerateDataFolder(QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb"), home, kEntries);
}

struct Loaded {
  Loaded() {
    RunWindowlessStartup(QString());
    window.Form_Load();
    FindRowByNr(kEntries);
    g_DetailEditable = true;
  }
  ~Loaded() {
    g_DetailEditable = false;
    window.Form_QueryUnload();
  }
  frm_velmora window;
};

void BM_OpenDetailWindow(benchmark::State& state) {
  Loaded loaded;
  for (auto _ : state) {
    frm_detail detail(&loaded.window);
    detail.Form_Load();
    benchmark::DoNotOptimize(detail.liv_status->count());
  }
}
BENCHMARK(BM_OpenDetailWindow)->Unit(benchmark::kMillisecond);

void BM_PersonNameList(benchmark::State& state) {
  Loaded loaded;
  frm_detail detail(&loaded.window);
  detail.Form_Load();
  detail.liv_personen->selectRow(0);
  for (auto _ : state) {
    detail.ShowPersonCombo();
    benchmark::DoNotOptimize(detail.cmb_floatP->count());
  }
}
BENCHMARK(BM_PersonNameList)->Unit(benchmark::kMillisecond);

void BM_StatusKnownValues(benchmark::State& state) {
  Loaded loaded;
  frm_detail detail(&loaded.window);
  detail.Form_Load();
  for (auto _ : state) {
    detail.FillStatusValueCombo(7);
    benchmark::DoNotOptimize(detail.cmb_float->count());
  }
}
BENCHMARK(BM_StatusKnownValues)->Unit(benchmark::kMillisecond);

void BM_SaveDetails(benchmark::State& state) {
  Loaded loaded;
  frm_detail detail(&loaded.window);
  detail.Form_Load();
  for (auto _ : state) {
    MarkDetailChanged();
    detail.btn_ok_Click();
    benchmark::DoNotOptimize(g_DetailChanged);
  }
}
BENCHMARK(BM_SaveDetails)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
