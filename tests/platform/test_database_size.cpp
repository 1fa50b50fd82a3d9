// The engine on a list of collection size (10,000 rows): every row and
// value arrives, the German order holds, and a data statement does no more
// work than it needs (the schema is read once, not per statement). The time
// of the same work is measured in bench/bench_core.cpp.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/database.h"
#include "heftlisttable.h"
#include "testenv.h"

using platform::Database;

namespace {

constexpr int kRows = 10000;

class DatabaseAtCollectionSize : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new TempFolder;
    path = folder->file(QStringLiteral("Velmora.mdb"));
    auto db = Database::create(path);
    db->execute(QString::fromLatin1(kHeftlistTable));
    const QStringList authors = {QStringLiteral("Kurt Mahr"),     QStringLiteral("Ölmann Ärger"),
                                 QStringLiteral("Hans Kneifel"),  QStringLiteral("Ulrich Zeb"),
                                 QStringLiteral("William Voltz"), QStringLiteral("Ernst Vlcek"),
                                 QStringLiteral("H. G. Ewers"),   QStringLiteral("Überall Ähm")};
    platform::Transaction all(*db);
    for (int nr = 1; nr <= kRows; ++nr)
      db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, '%2 %3', 'Titel von Band %1', %4, 'XII', %5, %6);")
                      .arg(nr)
                      .arg(authors[(nr * 7) % authors.size()])
                      .arg(nr % 97)
                      .arg(nr % 6)
                      .arg(nr % 3 == 0 ? 255 : 0)
                      .arg(nr % 5 == 0 ? QStringLiteral("'Zweitexemplar'") : QStringLiteral("NULL")));
    ASSERT_EQ(all.commit(), 0);
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }

  static TempFolder* folder;
  static QString path;
};

TempFolder* DatabaseAtCollectionSize::folder = nullptr;
QString DatabaseAtCollectionSize::path;

// The statements SQLite runs on a connection, as they start.
class StatementCount {
 public:
  explicit StatementCount(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &Count, this); }
  ~StatementCount() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
  int total = 0;
  int schemaReads = 0;

 private:
  static int Count(unsigned, void* self, void*, void* sql) {
    auto* me = static_cast<StatementCount*>(self);
    ++me->total;
    if (std::string(static_cast<const char*>(sql)).find("pragma_table") != std::string::npos) ++me->schemaReads;
    return 0;
  }
  sqlite3* db_;
};

TEST_F(DatabaseAtCollectionSize, SnapshotHoldsEveryRowAndValue) {
  auto db = Database::open(path);
  auto rs = db->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
  EXPECT_EQ(rs->recordCount(), kRows);
  // as the list is filled: every value of every row
  int rows = 0;
  qsizetype characters = 0;
  for (; !rs->eof(); rs->moveNext(), ++rows)
    for (int i = 0; i < rs->fieldCount(); ++i) characters += rs->value(i).toString().size();
  EXPECT_EQ(rows, kRows);
  EXPECT_GT(characters, 0);
}

TEST_F(DatabaseAtCollectionSize, SingleRowUpdatesCostTheSameEachAndReadNoSchema) {
  auto db = Database::open(path);
  db->startWriting();  // as the start does before the first change
  auto update = [&](int round, int nr) {
    db->execute(QStringLiteral("UPDATE HEFTLIST SET Bemerkung='Runde %1' WHERE Nr=%2;").arg(round).arg(nr));
  };
  int one = 0;
  {
    StatementCount count(db->handle());
    update(0, 1);
    one = count.total;
    EXPECT_EQ(count.schemaReads, 0);
  }
  StatementCount count(db->handle());
  for (int nr = 1; nr <= kRows; ++nr) update(1, nr);
  EXPECT_EQ(count.total, kRows * one);
  EXPECT_EQ(count.schemaReads, 0);
  auto rs = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Bemerkung='Runde 1';"));
  EXPECT_EQ(rs->value(0).toInt(), kRows);
}

TEST_F(DatabaseAtCollectionSize, GermanOrderOfText) {
  auto db = Database::open(path);
  auto rs = db->openRecordset(QStringLiteral("SELECT Autor FROM HEFTLIST ORDER BY Autor, Nr;"));
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Ernst Vlcek 0"));
  // Each name stands in one run, umlauts among their plain letters.
  QStringList runs;
  for (; !rs->eof(); rs->moveNext()) {
    const QString name = rs->value(0).toString().section(QLatin1Char(' '), 0, -2);
    if (runs.isEmpty() || runs.last() != name) runs << name;
  }
  EXPECT_EQ(runs, QStringList({"Ernst Vlcek", "H. G. Ewers", "Hans Kneifel", "Kurt Mahr", "Ölmann Ärger",
                               "Überall Ähm", "Ulrich Zeb", "William Voltz"}));
}

}  // namespace
