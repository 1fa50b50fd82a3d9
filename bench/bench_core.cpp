// Measures the core's and the engine's database work on generated
// collections of 10,000 and 100,000 entries, each beside the same work done
// with bare sqlite3 calls (same statements, same order, a fresh copy of the
// same file, interleaved with the program's run), and the status bar's pause.

#include "bare.h"
#include "core/config.h"
#include "core/databases.h"
#include "core/entryrecord.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

QTemporaryDir* s_dir = nullptr;

// The generated collection of a size as it was made; the runs start from a copy.
QString Pristine(int entries) { return PristineCollection(kShippedCollection, s_dir->path(), entries); }

int Entries(const benchmark::State& state) { return int(state.range(0)); }

// Each run starts from a fresh copy: the program's file, and the bare runs'
// own (the program holds its file exclusively).
QString FreshFile(int entries, const char* name) {
  const QString path = s_dir->filePath(QLatin1String(name));
  FreshCopy(Pristine(entries), path);
  return path;
}
QString Collection(int entries) { return FreshFile(entries, "Velmora.mdb"); }
QString BareCollection(int entries) { return FreshFile(entries, "bare.mdb"); }

// A fresh copy for whichever run comes next.
auto FreshCopies(int entries, QString* program, QString* bare) {
  return [=](bool programTurn) {
    if (programTurn)
      *program = Collection(entries);
    else
      *bare = BareCollection(entries);
  };
}

// The start's database work: open, upgrade, the list's snapshot to its end.
void BM_OpenUpgradeSnapshot(benchmark::State& state) {
  QString program, bare;
  RunInterleaved(
      state, FreshCopies(Entries(state), &program, &bare),
      [&] {
        OpenCollectionDb(program);
        UpgradeSchema();
        g_Recordset = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
        g_Recordset->moveLast();
        benchmark::DoNotOptimize(g_Recordset->recordCount());
        g_Recordset.reset();
        g_CollectionDb.reset();
      },
      [&] {
        sqlite3* db = OpenBare(bare);
        for (const char* sql : kUpgradeStatements) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        // the start's planner figures, already there: one look
        BareExec(db, "SELECT COUNT(*) FROM sqlite_stat1 WHERE idx IN ('INS1','INS2','INL1','INL2');");
        benchmark::DoNotOptimize(BareSnapshotCells(db, "SELECT * FROM HEFTLIST ORDER BY Nr;"));
        sqlite3_close(db);
      });
}
BENCHMARK(BM_OpenUpgradeSnapshot)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// The engine alone: opening the file, the list's snapshot, reading it as the
// list fills (every value as text) and a text column in German order.
void BM_OpenDatabase(benchmark::State& state) {
  QString program, bare;
  RunInterleaved(
      state, FreshCopies(Entries(state), &program, &bare),
      [&] { benchmark::DoNotOptimize(platform::Database::open(program)); }, [&] { sqlite3_close(OpenBare(bare)); });
}
BENCHMARK(BM_OpenDatabase)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both connections stay open across the iterations; reads change nothing.
struct OpenPair {
  explicit OpenPair(int entries)
      : program(platform::Database::open(Collection(entries))), bare(OpenBare(BareCollection(entries))) {}
  ~OpenPair() { sqlite3_close(bare); }
  std::unique_ptr<platform::Database> program;
  sqlite3* bare;
};

void BM_ListSnapshot(benchmark::State& state) {
  OpenPair dbs(Entries(state));
  RunInterleaved(
      state, [](bool) {},
      [&] {
        auto rs = dbs.program->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
        if (rs->recordCount() != std::min(Entries(state), kMaxEntryNumber)) state.SkipWithError("not every row");
      },
      [&] { benchmark::DoNotOptimize(BareSnapshotCells(dbs.bare, "SELECT * FROM HEFTLIST ORDER BY Nr;")); });
}
BENCHMARK(BM_ListSnapshot)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListSnapshotEveryValueAsText(benchmark::State& state) {
  OpenPair dbs(Entries(state));
  RunInterleaved(
      state, [](bool) {},
      [&] {
        qsizetype characters = 0;
        auto rs = dbs.program->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
        for (; !rs->eof(); rs->moveNext())
          for (int i = 0; i < rs->fieldCount(); ++i) characters += rs->value(i).toString().size();
        benchmark::DoNotOptimize(characters);
      },
      [&] {
        // Every value as a text, as the list shows them.
        qsizetype characters = 0;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(dbs.bare, "SELECT * FROM HEFTLIST ORDER BY Nr;", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
          for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            characters += QString::fromUtf8(t, sqlite3_column_bytes(st, i)).size();
          }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(characters);
      });
}
BENCHMARK(BM_ListSnapshotEveryValueAsText)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr const char* kGermanOrder = "SELECT Autor FROM HEFTLIST ORDER BY Autor, Nr;";

