// The export of a generated 10,000-entry collection, offscreen, with
// details: each format on its own (the exchange pair; the text list with
// its details text; the HTML list with its 10,000 detail pages) and all
// three at once. Beside each, the same work without the program: the same
// rows read with bare sqlite3 (the statements the export runs, in its
// order, on a fresh copy of the same file) and the same bytes written with
// plain file writes, interleaved with the program's runs.
//
// The export ends with a pause of 250 ms in which the full progress bar
// stays; a timer hides it while the program takes input again, so the
// user's wait ("wait_ms") is the run itself.

#include "bare.h"
#include "benchmain.h"
#include "core/globals.h"
#include "exchange/frm_export.h"
#include "gencollection_lib.h"
#include "platform/filedialog.h"
#include "platform/textbox.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 10000;

QString s_home;
QString s_pristine;
QString s_bareCopy;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  const QString collection = GenerateDataFolder(kShippedCollection, home, kEntries);
  s_pristine = home + QStringLiteral("/pristine.mdb");
  QFile::copy(collection, s_pristine);
  s_bareCopy = home + QStringLiteral("/bare.mdb");
}

struct Formats {
  bool csv, text, html;
};

// One export as the window runs it; returns its wait in ms.
double Export(frm_velmora& window, const Formats& f, const QString& folder) {
  platform::FileDialogTestHook files;
  frm_export w(&window);
  w.Form_Load();
  w.chk_csv->setChecked(f.csv);
  w.chk_text->setChecked(f.text);
  w.chk_html->setChecked(f.html);
  w.chk_details->setChecked(true);
  files.queue(folder + (f.csv ? QStringLiteral("/Liste.dat") : f.text ? QStringLiteral("/Liste.txt")
                                                                       : QStringLiteral("/Liste.html")));
  QElapsedTimer clock;
  clock.start();
  w.btn_choose_Click();
  const double ms = clock.nsecsElapsed() / 1e6;
  if (!w.txt_result->text().startsWith(QStringLiteral("Es wurden %1/%1 Einträge exportiert.").arg(kEntries)))
    std::fprintf(stderr, "the export failed:\n%s\n", qPrintable(w.txt_result->text()));
  return ms;
}

// The files an export wrote below folder, with their bytes.
std::vector<std::pair<std::string, QByteArray>> FilesBelow(const QString& folder) {
  std::vector<std::pair<std::string, QByteArray>> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    files.emplace_back(QDir(folder).relativeFilePath(path).toStdString(), file.readAll());
  }
  return files;
}

// The rows the export reads: the list as the grid shows it, then the four
// statements of each entry's details.
size_t BareRead(sqlite3* db) {
  size_t bytes = BareSnapshotCells(db, "SELECT * FROM HEFTLIST ORDER BY Nr;");
  for (int nr = 1; nr <= kEntries; ++nr) {
    const std::string n = std::to_string(nr);
    bytes += BareSnapshotCells(db, ("SELECT * FROM Details WHERE Nr=" + n + ";").c_str());
    bytes += BareSnapshotCells(db, ("SELECT * FROM Gestaltung WHERE Nr=" + n + ";").c_str());
    bytes += BareSnapshotCells(db, ("SELECT ENum, StatusWert FROM Status WHERE Nr=" + n + " ORDER BY ENum;").c_str());
    bytes += BareSnapshotCells(db, ("SELECT * FROM Links WHERE Nr=" + n + " ORDER BY ENum;").c_str());
  }
  return bytes;
}

void BareWrite(const std::string& folder, const std::vector<std::pair<std::string, QByteArray>>& files) {
  for (const auto& [name, bytes] : files) {
    std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!f) continue;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fclose(f);
  }
}

void RunFormat(benchmark::State& state, const Formats& f) {
  LoadedMainWindow loaded;
  const QString out = s_home + QStringLiteral("/out");
  QDir(out).removeRecursively();
  QDir().mkpath(out);
  // One run before the clock: the files exist from then on, as in a
  // re-export, and their bytes are what the plain writes write.
  Export(loaded.window, f, out);
  const auto files = FilesBelow(out);
  const std::string bareOut = (s_home + QStringLiteral("/bare-out")).toStdString();
  QDir(QString::fromStdString(bareOut)).removeRecursively();
  QDir().mkpath(QString::fromStdString(bareOut) + QStringLiteral("/Liste_Details"));
  BareWrite(bareOut, files);

  double programMs = 0, readMs = 0, writeMs = 0;
  qint64 bytes = 0;
  for (const auto& file : files) bytes += file.second.size();
  int n = 0;
  for (auto _ : state) {
    double ms = 0, read = 0, write = 0;
    for (int k = 0; k < 2; ++k) {
      if ((k == 0) == (n % 2 == 0)) {
        ms = Export(loaded.window, f, out);
        continue;
      }
      sqlite3* db = OpenBareWithPlannerFigures(s_pristine, s_bareCopy);
      QElapsedTimer clock;
      clock.start();
      benchmark::DoNotOptimize(BareRead(db));
      read = clock.nsecsElapsed() / 1e6;
      sqlite3_close(db);
      clock.restart();
      BareWrite(bareOut, files);
      write = clock.nsecsElapsed() / 1e6;
    }
    state.SetIterationTime(ms / 1000);
    programMs += ms;
    readMs += read;
    writeMs += write;
    ++n;
  }
  state.counters["files"] = double(files.size());
  state.counters["MB"] = bytes / 1048576.0;
  state.counters["wait_ms"] = programMs / n;
  state.counters["bare_read_ms"] = readMs / n;
  state.counters["bare_write_ms"] = writeMs / n;
  state.counters["x_bare"] = programMs / (readMs + writeMs);
}

void BM_ExportCsvWithDetails(benchmark::State& state) { RunFormat(state, {true, false, false}); }
BENCHMARK(BM_ExportCsvWithDetails)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportTextWithDetails(benchmark::State& state) { RunFormat(state, {false, true, false}); }
BENCHMARK(BM_ExportTextWithDetails)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportHtmlWithDetails(benchmark::State& state) { RunFormat(state, {false, false, true}); }
BENCHMARK(BM_ExportHtmlWithDetails)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportAllWithDetails(benchmark::State& state) { RunFormat(state, {true, true, true}); }
BENCHMARK(BM_ExportAllWithDetails)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
