// Measures the core's and the engine's database work on a generated
// 10,000-entry collection, each beside the same work done with bare sqlite3
// calls, and the status bar's pause as the user waits for it.

#include "bare.h"
#include "core/config.h"
#include "core/databases.h"
#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "gencollection_lib.h"
#include "platform/database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 10000;

QTemporaryDir* s_dir = nullptr;

// The generated collection as it was made; the runs that write start from a copy.
QString Pristine() {
  static QString path;
  if (path.isEmpty()) {
    path = s_dir->filePath(QStringLiteral("pristine.mdb"));
    QString error;
    if (!GenerateCollection(QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb"), path, kEntries,
                            &error)) {
      std::fprintf(stderr, "generating the collection failed: %s\n", qPrintable(error));
      std::exit(1);
    }
  }
  return path;
}

// Each run starts from a fresh copy: the program's file, and the bare runs'
// own (the program holds its file exclusively).
QString FreshFile(const char* name) {
  const QString path = s_dir->filePath(QLatin1String(name));
  FreshCopy(Pristine(), path);
  return path;
}
QString Collection() { return FreshFile("Velmora.mdb"); }
QString BareCollection() { return FreshFile("bare.mdb"); }

void BM_OpenUpgradeSnapshot(benchmark::State& state) {
  const QString path = Collection();
  for (auto _ : state) {
    OpenCollectionDb(path);
    UpgradeSchema();
    g_Recordset = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
    g_Recordset->moveLast();
    benchmark::DoNotOptimize(g_Recordset->recordCount());
    g_Recordset.reset();
    g_CollectionDb.reset();
  }
}
BENCHMARK(BM_OpenUpgradeSnapshot)->Unit(benchmark::kMillisecond);

struct BareRow {
  int nr;
  std::string autor, titel;
  int auflage;
  std::string zyklus;
  int gl;
  std::string bemerkung;
};

// The list's rows as the program's snapshot holds them.
std::vector<BareRow> BareListRows(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM HEFTLIST ORDER BY Nr;", -1, &st, nullptr);
  std::vector<BareRow> rows;
  while (sqlite3_step(st) == SQLITE_ROW) {
    rows.push_back({sqlite3_column_int(st, 0), BareText(st, 1), BareText(st, 2), sqlite3_column_int(st, 3),
                    BareText(st, 4), sqlite3_column_int(st, 5), BareText(st, 6)});
  }
  sqlite3_finalize(st);
  return rows;
}

void BM_Bare_OpenUpgradeSnapshot(benchmark::State& state) {
  const QString path = BareCollection();
  for (auto _ : state) {
    sqlite3* db = OpenBare(path);
    for (const char* sql : kUpgradeStatements) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(BareListRows(db).size());
    sqlite3_close(db);
  }
}
BENCHMARK(BM_Bare_OpenUpgradeSnapshot)->Unit(benchmark::kMillisecond);

// The engine alone: opening the file, the list's snapshot, reading it as the
// list fills (every value as text) and a text column in German order.
void BM_OpenDatabase(benchmark::State& state) {
  const QString path = Collection();
  for (auto _ : state) benchmark::DoNotOptimize(platform::Database::open(path));
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);

void BM_Bare_OpenDatabase(benchmark::State& state) {
  const QString path = BareCollection();
  for (auto _ : state) sqlite3_close(OpenBare(path));
}
BENCHMARK(BM_Bare_OpenDatabase)->Unit(benchmark::kMillisecond);

void BM_ListSnapshot(benchmark::State& state) {
  auto db = platform::Database::open(Collection());
  for (auto _ : state) {
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
    if (rs->recordCount() != kEntries) state.SkipWithError("not every row");
  }
}
BENCHMARK(BM_ListSnapshot)->Unit(benchmark::kMillisecond);

void BM_Bare_ListSnapshot(benchmark::State& state) {
  sqlite3* db = OpenBare(BareCollection());
  for (auto _ : state)
    if (BareListRows(db).size() != size_t(kEntries)) state.SkipWithError("not every row");
  sqlite3_close(db);
}
BENCHMARK(BM_Bare_ListSnapshot)->Unit(benchmark::kMillisecond);

void BM_ListSnapshotEveryValueAsText(benchmark::State& state) {
  auto db = platform::Database::open(Collection());
  for (auto _ : state) {
    qsizetype characters = 0;
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
    for (; !rs->eof(); rs->moveNext())
      for (int i = 0; i < rs->fieldCount(); ++i) characters += rs->value(i).toString().size();
    benchmark::DoNotOptimize(characters);
  }
}
BENCHMARK(BM_ListSnapshotEveryValueAsText)->Unit(benchmark::kMillisecond);

void BM_Bare_ListEveryValueAsText(benchmark::State& state) {
  sqlite3* db = OpenBare(BareCollection());
  for (auto _ : state) {
    size_t characters = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM HEFTLIST ORDER BY Nr;", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0; i < sqlite3_column_count(st); ++i) characters += BareText(st, i).size();
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(characters);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_Bare_ListEveryValueAsText)->Unit(benchmark::kMillisecond);

constexpr const char* kGermanOrder = "SELECT Autor FROM HEFTLIST ORDER BY Autor, Nr;";

void BM_TextColumnInGermanOrder(benchmark::State& state) {
  auto db = platform::Database::open(Collection());
  for (auto _ : state) {
    auto rs = db->openRecordset(QString::fromLatin1(kGermanOrder));
    benchmark::DoNotOptimize(rs->value(0).toString());
  }
}
BENCHMARK(BM_TextColumnInGermanOrder)->Unit(benchmark::kMillisecond);

// Bare sqlite3's NOCASE folds ASCII only: the difference is the German collation's cost.
void BM_Bare_TextColumnInOrder(benchmark::State& state) {
  sqlite3* db = OpenBare(BareCollection());
  for (auto _ : state) {
    std::vector<std::string> authors;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kGermanOrder, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) authors.push_back(BareText(st, 0));
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(authors.size());
  }
  sqlite3_close(db);
}
BENCHMARK(BM_Bare_TextColumnInOrder)->Unit(benchmark::kMillisecond);

void BM_ExecSqlUpdates(benchmark::State& state) {
  OpenCollectionDb(Collection());
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int nr = 1; nr <= kEntries; ++nr) {
      g_SqlText = QStringLiteral("UPDATE HEFTLIST SET Bemerkung='Runde %1' WHERE Nr=%2;").arg(round).arg(nr);
      if (ExecSql() != 0) state.SkipWithError("update failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
  g_CollectionDb.reset();
}
BENCHMARK(BM_ExecSqlUpdates)->Unit(benchmark::kMillisecond);

void BM_Bare_Updates(benchmark::State& state) {
  sqlite3* db = OpenBare(BareCollection());
  int round = 0;
  char sql[128];
  for (auto _ : state) {
    ++round;
    for (int nr = 1; nr <= kEntries; ++nr) {
      std::snprintf(sql, sizeof sql, "UPDATE HEFTLIST SET Bemerkung='Runde %d' WHERE Nr=%d;", round, nr);
      if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("update failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
  sqlite3_close(db);
}
BENCHMARK(BM_Bare_Updates)->Unit(benchmark::kMillisecond);

// The real wait, as the user sees it: the pause at the end of a progress run
// (go-to 100 ms, start and fill run 250 ms), and none for 0.
void BM_Pause(benchmark::State& state) {
  const int ms = int(state.range(0));
  for (auto _ : state) Pause(ms);
}
BENCHMARK(BM_Pause)->Arg(0)->Arg(60)->Arg(100)->Arg(250)->ArgNames({"ms"})->UseRealTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  s_dir = &dir;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
