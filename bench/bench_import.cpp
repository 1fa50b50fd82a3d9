// The file import of a list file of 10,000 records and its details file
// (19 status values and 2 links each), offscreen: in mode 0 into an empty
// collection, then in mode 1 over it. Beside each, the same statements in
// the same order with bare sqlite3 on a fresh copy of the same file, in one
// transaction with a savepoint per details record; and the import job by
// itself, without the window and its list grid.
//
// Each import run ends with a pause of 250 ms that lets the user see the
// full progress bar: the pair of files pauses twice. "wait_ms" is what the
// user waits, pauses included; the timed figure leaves them out.

#include "bare.h"
#include "benchmain.h"
#include "core/databases.h"
#include "core/exchangefile.h"
#include "core/globals.h"
#include "core/roman.h"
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
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <string>

namespace {

constexpr int kEntries = 10000;
constexpr double kPausesMs = 2 * 250;

QString s_collection;
QString s_pristine;
QString s_bareCopy;
QString s_listFile;

const char* const kAuthors[] = {"Clark Darlton", "K. H. Scheer", "Kurt Mahr", "William Voltz", "Ölmann Ärger"};

QStringList ListValues(int nr) {
  return {QString::number(nr), QString::fromUtf8(kAuthors[nr % 5]), QStringLiteral("Titel von Band %1").arg(nr),
          QString::number(nr % 6), NumberToRoman((nr - 1) / 100 + 1), nr % 3 == 0 ? "Ja" : "Nein",
          nr % 5 == 0 ? QStringLiteral("Zweitexemplar") : QString()};
}

QStringList DetailValues(int nr) {
  QStringList v{QString::number(nr), QDate(1961, 9, 8).addDays(7 * (nr - 1)).toString(Qt::ISODate),
                QStringLiteral("Untertitel %1").arg(nr), "Perry Rhodan", "Reginald Bull", "Gucky"};
  for (int i = 4; i <= 9; ++i) v << QString();
  v << QStringLiteral("Inhalt von Band %1.").arg(nr) << "Johnny Bruck" << "Illustrator" << (nr % 2 ? "Ja" : "")
    << "Objekt" << "Zeichner";
  for (int k = 1; k <= 19; ++k)
    v << (k == 1 ? QStringLiteral("2024-05-17 um 14:03:09") : k == 3 ? QStringLiteral("gut") : QString());
  for (int e = 1; e <= 2; ++e)
    v << QString::number((nr + e * 10 - 1) % kEntries + 1) << QStringLiteral("Siehe Band %1").arg(nr)
      << "Perry Rhodan Heftromane";
  return v;
}

void WriteFiles(const QString& folder) {
  s_listFile = folder + QStringLiteral("/Liste.dat");
  g_SeriesName = QStringLiteral("Perry Rhodan");
  g_ListKind = QStringLiteral("Heftromane");
  ExchangeFileWriter list(s_listFile);
  ExchangeFileWriter details(DetailsFileOf(s_listFile));
  list.open(ExchangeKind::List);
  details.open(ExchangeKind::Details);
  for (int nr = 1; nr <= kEntries; ++nr) {
    list.writeRecord(ListValues(nr));
    details.writeRecord(DetailValues(nr));
  }
  if (!list.commit() || !details.commit()) {
    std::fprintf(stderr, "writing the exchange files failed\n");
    std::exit(1);
  }
}

void PrepareDataFolder(const QString& home) {
  s_collection = GenerateDataFolder(QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb"), home, 0);
  // One start gives the file what every start gives it (planner figures);
  // both sides then begin from the same file.
  RunWindowlessStartup(QString());
  CloseDatabases();
  ResetGlobals();
  s_pristine = home + QStringLiteral("/pristine.mdb");
  QFile::copy(s_collection, s_pristine);
  s_bareCopy = home + QStringLiteral("/bare.mdb");
  WriteFiles(home);
  ResetGlobals();
}

using Loaded = LoadedMainWindow;

// Imports the pair in the mode; returns the user's wait in ms.
double Import(Loaded& loaded, int mode, platform::FileDialogTestHook& files) {
  frm_import importer(&loaded.window);
  importer.Form_Load();
  importer.cmb_whatlist->setCurrentIndex(mode);
  importer.chk_mitDetails->setChecked(true);
  files.queue(s_listFile);
  QElapsedTimer clock;
  clock.start();
  importer.btn_choose_Click();
  const double ms = clock.nsecsElapsed() / 1e6;
  if (!importer.txt_fehler->text().contains(QStringLiteral("Es sind keine Fehler aufgetreten.\r\n\r\n")) ||
      importer.txt_fehler->text().count(QStringLiteral("Es sind keine Fehler aufgetreten.")) != 2)
    std::fprintf(stderr, "the import reported errors:\n%s\n", qPrintable(importer.txt_fehler->text().left(2000)));
  return ms;
}

void Report(benchmark::State& state, double waitMs) {
  state.SetIterationTime((waitMs - kPausesMs) / 1000);
  state.counters["wait_ms"] = waitMs;
  state.counters["us_per_entry"] = (waitMs - kPausesMs) * 1000 / kEntries;
}

void BM_ImportMode0IntoEmpty(benchmark::State& state) {
  for (auto _ : state) {
    FreshCopy(s_pristine, s_collection);
    platform::FileDialogTestHook files;
    Loaded loaded;
    Report(state, Import(loaded, frm_import::kInsertOnly, files));
    if (loaded.window.fg_heftliste->rows() != kEntries + 1) state.SkipWithError("not every row in the grid");
  }
}
BENCHMARK(BM_ImportMode0IntoEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportMode1OverIt(benchmark::State& state) {
  for (auto _ : state) {
    FreshCopy(s_pristine, s_collection);
    platform::FileDialogTestHook files;
    Loaded loaded;
    Import(loaded, frm_import::kInsertOnly, files);
    Report(state, Import(loaded, frm_import::kUpdateAll, files));
  }
}
BENCHMARK(BM_ImportMode1OverIt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The job alone: the pair in mode 0 into the empty collection, no grid kept
// in step and no pause at the end.
void BM_ImportJobMode0IntoEmpty(benchmark::State& state) {
  for (auto _ : state) {
    FreshCopy(s_pristine, s_collection);
    RunWindowlessStartup(QString());
    QElapsedTimer clock;
    clock.start();
    const ImportResult list = ImportJob(s_listFile).run(ImportMode::InsertOnly);
    const ImportResult details = ImportJob(DetailsFileOf(s_listFile)).run(ImportMode::InsertOnly);
    const double ms = clock.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000);
    state.counters["us_per_entry"] = ms * 1000 / kEntries;
    const QString none = QStringLiteral("Es sind keine Fehler aufgetreten.");
    if (list.errors != none || details.errors != none) state.SkipWithError("the import reported errors");
    CloseDatabases();
    ResetGlobals();
  }
}
BENCHMARK(BM_ImportJobMode0IntoEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// ---------------------------------------------------------------------------
// The same statements with bare sqlite3.

// A statement that may fail (the inserts of mode 1 that find their row).
void BareTry(sqlite3* db, const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

std::string Q(const QString& text) { return "'" + QString(text).replace("'", "''").toStdString() + "'"; }

std::string ListStatement(int nr, bool insert) {
  const QStringList v = ListValues(nr);
  const std::string n = std::to_string(nr);
  const std::string edition = std::to_string(nr % 6);
  const std::string flag = nr % 3 == 0 ? "255" : "0";
  if (insert)
    return "INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) VALUES (" + n + ", " + Q(v[1]) +
           ", " + Q(v[2]) + ", " + edition + ", " + Q(v[4]) + ", " + flag + ", " + Q(v[6]) + ");";
  return "UPDATE HEFTLIST SET Nr=" + n + ", Autor=" + Q(v[1]) + ", Titel=" + Q(v[2]) + ", Auflage=" + edition +
         ", Zyklus=" + Q(v[4]) + ", GL=" + flag + ", Bemerkung=" + Q(v[6]) + " WHERE Nr=" + n + ";";
}

void BareListRecord(sqlite3* db, int nr, bool insert) {
  const std::string n = std::to_string(nr);
  BareExec(db, ListStatement(nr, insert));
  // The stored row read back for the grid, and the number range.
  BareExec(db, "SELECT * FROM HEFTLIST WHERE Nr=" + n + ";");
  BareExec(db, "SELECT MIN(Nr) FROM HEFTLIST ;");
  BareExec(db, "SELECT MAX(Nr) FROM HEFTLIST ;");
}

void BareDetailsRecord(sqlite3* db, int nr, bool insert) {
  const QStringList v = DetailValues(nr);
  const std::string n = std::to_string(nr);
  std::string details = "INSERT INTO Details (Nr, Ersterscheinung, Untertitel, Person1, Person2, Person3, Person4, "
                        "Person5, Person6, Person7, Person8, Person9, Inhalt) VALUES (" + n;
  std::string detailsSet = "UPDATE Details SET Nr=" + n;
  static const char* const columns[] = {"Ersterscheinung", "Untertitel", "Person1", "Person2", "Person3",
                                        "Person4",         "Person5",    "Person6", "Person7", "Person8",
                                        "Person9",         "Inhalt"};
  for (int i = 1; i <= 12; ++i) {
    details += ", " + Q(v[i]);
    detailsSet += std::string(", ") + columns[i - 1] + "=" + Q(v[i]);
  }
  details += ");";
  detailsSet += " WHERE Nr=" + n + ";";
  const std::string rz = v[15].isEmpty() ? "0" : "255";
  const std::string artwork = "INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner, RZ, RiZeObjekt, RiZeZeichner) "
                              "VALUES (" + n + ", " + Q(v[13]) + ", " + Q(v[14]) + ", " + rz + ", " + Q(v[16]) + ", " +
                              Q(v[17]) + ");";
  const std::string artworkSet = "UPDATE Gestaltung SET Nr=" + n + ", TiBiZeichner=" + Q(v[13]) + ", IlluZeichner=" +
                                 Q(v[14]) + ", RZ=" + rz + ", RiZeObjekt=" + Q(v[16]) + ", RiZeZeichner=" + Q(v[17]) +
                                 " WHERE Nr=" + n + ";";
  BareExec(db, "SAVEPOINT sp1");
  if (insert) {
    BareExec(db, details);
    BareExec(db, artwork);
    BareExec(db, "SELECT 0, ENum FROM Status WHERE Nr=" + n + " UNION ALL SELECT 1, ENum FROM Links WHERE Nr=" + n + ";");
  } else {
    BareTry(db, details);
    BareExec(db, detailsSet);
    BareTry(db, artwork);
    BareExec(db, artworkSet);
    BareExec(db, "DELETE FROM Status WHERE Nr=" + n + ";");
  }
  std::string status = "INSERT INTO Status (Nr, ENum, StatusWert) VALUES ";
  for (int k = 1; k <= 19; ++k)
    status += std::string(k > 1 ? ", (" : "(") + n + ", " + std::to_string(k) + ", " + Q(v[17 + k]) + ")";
  BareExec(db, status + ";");
  if (!insert) BareExec(db, "DELETE FROM Links WHERE Nr=" + n + ";");
  std::string links = "INSERT INTO Links (Nr, ENum, LinkNum, LinkText, LinkSerie) VALUES ";
  for (int e = 1; e <= 2; ++e)
    links += std::string(e > 1 ? ", (" : "(") + n + ", " + std::to_string(e) + ", " + v[34 + 3 * e].toStdString() +
             ", " + Q(v[35 + 3 * e]) + ", " + Q(v[36 + 3 * e]) + ")";
  BareExec(db, links + ";");
  BareExec(db, "RELEASE sp1");
}

// Both files of one mode, each in one transaction.
void BarePair(sqlite3* db, bool insert) {
  BareExec(db, "BEGIN");
  for (int nr = 1; nr <= kEntries; ++nr) BareListRecord(db, nr, insert);
  BareExec(db, "COMMIT");
  BareExec(db, "BEGIN");
  for (int nr = 1; nr <= kEntries; ++nr) BareDetailsRecord(db, nr, insert);
  BareExec(db, "COMMIT");
}

// overIt: mode 1 over what mode 0 stored; else mode 0 into the empty file.
void RunBare(benchmark::State& state, bool overIt) {
  for (auto _ : state) {
    FreshCopy(s_pristine, s_bareCopy);
    sqlite3* db = OpenBare(s_bareCopy);
    if (overIt) BarePair(db, true);
    QElapsedTimer clock;
    clock.start();
    BarePair(db, !overIt);
    const double ms = clock.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000);
    state.counters["us_per_entry"] = ms * 1000 / kEntries;
    sqlite3_close(db);
  }
}

void BM_Bare_Mode0IntoEmpty(benchmark::State& state) { RunBare(state, false); }
BENCHMARK(BM_Bare_Mode0IntoEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Bare_Mode1OverIt(benchmark::State& state) { RunBare(state, true); }
BENCHMARK(BM_Bare_Mode1OverIt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
