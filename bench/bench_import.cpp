// The file import of an exchange pair, a list file and its details file,
// written from a generated collection (details, 19 status values and 2
// links per entry, as the generator makes them) at 10,000 entries and at
// 99,999, the most the entry numbers take: in mode 0 into an empty
// collection and in mode 1 over the collection the files came from,
// offscreen through the import window; and the import job by itself.
//
// Beside each program run, interleaved, on a fresh copy of the same file:
// the same rows stored with bare sqlite3, every statement prepared once and
// bound per row, one transaction per file. The bare takes its rows from
// memory; the program's reading of the files, its savepoint per record and
// (through the window) its list grid kept in step are inside its figure.
//
// The figure is the user's wait from the click to the reports shown
// ("wait_ms" too): the full progress bar's pause at the end is a timer that
// blocks nothing, the filling of the report boxes after the click does.

#include "bare.h"
#include "benchmain.h"
#include "core/databases.h"
#include "core/entryrecord.h"
#include "core/exchangefile.h"
#include "core/globals.h"
#include "core/startup.h"
#include "exchange/frm_import.h"
#include "gencollection_lib.h"
#include "jobs/importjob.h"
#include "list/frm_velmora.h"
#include "platform/filedialog.h"
#include "platform/flexgrid.h"
#include "platform/textbox.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

QString s_home;
QString s_collection;  // the data folder's, which the program opens
QString s_bareCopy;

// The rows the import stores, in their stored form.
struct ListRow {
  long long nr;
  std::string autor, titel;
  long long auflage;
  std::string zyklus;
  long long gl;
  std::string bemerkung;
};
struct DetailsRow {
  long long nr;
  std::string details[12];  // Ersterscheinung to Inhalt
  std::string artwork[4];   // TiBiZeichner, IlluZeichner, RiZeObjekt, RiZeZeichner
  long long rz;
  std::string status[19];
  struct Link {
    long long number;
    std::string text, series;
  };
  std::vector<Link> links;
};

// One size: the collection the files came from and the empty one (each
// after a start of the program), the files, and their rows.
struct Size {
  QString full;
  QString empty;
  QString listFile;
  std::vector<ListRow> list;
  std::vector<DetailsRow> details;
};

