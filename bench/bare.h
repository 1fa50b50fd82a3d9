#pragma once

// Bare sqlite3 beside the program's database work: the same statements, in
// the same order, on a fresh copy of the same file, without the engine's
// type rules, error mapping or German collation.

#include <sqlite3.h>

#include <QFile>
#include <QString>

#include <cstdio>
#include <string>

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

// Opens path with the statements the engine runs when it opens a file.
inline sqlite3* OpenBare(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  BareExec(db, "PRAGMA locking_mode=EXCLUSIVE");
  BareExec(db, "PRAGMA temp_store=MEMORY");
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

// The planner figures the program's start gives the Status and Links
// indexes, so that the bare runs find an entry's rows by its number too.
inline void AddBarePlannerFigures(sqlite3* db) {
  BareExec(db, "ANALYZE sqlite_schema");
  BareExec(db, "INSERT INTO sqlite_stat1 VALUES ('Status','INS1','1000000 19'), ('Status','INS2','1000000 100000'), "
           "('Links','INL1','1000000 2'), ('Links','INL2','1000000 100000')");
  BareExec(db, "ANALYZE sqlite_schema");
}
