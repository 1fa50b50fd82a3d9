// The export of generated collections of 10,000 and 100,000 entries,
// offscreen, with details, from the click to the result: each format on its
// own (the exchange pair; the text list with its details text; the HTML
// list with a detail page per entry) and all three at once. Beside each,
// interleaved with the program's runs, the same work without the program:
// the same rows read with bare sqlite3 (the statements the export runs,
// prepared once and bound per entry, on a fresh copy of the same file) and
// the same bytes written into as many files, by the same file work.
//
// Two cases:
// - New: into a folder that holds none of the export's files. Program and
//   bare write each list file through a temporary file beside it that is
//   synced and renamed, and every detail page new into a folder of its own
//   (the program's takes its name once at the end). "plain_ms" is the bare
//   without the syncs and renames: the bare read plus plain writes of the
//   same bytes into as many new files, "x_plain" the program beside it.
// - Again: over the files of the export before. Both replace every file
//   through a temporary file beside it that is renamed over the old one,
//   the list files synced first; the program keeps the detail folder and
//   its other pages.
//
// The export ends with a pause of 250 ms in which the full progress bar
// stays; a timer hides it while the program takes input again, so the
// user's wait ("wait_ms") is the run itself.

#include "bare.h"
#include "benchmain.h"
#include "core/entryrecord.h"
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

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace {

QString s_home;
QString s_collection;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(kShippedCollection, home, 1000);
}

// The generated collection of a size, made once; the data folder's
// collection and the bare runs' files start as copies of it.
QString Pristine(int entries) { return PristineCollection(kShippedCollection, s_home, entries); }

struct Formats {
  bool csv, text, html;
};

// One export as the window runs it; returns its wait in ms.
double Export(frm_velmora& window, const Formats& f, const QString& folder, int entries) {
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
  // The generator's numbers end at 99,999.
  const int rows = std::min(entries, kMaxEntryNumber);
  if (!w.txt_result->text().startsWith(QStringLiteral("Es wurden %1/%1 Einträge exportiert.").arg(rows)))
    std::fprintf(stderr, "the export failed:\n%s\n", qPrintable(w.txt_result->text()));
  return ms;
}

using Files = std::vector<std::pair<std::string, QByteArray>>;

// The files an export wrote below folder, with their bytes; the folders
// first, so that a bare run can make them before it writes into them.
Files FilesBelow(const QString& folder) {
  Files files;
  QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (it.fileInfo().isDir()) {
      files.emplace(files.begin(), QDir(folder).relativeFilePath(path).toStdString(), QByteArray());
      continue;
    }
    file.open(QIODevice::ReadOnly);
    files.emplace_back(QDir(folder).relativeFilePath(path).toStdString(), file.readAll());
  }
  return files;
}

// The rows the export reads: the list (the program has it in its grid),
// then each entry's details by the four statements of the export.
size_t BareRead(sqlite3* db) {
  const char* const perEntry[] = {"SELECT * FROM Details WHERE Nr=?;", "SELECT * FROM Gestaltung WHERE Nr=?;",
                                  "SELECT ENum, StatusWert FROM Status WHERE Nr=? ORDER BY ENum;",
                                  "SELECT * FROM Links WHERE Nr=? ORDER BY ENum;"};
  std::vector<sqlite3_stmt*> statements;
  for (const char* sql : perEntry) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    statements.push_back(st);
  }
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM HEFTLIST ORDER BY Nr;", -1, &list, nullptr);
  size_t bytes = 0;
  while (sqlite3_step(list) == SQLITE_ROW) {
    bytes += BareRowCells(list);
    const sqlite3_int64 nr = sqlite3_column_int64(list, 0);
    for (sqlite3_stmt* st : statements) bytes += BareBoundCells(st, nr);
  }
  sqlite3_finalize(list);
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  return bytes;
}

bool WriteWhole(const std::string& path, const QByteArray& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
  return std::fclose(f) == 0 && ok;
}

// A file whose temporary file beside it got its bytes: synced (a list file,
// as the program syncs it) and renamed over the file's name.
struct Written {
  std::string temporary, path;
  bool sync;
};