std::string Text(sqlite3_stmt* st, int i) { return BareText(st, i); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A copy of source after one start of the program: what every start gives
// a file (planner figures), so that both sides begin from the same file.
QString Started(const QString& source, const QString& name) {
  FreshCopy(source, s_collection);
  RunWindowlessStartup(QString());
  CloseDatabases();
  ResetGlobals();
  const QString path = s_home + QLatin1Char('/') + name;
  FreshCopy(s_collection, path);
  return path;
}

// The list file and its details file as the export writes them from the
// collection, and the rows the import stores from them.
void WriteFiles(Size& size, int entries) {
  size.listFile = s_home + QStringLiteral("/import-%1/Liste.dat").arg(entries);
  QDir().mkpath(QFileInfo(size.listFile).absolutePath());
  g_SeriesName = QStringLiteral("Perry Rhodan");
  g_ListKind = QStringLiteral("Heftromane");
  ExchangeFileWriter list(size.listFile);
  ExchangeFileWriter details(DetailsFileOf(size.listFile));
  list.open(ExchangeKind::List);
  details.open(ExchangeKind::Details);
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(size.full).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung FROM HEFTLIST ORDER BY Nr", -1, &st,
                     nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    ListRow r{sqlite3_column_int64(st, 0), Text(st, 1), Text(st, 2), sqlite3_column_int64(st, 3), Text(st, 4),
              sqlite3_column_int64(st, 5) != 0 ? -1 : 0, Text(st, 6)};
    list.writeRecord({QString::number(r.nr), Q(r.autor), Q(r.titel),
                      r.auflage != 0 ? QString::number(r.auflage) : QStringLiteral("-"), Q(r.zyklus),
                      r.gl != 0 ? QStringLiteral("Ja") : QStringLiteral("Nein"), Q(r.bemerkung)});
    size.list.push_back(std::move(r));
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db,
                     "SELECT d.Nr, Ersterscheinung, Untertitel, Person1, Person2, Person3, Person4, Person5, Person6, "
                     "Person7, Person8, Person9, Inhalt, TiBiZeichner, IlluZeichner, RiZeObjekt, RiZeZeichner, RZ "
                     "FROM Details AS d JOIN Gestaltung AS g ON g.Nr = d.Nr ORDER BY d.Nr",
                     -1, &st, nullptr);
  sqlite3_stmt* status = nullptr;
  sqlite3_prepare_v2(db, "SELECT StatusWert FROM Status WHERE Nr = ? ORDER BY ENum", -1, &status, nullptr);
  sqlite3_stmt* links = nullptr;
  sqlite3_prepare_v2(db, "SELECT LinkNum, LinkText, LinkSerie FROM Links WHERE Nr = ? ORDER BY ENum", -1, &links,
                     nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    DetailsRow r;
    r.nr = sqlite3_column_int64(st, 0);
    QStringList v{QString::number(r.nr)};
    for (int i = 0; i < 12; ++i) v << Q(r.details[i] = Text(st, 1 + i));
    for (int i = 0; i < 4; ++i) r.artwork[i] = Text(st, 13 + i);
    r.rz = sqlite3_column_int64(st, 17) != 0 ? -1 : 0;
    v << Q(r.artwork[0]) << Q(r.artwork[1]) << (r.rz != 0 ? QStringLiteral("Ja") : QString()) << Q(r.artwork[2])
      << Q(r.artwork[3]);
    sqlite3_bind_int64(status, 1, r.nr);
    for (int k = 0; k < 19 && sqlite3_step(status) == SQLITE_ROW; ++k) v << Q(r.status[k] = Text(status, 0));
    sqlite3_reset(status);
    sqlite3_bind_int64(links, 1, r.nr);
    while (sqlite3_step(links) == SQLITE_ROW) {
      r.links.push_back({sqlite3_column_int64(links, 0), Text(links, 1), Text(links, 2)});
      v << QString::number(r.links.back().number) << Q(r.links.back().text) << Q(r.links.back().series);
    }
    sqlite3_reset(links);
    details.writeRecord(v);
    size.details.push_back(std::move(r));
  }
  for (sqlite3_stmt* s : {st, status, links}) sqlite3_finalize(s);
  sqlite3_close(db);
  if (!list.commit() || !details.commit()) {
    std::fprintf(stderr, "writing the exchange files failed\n");
    std::exit(1);
  }
  ResetGlobals();
}

// Made once per size.
const Size& SizeOf(int entries) {
  static std::map<int, Size> sizes;
  Size& size = sizes[entries];
  if (size.full.isEmpty()) {
    size.full = Started(PristineCollection(kShippedCollection, s_home, entries), QStringLiteral("full-%1.mdb").arg(entries));
    size.empty = Started(PristineCollection(kShippedCollection, s_home, 0), QStringLiteral("empty.mdb"));
    WriteFiles(size, entries);
  }
  return size;
}

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(kShippedCollection, home, 0);
  s_bareCopy = home + QStringLiteral("/bare.mdb");
}

