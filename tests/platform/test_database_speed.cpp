// The engine's costs at collection size (10,000 entries), next to bare
// sqlite3 on the same file. Bounds are loose: they catch a slow path (a
// collator built per comparison, the schema read per statement), not noise.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/database.h"
#include "testenv.h"

using platform::Database;

namespace {

// Builds one table file for the whole suite and times work on it through the Database class, and
// for reading and updating also through plain sqlite3 calls. Each test opens the shared file by
// its static path, passes the work as a lambda to the timing helper, reports the figures and then
// checks them against fixed limits. The plain sqlite3 figures are reported for comparison only; no
// limit depends on them. The update test changes just the Bemerkung column, whose content no other
// test checks, so the tests can run in any order.
constexpr int kRows = 10000;

// Returns the fastest round, not the average, so one round slowed by other load on the machine
// doesn't spoil the figure. The work runs once per round and must therefore stand being repeated.
double Milliseconds(const std::function<void()>& work, int rounds = 3) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

class DatabaseSpeed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static members, because this runs once before the first test, when no fixture object exists
    // yet.
    folder = new TempFolder;
    path = folder->file(QStringLiteral("Velmora.mdb"));
    auto db = Database::create(path);
    db->execute(
        QStringLiteral("CREATE TABLE HEFTLIST (Nr LONG NOT NULL, "
                       "Autor TEXT(25) COLLATE NOCASE CONSTRAINT \"HEFTLIST.Autor\" CHECK (Autor <> ''), "
                       "Titel TEXT(50) COLLATE NOCASE CONSTRAINT \"HEFTLIST.Titel\" CHECK (Titel <> ''), "
                       "Auflage BYTE, Zyklus TEXT(8) COLLATE NOCASE, GL BIT, Bemerkung TEXT(64) COLLATE NOCASE, "
                       "CONSTRAINT PrimaryKey PRIMARY KEY (Nr));"));
    const QStringList authors = {QStringLiteral("Kurt Mahr"),     QStringLiteral("Ölmann Ärger"),
                                 QStringLiteral("Hans Kneifel"),  QStringLiteral("Ulrich Zeb"),
                                 QStringLiteral("William Voltz"), QStringLiteral("Ernst Vlcek"),
                                 QStringLiteral("H. G. Ewers"),   QStringLiteral("Überall Ähm")};
    // One transaction around all the inserts, so that filling the table doesn't pay for a commit
    // per row.
    platform::Transaction all(*db);
    for (int nr = 1; nr <= kRows; ++nr)
      db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, '%2 %3', 'Titel von Band %1', %4, 'XII', %5, %6);")
                      .arg(nr)
                      .arg(authors[(nr * 7) % authors.size()])
                      .arg(nr % 97)
                      .arg(nr % 6)
                      .arg(nr % 3 == 0 ? 255 : 0)
                      .arg(nr % 5 == 0 ? QStringLiteral("'Zweitexemplar'") : QStringLiteral("NULL")));
    all.commit();
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }

  // The label is also the property's key in the test report, so it must be unique within a test or
  // the later value replaces the earlier one.
  static void Report(const char* what, double value, const char* unit) {
    std::printf("[ timing   ] %-44s %10.1f %s\n", what, value, unit);
    ::testing::Test::RecordProperty(what, std::to_string(value));
  }

  static TempFolder* folder;
  static QString path;
};

TempFolder* DatabaseSpeed::folder = nullptr;
QString DatabaseSpeed::path;

