// Makes a shipped database file: a new SQLite file from SQL scripts.
// Usage: velmora-mkdb <output file> <script.sql>...

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Runs the scripts in argument order inside one transaction, so later ones can build on earlier
// ones. A script with its own BEGIN fails, as SQLite does not nest transactions. Returns 2 for bad
// usage, 1 for a failure.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output> <script.sql>...\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  // SQLITE_OPEN_CREATE keeps an existing database, so without this the scripts would run on top of
  // old tables.
  std::remove(out.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(out.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot create %s\n", out.c_str());
    return 1;
  }
  int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 2; i < argc && rc == SQLITE_OK; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      rc = SQLITE_ERROR;
      break;
    }
    std::stringstream text;
    text << in.rdbuf();
    char* err = nullptr;
    rc = sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", argv[i], err ? err : "error");
      sqlite3_free(err);
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // Closing rolls back a transaction still open and releases the file, which Windows needs before
  // it can be removed.
  sqlite3_close(db);
  if (rc != SQLITE_OK) {
    std::remove(out.c_str());
    return 1;
  }
  return 0;
}