// The sizes of the import: ten thousand entries, more often (their figure
// moves more with the machine's load), and every number there is.
void TenThousand(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->ArgNames({"entries"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
}
void EveryNumber(benchmark::internal::Benchmark* b) {
  b->Arg(kMaxEntryNumber)->ArgNames({"entries"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}

// ---------------------------------------------------------------------------
// The same rows with bare sqlite3.

void BareList(sqlite3* db, const std::vector<ListRow>& rows, bool insert) {
  BarePrepared st(db, insert ? "INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                             : "UPDATE HEFTLIST SET Nr=?1, Autor=?2, Titel=?3, Auflage=?4, Zyklus=?5, GL=?6, "
                               "Bemerkung=?7 WHERE Nr=?1");
  BareExec(db, "BEGIN");
  for (const ListRow& r : rows)
    st.bind(1, r.nr).bind(2, r.autor).bind(3, r.titel).bind(4, r.auflage).bind(5, r.zyklus).bind(6, r.gl)
        .bind(7, r.bemerkung).run();
  BareExec(db, "COMMIT");
}

void BareDetails(sqlite3* db, const std::vector<DetailsRow>& rows, bool insert) {
  BarePrepared details(db, insert ? "INSERT INTO Details (Nr, Ersterscheinung, Untertitel, Person1, Person2, "
                                    "Person3, Person4, Person5, Person6, Person7, Person8, Person9, Inhalt) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"
                                  : "UPDATE Details SET Nr=?1, Ersterscheinung=?2, Untertitel=?3, Person1=?4, "
                                    "Person2=?5, Person3=?6, Person4=?7, Person5=?8, Person6=?9, Person7=?10, "
                                    "Person8=?11, Person9=?12, Inhalt=?13 WHERE Nr=?1");
  BarePrepared artwork(db, insert ? "INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner, RiZeObjekt, "
                                    "RiZeZeichner, RZ) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
                                  : "UPDATE Gestaltung SET Nr=?1, TiBiZeichner=?2, IlluZeichner=?3, RiZeObjekt=?4, "
                                    "RiZeZeichner=?5, RZ=?6 WHERE Nr=?1");
  BarePrepared status(db, "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (?1, ?2, ?3)");
  BarePrepared links(db, "INSERT INTO Links (Nr, ENum, LinkNum, LinkText, LinkSerie) VALUES (?1, ?2, ?3, ?4, ?5)");
  BarePrepared noStatus(db, "DELETE FROM Status WHERE Nr=?1");
  BarePrepared noLinks(db, "DELETE FROM Links WHERE Nr=?1");
  BareExec(db, "BEGIN");
  for (const DetailsRow& r : rows) {
    details.bind(1, r.nr);
    for (int i = 0; i < 12; ++i) details.bind(2 + i, r.details[i]);
    details.run();
    artwork.bind(1, r.nr);
    for (int i = 0; i < 4; ++i) artwork.bind(2 + i, r.artwork[i]);
    artwork.bind(6, r.rz).run();
    if (!insert) noStatus.bind(1, r.nr).run();
    for (int k = 0; k < 19; ++k) status.bind(1, r.nr).bind(2, k + 1).bind(3, r.status[k]).run();
    if (!insert) noLinks.bind(1, r.nr).run();
    for (size_t e = 0; e < r.links.size(); ++e)
      links.bind(1, r.nr).bind(2, (long long)e + 1).bind(3, r.links[e].number).bind(4, r.links[e].text)
          .bind(5, r.links[e].series).run();
  }
  BareExec(db, "COMMIT");
}

// ---------------------------------------------------------------------------
// Program and bare, interleaved.

// One side of the program: made ready on the fresh copy (not timed), then
// the import of the pair (timed: the user's wait), then let go (not timed).
// run returns false when the import reported anything but every record stored.
struct ProgramSide {
  virtual ~ProgramSide() = default;
  virtual void ready() = 0;
  virtual bool run(const Size& size, ImportMode mode) = 0;
  virtual void letGo() = 0;
};

// overIt: mode 1 over the collection the files came from; else mode 0 into
// the empty one.
void RunImport(benchmark::State& state, bool overIt, ProgramSide& program) {
  const int entries = int(state.range(0));
  const Size& size = SizeOf(entries);
  const QString& start = overIt ? size.full : size.empty;
  const ImportMode mode = overIt ? ImportMode::UpdateAll : ImportMode::InsertOnly;
  sqlite3* bare = nullptr;
  bool ok = true;
  double waitMs = 0;
  int runs = 0;
  auto letGo = [&] {
    program.letGo();
    if (bare) sqlite3_close(bare);
    bare = nullptr;
  };
  RunInterleaved(
      state,
      [&](bool programTurn) {
        letGo();
        if (programTurn) {
          FreshCopy(start, s_collection);
          program.ready();
        } else {
          FreshCopy(start, s_bareCopy);
          bare = OpenBare(s_bareCopy);
        }
      },
      [&] {
        QElapsedTimer clock;
        clock.start();
        ok = program.run(size, mode) && ok;
        waitMs += clock.nsecsElapsed() / 1e6;
        ++runs;
      },
      [&] {
        BareList(bare, size.list, !overIt);
        BareDetails(bare, size.details, !overIt);
      });
  letGo();
  if (!ok) state.SkipWithError("the import did not store every record");
  if (runs == 0) return;
  state.counters["wait_ms"] = waitMs / runs;
  state.counters["us_per_entry"] = waitMs * 1000 / runs / entries;
}

// Through the window: the started program with its main window loaded, the
// import window shown with the details box ticked; timed from the click on
// "Datei auswählen ..." to both reports shown in their boxes.
struct WindowImport : ProgramSide {
  void ready() override {
    loaded.emplace();
    importer.emplace(&loaded->window);
    importer->Form_Load();
    importer->chk_mitDetails->setChecked(true);
    importer->show();
    QCoreApplication::processEvents();
  }
  bool run(const Size& size, ImportMode mode) override {
    importer->cmb_whatlist->setCurrentIndex(int(mode));
    files.queue(size.listFile);
    importer->btn_choose_Click();
    // The reports go into their boxes when the click's handler has returned:
    // the user waits for that too.
    QCoreApplication::processEvents();
    const QString stored = QStringLiteral("Es wurden %1 Datensätze in die Datenbank importiert.").arg(size.list.size());
    const bool ok = importer->txt_bericht->text().count(stored) == 2 &&
                    importer->txt_fehler->text().count(QStringLiteral("Es sind keine Fehler aufgetreten.")) == 2 &&
                    loaded->window.fg_heftliste->rows() == int(size.list.size()) + 1;
    if (!ok) std::fprintf(stderr, "the import reported:\n%s\n", qPrintable(importer->txt_fehler->text().left(2000)));
    return ok;
  }
  void letGo() override {
    importer.reset();
    loaded.reset();
  }
  platform::FileDialogTestHook files;
  std::optional<LoadedMainWindow> loaded;
  std::optional<frm_import> importer;
};

// The job alone on the started program without a window: no grid kept in
// step, no events between records.
struct JobImport : ProgramSide {
  void ready() override {
    RunWindowlessStartup(QString());
    started = true;
  }
  bool run(const Size& size, ImportMode mode) override {
    const ImportResult list = ImportJob(size.listFile).run(mode);
    const ImportResult details = ImportJob(DetailsFileOf(size.listFile)).run(mode);
    const QString none = QStringLiteral("Es sind keine Fehler aufgetreten.");
    return list.errors == none && details.errors == none && list.outcomes.size() == size.list.size() &&
           details.outcomes.size() == size.details.size();
  }
  void letGo() override {
    if (!started) return;
    CloseDatabases();
    ResetGlobals();
    started = false;
  }
  bool started = false;
};

void BM_ImportMode0IntoEmpty(benchmark::State& state) {
  WindowImport window;
  RunImport(state, false, window);
}
BENCHMARK(BM_ImportMode0IntoEmpty)->Apply(TenThousand);
BENCHMARK(BM_ImportMode0IntoEmpty)->Apply(EveryNumber);

void BM_ImportMode1OverIt(benchmark::State& state) {
  WindowImport window;
  RunImport(state, true, window);
}
BENCHMARK(BM_ImportMode1OverIt)->Apply(TenThousand);
BENCHMARK(BM_ImportMode1OverIt)->Apply(EveryNumber);

void BM_ImportJobMode0IntoEmpty(benchmark::State& state) {
  JobImport job;
  RunImport(state, false, job);
}
BENCHMARK(BM_ImportJobMode0IntoEmpty)->Apply(TenThousand);
BENCHMARK(BM_ImportJobMode0IntoEmpty)->Apply(EveryNumber);

void BM_ImportJobMode1OverIt(benchmark::State& state) {
  JobImport job;
  RunImport(state, true, job);
}
BENCHMARK(BM_ImportJobMode1OverIt)->Apply(TenThousand);
BENCHMARK(BM_ImportJobMode1OverIt)->Apply(EveryNumber);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