// Bare sqlite3's NOCASE folds ASCII only: the difference is the German collation's cost.
void BM_TextColumnInGermanOrder(benchmark::State& state) {
  OpenPair dbs(Entries(state));
  RunInterleaved(
      state, [](bool) {},
      [&] {
        auto rs = dbs.program->openRecordset(QString::fromLatin1(kGermanOrder));
        benchmark::DoNotOptimize(rs->value(0).toString());
      },
      [&] { benchmark::DoNotOptimize(BareSnapshotCells(dbs.bare, kGermanOrder)); });
  state.SetLabel("bare: SQLite's own NOCASE, ASCII only");
}
BENCHMARK(BM_TextColumnInGermanOrder)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opens each run's fresh copy before the run, untimed on both sides: the
// program's through the start's OpenCollectionDb, the bare one with
// OpenBare. Each run closes its own, timed (the close ends the log).
struct OpenedCopies {
  explicit OpenedCopies(int entries) : entries(entries) {}
  ~OpenedCopies() { closeBare(); }
  void operator()(bool programTurn) {
    closeBare();
    FreshCopies(entries, &program, &barePath)(programTurn);
    if (programTurn)
      OpenCollectionDb(program);
    else
      bare = OpenBare(barePath);
  }
  void closeBare() {
    if (bare) sqlite3_close(bare);
    bare = nullptr;
  }
  int entries;
  QString program, barePath;
  sqlite3* bare = nullptr;
};

// One single-row UPDATE per entry through ExecSql, each its own statement
// in autocommit, as a fill run of a list column writes them; the bare run
// sends the same texts through sqlite3_exec.
void BM_ExecSqlUpdates(benchmark::State& state) {
  const int entries = Entries(state);
  OpenedCopies copies(entries);
  int round = 0;
  RunInterleaved(
      state,
      [&](bool programTurn) {
        copies(programTurn);
        if (!programTurn) ++round;
      },
      [&] {
        for (int nr = 1; nr <= entries; ++nr) {
          const QString sql =
              QStringLiteral("UPDATE HEFTLIST SET Bemerkung='Runde %1' WHERE Nr=%2;").arg(round).arg(nr);
          if (ExecSql(sql) != 0) state.SkipWithError("update failed");
        }
        g_CollectionDb.reset();
      },
      [&] {
        for (int nr = 1; nr <= entries; ++nr) {
          const QString sql =
              QStringLiteral("UPDATE HEFTLIST SET Bemerkung='Runde %1' WHERE Nr=%2;").arg(round).arg(nr);
          if (sqlite3_exec(copies.bare, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("update failed");
        }
        copies.closeBare();
      });
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ExecSqlUpdates)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same updates inside one transaction, as a unit of work runs them.
void BM_ExecSqlUpdatesInATransaction(benchmark::State& state) {
  const int entries = Entries(state);
  OpenedCopies copies(entries);
  RunInterleaved(
      state, [&](bool programTurn) { copies(programTurn); },
      [&] {
        platform::Transaction all(*g_CollectionDb);
        for (int nr = 1; nr <= entries; ++nr) {
          const QString sql = QStringLiteral("UPDATE HEFTLIST SET Bemerkung='Satz %1' WHERE Nr=%1;").arg(nr);
          if (ExecSql(sql) != 0) state.SkipWithError("update failed");
        }
        if (all.commit() != 0) state.SkipWithError("commit failed");
        g_CollectionDb.reset();
      },
      [&] {
        BareExec(copies.bare, "BEGIN");
        for (int nr = 1; nr <= entries; ++nr) {
          const QString sql = QStringLiteral("UPDATE HEFTLIST SET Bemerkung='Satz %1' WHERE Nr=%1;").arg(nr);
          if (sqlite3_exec(copies.bare, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("update failed");
        }
        BareExec(copies.bare, "COMMIT");
        copies.closeBare();
      });
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ExecSqlUpdatesInATransaction)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Pause, for the places that really wait: as long as asked, none for 0; the
// bare wait is a sleep of the same length (no events). The end of a
// progress run no longer waits. No collection is involved.
void BM_Pause(benchmark::State& state) {
  const int ms = int(state.range(0));
  RunInterleaved(
      state, [](bool) {}, [&] { Pause(ms); }, [&] { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
  state.SetLabel("no collection; bare: a plain sleep");
}
BENCHMARK(BM_Pause)->Arg(0)->Arg(60)->Arg(100)->Arg(250)->ArgNames({"ms"})->UseManualTime()->Unit(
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
