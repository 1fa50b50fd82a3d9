// Measures the core's database work on a generated 10,000-entry collection,
// each beside the same work done with bare sqlite3 calls.

#include "core/config.h"
#include "core/databases.h"
#include "core/globals.h"
#include "core/sqlexec.h"
#include "gencollection_lib.h"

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

QString Collection() {
  static QString path;
  if (path.isEmpty()) {
    path = s_dir->filePath(QStringLiteral("Velmora.mdb"));
    QString error;
    if (!GenerateCollection(QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb"), path, kEntries,
                            &error)) {
      std::fprintf(stderr, "generating the collection failed: %s\n", qPrintable(error));
      std::exit(1);
    }
  }
  return path;
}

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

std::string Text(sqlite3_stmt* st, int i) {
  const auto* t = sqlite3_column_text(st, i);
  return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, i)) : std::string();
}

void BM_Bare_OpenUpgradeSnapshot(benchmark::State& state) {
  const std::string path = Collection().toStdString();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
                 nullptr, nullptr);
    for (const char* sql : kUpgradeStatements) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM HEFTLIST ORDER BY Nr;", -1, &st, nullptr);
    std::vector<BareRow> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
      rows.push_back({sqlite3_column_int(st, 0), Text(st, 1), Text(st, 2), sqlite3_column_int(st, 3), Text(st, 4),
                      sqlite3_column_int(st, 5), Text(st, 6)});
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(rows.size());
    sqlite3_close(db);
  }
}
BENCHMARK(BM_Bare_OpenUpgradeSnapshot)->Unit(benchmark::kMillisecond);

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
  const std::string path = Collection().toStdString();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
               nullptr, nullptr);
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
