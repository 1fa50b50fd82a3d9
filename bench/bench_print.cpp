// Printing a generated 10,000-entry collection, offscreen: the pages of the
// whole list and the 100 number-matrix pages built by the print dialog's
// job (time, the wait the user sees with the job's closing pause, and the
// peak memory while it builds), each document written to PDF, and the
// job's statements with bare sqlite3.

#include "bare.h"
#include "benchmain.h"
#include "core/globals.h"
#include "core/startup.h"
#include "gencollection_lib.h"
#include "list/frm_velmora.h"
#include "platform/printpreview.h"
#include "platform/textbox.h"
#include "printing/frm_print.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

constexpr int kEntries = 10000;
constexpr int kMatrixPages = 100;
// The job ends with a pause of this length before "Fertig und Bereit.".
constexpr double kEndPauseMs = 200;

QString s_home;
QString s_collection;
QString s_pristine;
QString s_bareCopy;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb"), home,
                                    kEntries);
  s_pristine = home + QStringLiteral("/pristine.mdb");
  QFile::copy(s_collection, s_pristine);
  s_bareCopy = home + QStringLiteral("/bare.mdb");
}

long ProcStatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return 0;
}

// The peak resident memory from here on (Linux resets it on "5").
void ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// The main window on the collection and the print dialog opened from it.
struct Loaded {
  Loaded() {
    RunWindowlessStartup(QString());
    window.Form_Load();
    window.mnu_print_Click();
    dialog = frm_print::instance();
  }
  ~Loaded() { window.Form_QueryUnload(); }
  frm_velmora window;
  frm_print* dialog = nullptr;
};

void ChooseWholeList(frm_print* d) {
  d->cmb_liste->setCurrentIndex(frm_print::kList);
  d->txt_from->setText(QStringLiteral("1"));
  d->txt_to->setText(QString::number(kEntries));
}

void ChooseAllMatrixPages(frm_print* d) {
  d->cmb_liste->setCurrentIndex(frm_print::kMatrix);
  d->cmb_from->setCurrentIndex(0);
  d->cmb_to->setCurrentIndex(kMatrixPages - 1);
}

// One job as the buttons run it, up to the preview.
void RunJob(benchmark::State& state, void (*choose)(frm_print*)) {
  FreshCopy(s_pristine, s_collection);
  Loaded loaded;
  frm_print* d = loaded.dialog;
  choose(d);
  for (auto _ : state) {
    const long before = ProcStatusKb("VmRSS");
    ResetPeakMemory();
    QElapsedTimer clock;
    clock.start();
    d->RunPrintJob(QStringLiteral("vorschau"));
    const double waitMs = clock.nsecsElapsed() / 1e6;
    state.SetIterationTime((waitMs - kEndPauseMs) / 1000);
    state.counters["pages"] = d->ppDoc->PageCount();
    state.counters["user_wait_ms"] = waitMs;
    state.counters["peak_MB"] = ProcStatusKb("VmHWM") / 1024.0;
    state.counters["peak_growth_MB"] = (ProcStatusKb("VmHWM") - before) / 1024.0;
  }
}

void BM_ListPagesWholeList(benchmark::State& state) { RunJob(state, ChooseWholeList); }
BENCHMARK(BM_ListPagesWholeList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MatrixPagesAll(benchmark::State& state) { RunJob(state, ChooseAllMatrixPages); }
BENCHMARK(BM_MatrixPagesAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The built document written to a PDF file, as "&Drucken" writes it.
void WritePdf(benchmark::State& state, void (*choose)(frm_print*)) {
  FreshCopy(s_pristine, s_collection);
  Loaded loaded;
  frm_print* d = loaded.dialog;
  choose(d);
  d->RunPrintJob(QStringLiteral("erdaten"));
  const QString pdf = s_home + QStringLiteral("/bench.pdf");
  for (auto _ : state) {
    if (!d->ppDoc->WritePdf(pdf)) state.SkipWithError("PDF not written");
  }
  state.counters["pages"] = d->ppDoc->PageCount();
  state.counters["file_MB"] = QFile(pdf).size() / 1048576.0;
}

void BM_ListPagesToPdf(benchmark::State& state) { WritePdf(state, ChooseWholeList); }
BENCHMARK(BM_ListPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MatrixPagesToPdf(benchmark::State& state) { WritePdf(state, ChooseAllMatrixPages); }
BENCHMARK(BM_MatrixPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The job's statements with plain sqlite3, in the job's order.
sqlite3* OpenBareCopy() {
  FreshCopy(s_pristine, s_bareCopy);
  sqlite3* db = OpenBare(s_bareCopy);
  AddBarePlannerFigures(db);
  return db;
}

void BM_Bare_ListPagesStatements(benchmark::State& state) {
  sqlite3* db = OpenBareCopy();
  const std::string range = "Nr>=1 AND Nr<=" + std::to_string(kEntries);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM HEFTLIST WHERE " + range + ";").c_str(), -1, &st, nullptr);
    sqlite3_step(st);
    benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, ("SELECT * FROM HEFTLIST WHERE " + range + " ORDER BY Nr;").c_str(), -1, &st, nullptr);
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0; i < 7; ++i) bytes += BareText(st, i).size();
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_Bare_ListPagesStatements)->Unit(benchmark::kMillisecond);

void BM_Bare_MatrixPagesStatements(benchmark::State& state) {
  sqlite3* db = OpenBareCopy();
  for (auto _ : state) {
    int conditions = 0;
    for (int page = 0; page < kMatrixPages; ++page) {
      const int from = page * 100;
      sqlite3_stmt* st = nullptr;
      const std::string sql = "SELECT Nr, Auflage FROM HEFTLIST WHERE Nr>=" + std::to_string(from == 0 ? 1 : from) +
                              " AND Nr<=" + std::to_string(from + 99) + " ORDER BY Nr;";
      sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
      std::vector<int> owned;
      while (sqlite3_step(st) == SQLITE_ROW)
        if (sqlite3_column_int(st, 1) > 0) owned.push_back(sqlite3_column_int(st, 0));
      sqlite3_finalize(st);
      // The condition of each owned number, as the condition option asks.
      for (int nr : owned) {
        sqlite3_prepare_v2(db, ("SELECT StatusWert FROM Status WHERE ENum=3 AND Nr=" + std::to_string(nr) + ";").c_str(),
                           -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) conditions += int(BareText(st, 0).size());
        sqlite3_finalize(st);
      }
    }
    benchmark::DoNotOptimize(conditions);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_Bare_MatrixPagesStatements)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