TEST_F(DatabaseSpeed, OpenAndSnapshotOfTheList) {
  // The returned database is a temporary, so its destruction is part of the measured time.
  const double open = Milliseconds([] { Database::open(path); });
  auto db = Database::open(path);
  int count = 0;
  const double snapshot = Milliseconds([&] {
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
    count = rs->recordCount();
  });
  // as the list is filled: every value of every row
  qsizetype characters = 0;
  const double everyValue = Milliseconds([&] {
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
    for (; !rs->eof(); rs->moveNext())
      for (int i = 0; i < rs->fieldCount(); ++i) characters += rs->value(i).toString().size();
  });
  EXPECT_GT(characters, 0);
  EXPECT_EQ(count, kRows);
  struct Row {
    int nr;
    std::string autor, titel;
    int auflage;
    std::string zyklus;
    int gl;
    std::string bemerkung;
  };
  // A NULL column gives a null pointer, which std::string must not be built from; it becomes an
  // empty string. The byte count is asked for after the text, so it is the length of the UTF-8
  // form.
  auto text = [](sqlite3_stmt* st, int i) {
    const auto* t = sqlite3_column_text(st, i);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, i))) : std::string();
  };
  // Copies each row into a vector, so that this side also pays for keeping the values and not just
  // for stepping.
  const double bare = Milliseconds([&] {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db->handle(), "SELECT * FROM HEFTLIST ORDER BY Nr;", -1, &st, nullptr);
    std::vector<Row> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
      rows.push_back({sqlite3_column_int(st, 0), text(st, 1), text(st, 2), sqlite3_column_int(st, 3), text(st, 4),
                      sqlite3_column_int(st, 5), text(st, 6)});
    sqlite3_finalize(st);
  });
  Report("open of the file", open, "ms");
  Report("snapshot of 10000 rows x 7 columns", snapshot, "ms");
  Report("same, every value read as text", everyValue, "ms");
  Report("same rows read with bare sqlite3", bare, "ms");
  EXPECT_LT(open, 50.0);
  EXPECT_LT(snapshot, 100.0);
  EXPECT_LT(everyValue, 200.0);
}

TEST_F(DatabaseSpeed, SingleRowUpdates) {
  auto db = Database::open(path);
  // Counts on through both measurements, 1 and 2 here and 3 and 4 on the bare connection, so every
  // round writes a text the rows don't hold yet.
  int round = 0;
  const double ms = Milliseconds(
      [&] {
        ++round;
        for (int nr = 1; nr <= kRows; ++nr)
          db->execute(QStringLiteral("UPDATE HEFTLIST SET Bemerkung='Runde %1' WHERE Nr=%2;").arg(round).arg(nr));
      },
      2);
  // Closed before the second connection opens, as that one asks for exclusive locking and the two
  // would get in each other's way.
  db.reset();

  // the same on a bare connection: no type rules, no error mapping
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
               nullptr, nullptr);
  const double bare = Milliseconds(
      [&] {
        ++round;
        // Room enough: 49 fixed characters and two ints of at most 11 each make 71, plus the final
        // zero.
        char sql[96];
        for (int nr = 1; nr <= kRows; ++nr) {
          std::snprintf(sql, sizeof sql, "UPDATE HEFTLIST SET Bemerkung='Runde %d' WHERE Nr=%d;", round, nr);
          sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
        }
      },
      2);
  sqlite3_close(raw);
  // The time is that of one round of kRows updates: 2000 ms would give 5000 per second, so a round
  // has to stay under two seconds.
  const double perSecond = kRows / (ms / 1000.0);
  Report("single-row UPDATEs, each its own statement", perSecond, "per s");
  Report("same with bare sqlite3", kRows / (bare / 1000.0), "per s");
  EXPECT_GT(perSecond, 5000.0);
}

TEST_F(DatabaseSpeed, GermanOrderOfText) {
  auto db = Database::open(path);
  QString first;
  const double ms = Milliseconds([&] {
    auto rs = db->openRecordset(QStringLiteral("SELECT Autor FROM HEFTLIST ORDER BY Autor, Nr;"));
    first = rs->value(0).toString();
  });
  Report("ORDER BY a text column, 10000 rows", ms, "ms");
  // Row 291 is one that holds this name: 291 * 7 % 8 is 5, the index of Ernst Vlcek, and 291 % 97
  // is 0.
  EXPECT_EQ(first, QStringLiteral("Ernst Vlcek 0"));
  EXPECT_LT(ms, 300.0);
}

}  // namespace
