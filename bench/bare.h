#pragma once

// Bare sqlite3 beside the program's database work: the same statements, in
// the same order, on a fresh copy of the same file, without the engine's
// type rules, error mapping or German collation.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Replaces path (and what its WAL left) by a copy of pristine.
inline void FreshCopy(const QString& pristine, const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
  QFile::copy(pristine, path);
}

inline void BareExec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), error ? error : "?");
    sqlite3_free(error);
  }
}

inline std::string BareText(sqlite3_stmt* st, int i) {
  const auto* t = sqlite3_column_text(st, i);
  return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, i))) : std::string();
}

// Steps through a query reading every column where it lies (no copy): the
// least any reader of the rows pays. Returns the bytes seen.
inline size_t BareSnapshotCells(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  size_t bytes = 0;
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (sqlite3_column_type(st, i) == SQLITE_TEXT) sqlite3_column_text(st, i);
      bytes += size_t(sqlite3_column_bytes(st, i));
    }
  sqlite3_finalize(st);
  return bytes;
}

// Opens path with the statements the engine runs when it opens a file.
inline sqlite3* OpenBare(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  BareExec(db, "PRAGMA locking_mode=EXCLUSIVE");
  BareExec(db, "PRAGMA temp_store=MEMORY");
  BareExec(db, "PRAGMA cache_size=-16384");
  // the engine reads the declared column types here
  BareExec(db,
           "SELECT t.name, t.wr, c.name, c.type, c.hidden FROM pragma_table_list AS t, "
           "pragma_table_xinfo(t.name, 'main') AS c "
           "WHERE t.schema = 'main' AND t.type = 'table' AND substr(t.name, 1, 7) <> 'sqlite_'");
  BareExec(db, "PRAGMA journal_mode=WAL");
  BareExec(db, "PRAGMA synchronous=NORMAL");
  BareExec(db, "BEGIN EXCLUSIVE");
  BareExec(db, "COMMIT");
  return db;
}

// The build's shipped, empty collection, which the generated ones start from.
inline const QString kShippedCollection = QStringLiteral(VELMORA_BENCH_SHARE_DIR "/Orvanta/Velmora/DBs/Velmora.mdb");

// The collection sizes every benchmark runs at: what collectors have, and
// ten times that.
inline void CollectionSizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(100000)->ArgNames({"entries"}); }

// One iteration's program run and its bare run, interleaved, their order
// changing every iteration; each returns the milliseconds of the part it
// timed itself (the click in a dialog the run opened first, the output of
// a job built first). The program's figure is its time; the bare one and
// the ratio are printed beside it.
//
// x_bare is the ratio of the sums; x_median the median of each iteration's
// own ratio, which a machine that speeds up and slows down between
// iterations (a shared one) moves less.
template <typename Program, typename Bare>
void RunInterleavedSelfTimed(benchmark::State& state, Program program, Bare bare) {
  double programMs = 0, bareMs = 0;
  std::vector<double> ratios;
  int n = 0;
  for (auto _ : state) {
    double ms[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      const bool programTurn = (k == 0) == (n % 2 == 0);
      ms[programTurn ? 0 : 1] = programTurn ? program() : bare();
    }
    state.SetIterationTime(ms[0] / 1000);
    programMs += ms[0];
    bareMs += ms[1];
    if (ms[1] > 0) ratios.push_back(ms[0] / ms[1]);
    ++n;
  }
  if (n == 0) return;
  state.counters["bare_ms"] = bareMs / n;
  state.counters["x_bare"] = bareMs > 0 ? programMs / bareMs : 0;
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  const size_t m = ratios.size() / 2;
  state.counters["x_median"] = ratios.size() % 2 ? ratios[m] : (ratios[m - 1] + ratios[m]) / 2;
}

// One iteration's program run and its bare run, interleaved: their order
// changes every iteration, each on its own fresh copy made by prepare (not
// timed). The program's wall time is the figure; the bare one and the
// ratio are printed beside it.
template <typename Prepare, typename Program, typename Bare>
void RunInterleaved(benchmark::State& state, Prepare prepare, Program program, Bare bare) {
  const auto timed = [&prepare](bool programTurn, auto& run) {
    prepare(programTurn);
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.nsecsElapsed() / 1e6;
  };
  RunInterleavedSelfTimed(
      state, [&] { return timed(true, program); }, [&] { return timed(false, bare); });
}

// The planner figures the program's start gives the Status and Links
// indexes, so that the bare runs find an entry's rows by its number too.
inline void AddBarePlannerFigures(sqlite3* db) {
  BareExec(db, "ANALYZE sqlite_schema");
  BareExec(db, "INSERT INTO sqlite_stat1 VALUES ('Status','INS1','1000000 19'), ('Status','INS2','1000000 52632'), "
           "('Links','INL1','1000000 2'), ('Links','INL2','1000000 100000')");
  BareExec(db, "ANALYZE sqlite_schema");
}

// A fresh copy of pristine at path, opened bare, with those figures.
inline sqlite3* OpenBareWithPlannerFigures(const QString& pristine, const QString& path) {
  FreshCopy(pristine, path);
  sqlite3* db = OpenBare(path);
  AddBarePlannerFigures(db);
  return db;
}

// ---------------------------------------------------------------------------
// Reads by a statement prepared once and bound per entry (the export's).

// Every column of the row st stands on, each as it is stored (a number
// as a number, a text where it lies): the least a reader pays. Returns the
// bytes of its texts and the sum of its numbers.
inline size_t BareRowCells(sqlite3_stmt* st) {
  size_t seen = 0;
  for (int i = 0; i < sqlite3_column_count(st); ++i) {
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_INTEGER:
        seen += size_t(sqlite3_column_int64(st, i));
        break;
      case SQLITE_FLOAT:
        seen += size_t(sqlite3_column_double(st, i));
        break;
      case SQLITE_TEXT:
        sqlite3_column_text(st, i);
        seen += size_t(sqlite3_column_bytes(st, i));
        break;
      case SQLITE_BLOB:
        sqlite3_column_blob(st, i);
        seen += size_t(sqlite3_column_bytes(st, i));
        break;
      default:
        break;
    }
  }
  return seen;
}

// Steps through the rows of st for the number bound as its one parameter,
// reading every column as BareRowCells does, and resets it for the next
// number.
inline size_t BareBoundCells(sqlite3_stmt* st, sqlite3_int64 nr) {
  sqlite3_bind_int64(st, 1, nr);
  size_t seen = 0;
  while (sqlite3_step(st) == SQLITE_ROW) seen += BareRowCells(st);
  sqlite3_reset(st);
  return seen;
}

// ---------------------------------------------------------------------------
// Bare statements prepared once and bound per row: the least any program
// that stores many rows pays per row (the import's bare).

class BarePrepared {
 public:
  BarePrepared(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
  }
  ~BarePrepared() { sqlite3_finalize(st_); }
  BarePrepared(const BarePrepared&) = delete;
  BarePrepared& operator=(const BarePrepared&) = delete;

  BarePrepared& bind(int i, long long v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  BarePrepared& bind(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), int(v.size()), SQLITE_STATIC);
    return *this;
  }
  // Runs it with the values bound; a failure is told on stderr.
  void run() {
    if (sqlite3_step(st_) != SQLITE_DONE) std::fprintf(stderr, "%s: %s\n", sqlite3_sql(st_), sqlite3_errmsg(db_));
    sqlite3_reset(st_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};