// Writes the files, each through a temporary file beside it (replacing) or
// new in place (a page new in a folder of the export's own), the folders
// made first; then syncs and renames those written through a temporary
// file. The milliseconds of that last part come back: the bare's file work
// beyond plain writes.
double BareWrite(const std::string& folder, const Files& files, bool replacePages) {
  std::vector<Written> pending;
  for (const auto& [name, bytes] : files) {
    const std::string path = folder + "/" + name;
    if (bytes.isNull()) {
      QDir().mkdir(QString::fromStdString(path));
      continue;
    }
    const bool listFile = name.find('/') == std::string::npos;
    if (!listFile && !replacePages) {
      WriteWhole(path, bytes);
      continue;
    }
    const std::string temporary = path + ".bare.tmp";
    if (WriteWhole(temporary, bytes)) pending.push_back({temporary, path, listFile});
  }
  QElapsedTimer clock;
  clock.start();
  for (const Written& w : pending) {
    if (w.sync) {
      const int fd = ::open(w.temporary.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
      }
    }
    std::rename(w.temporary.c_str(), w.path.c_str());
  }
  return clock.nsecsElapsed() / 1e6;
}

enum class Case { New, Again };

void RunFormat(benchmark::State& state, const Formats& f, Case c) {
  const int entries = int(state.range(0));
  FreshCopy(Pristine(entries), s_collection);
  LoadedMainWindow loaded;
  const QString out = s_home + QStringLiteral("/out");
  const QString bareOut = s_home + QStringLiteral("/bare-out");
  const std::string bareFolder = bareOut.toStdString();
  const QString bareCopy = s_home + QStringLiteral("/bare.mdb");
  auto emptyFolder = [](const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
  };
  // One run before the clock: its bytes are what the bare runs write, and
  // its files (and the bare ones) are there for an export again.
  emptyFolder(out);
  emptyFolder(bareOut);
  Export(loaded.window, f, out, entries);
  const Files files = FilesBelow(out);
  BareWrite(bareFolder, files, false);

  sqlite3* bare = nullptr;
  double programMs = 0;
  double beyondPlainMs = 0;  // of the bare runs
  int runs = 0;
  RunInterleaved(
      state,
      [&](bool programTurn) {
        if (programTurn) {
          if (c == Case::New) emptyFolder(out);
          return;
        }
        if (c == Case::New) emptyFolder(bareOut);
        if (bare) sqlite3_close(bare);
        bare = OpenBareWithPlannerFigures(Pristine(entries), bareCopy);
      },
      [&] {
        programMs += Export(loaded.window, f, out, entries);
        ++runs;
      },
      [&] {
        benchmark::DoNotOptimize(BareRead(bare));
        beyondPlainMs += BareWrite(bareFolder, files, c == Case::Again);
      });
  if (bare) sqlite3_close(bare);

  qint64 bytes = 0;
  for (const auto& file : files) bytes += file.second.size();
  state.counters["files"] = double(files.size());
  state.counters["MB"] = bytes / 1048576.0;
  state.counters["wait_ms"] = runs ? programMs / runs : 0;
  if (c == Case::New && runs > 0) {
    // The bare ran as many times as the program.
    const double plainMs = state.counters["bare_ms"] - beyondPlainMs / runs;
    state.counters["plain_ms"] = plainMs;
    state.counters["x_plain"] = plainMs > 0 ? programMs / runs / plainMs : 0;
  }
  state.SetLabel(c == Case::New ? "both: list files via temporary+sync+rename, pages new into a folder of their own"
                                : "both: each file via temporary+rename over the old one, list files synced");
}

// The formats and cases, each at both sizes. A run at 10,000 entries takes
// a fraction of a second, so many of them even out a shared machine's
// drift; at 100,000 a few.
struct ExportBenchmark {
  const char* name;
  Formats formats;
  Case c;
};
const ExportBenchmark kExportBenchmarks[] = {
    {"BM_ExportCsvWithDetails", {true, false, false}, Case::New},
    {"BM_ExportTextWithDetails", {false, true, false}, Case::New},
    {"BM_ExportHtmlWithDetails", {false, false, true}, Case::New},
    {"BM_ExportAllWithDetails", {true, true, true}, Case::New},
    {"BM_ExportHtmlWithDetailsAgain", {false, false, true}, Case::Again},
    {"BM_ExportAllWithDetailsAgain", {true, true, true}, Case::Again},
};

const bool kRegistered = [] {
  for (const ExportBenchmark& e : kExportBenchmarks)
    for (const auto& [entries, iterations] : {std::pair{10000, 15}, std::pair{100000, 3}})
      benchmark::RegisterBenchmark(e.name, [e](benchmark::State& state) { RunFormat(state, e.formats, e.c); })
          ->Arg(entries)
          ->ArgNames({"entries"})
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(iterations);
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }

