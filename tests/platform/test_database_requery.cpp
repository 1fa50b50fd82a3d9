// Read queries prepared once and run again with other parameter values:
// the rows of each run, values bound as the engine stores them, the
// engine's numbers for every misuse, a table gone between two runs.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QPoint>
#include <functional>
#include <memory>

#include "platform/database.h"
#include "testenv.h"

using platform::Database;
using platform::DbError;
using platform::Recordset;
namespace dberr = platform::dberr;

namespace {

template <typename F>
int ErrorNumberOf(F&& f) {
  try {
    f();
  } catch (const DbError& e) {
    return e.number();
  }
  ADD_FAILURE() << "no DbError";
  return 0;
}

class RequeryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::create(folder.file(QStringLiteral("Velmora.mdb")));
    db->execute(QStringLiteral("CREATE TABLE HEFTLIST (Nr LONG NOT NULL, Autor TEXT(25) COLLATE NOCASE, GL BIT, "
                               "Erschienen DATETIME, CONSTRAINT PrimaryKey PRIMARY KEY (Nr));"));
    db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (1, 'Ärger', -1, '1961-09-08');"));
    db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (2, 'Zebra', 0, '1961-09-15');"));
    db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (3, 'ärger', 0, NULL);"));
  }

  // The numbers of the rows of a run.
  static QList<int> Numbers(Recordset& rs) {
    QList<int> seen;
    for (; !rs.eof(); rs.moveNext()) seen << rs.value(0).toInt();
    return seen;
  }

  TempFolder folder;
  std::unique_ptr<Database> db;
};

TEST_F(RequeryTest, EachRunGivesTheRowsOfItsValues) {
  auto rs = db->prepareRecordset(QStringLiteral("SELECT Nr, Autor, GL, Erschienen FROM HEFTLIST WHERE Nr >= ? "
                                                "ORDER BY Nr;"));
  // No row before the first run.
  EXPECT_TRUE(rs->bof() && rs->eof());
  rs->requery({2});
  EXPECT_EQ(rs->value(QStringLiteral("autor")).toString(), QStringLiteral("Zebra"));
  EXPECT_EQ(rs->value(2), QVariant(false));
  EXPECT_EQ(rs->value(3), QVariant(QDate(1961, 9, 15)));
  EXPECT_EQ(Numbers(*rs), (QList<int>{2, 3}));
  EXPECT_EQ(rs->recordCount(), 2);
  // A run left half read gives way to the next.
  rs->requery({1});
  rs->moveNext();
  rs->requery({3});
  EXPECT_EQ(Numbers(*rs), (QList<int>{3}));
  rs->requery({4});
  EXPECT_TRUE(rs->bof() && rs->eof());
  EXPECT_EQ(ErrorNumberOf([&] { rs->moveNext(); }), dberr::kNoCurrentRecord);
  rs->requery({1});
  rs->moveLast();
  EXPECT_EQ(rs->value(1).toString(), QStringLiteral("ärger"));
}

// The values of the row a run stands on are those it had when the run came
// to it, whatever is written meanwhile.
TEST_F(RequeryTest, ARowReadsAsItWasWhenTheRunCameToIt) {
  auto rs = db->prepareRecordset(QStringLiteral("SELECT Nr, Autor FROM HEFTLIST WHERE Nr >= ? ORDER BY Nr;"));
  rs->requery({1});
  db->execute(QStringLiteral("UPDATE HEFTLIST SET Autor='Neu' WHERE Nr=1;"));
  db->execute(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=1;"));
  for (int nr = 10; nr < 400; ++nr)
    db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'Autor %1', 0, NULL);").arg(nr));
  EXPECT_EQ(rs->value(0).toInt(), 1);
  EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Ärger"));
  rs->moveNext();
  EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Zebra"));
}

// A yes/no as -1, a date as ISO text, text in the German order of NOCASE.
TEST_F(RequeryTest, ValuesAreBoundAsTheEngineStoresThem) {
  const struct {
    const char* where;
    QVariant value;
    QList<int> rows;
  } cases[] = {
      {"GL = ?", QVariant(true), {1}},
      {"GL = ?", QVariant(false), {2, 3}},
      {"Erschienen = ?", QVariant(QDate(1961, 9, 8)), {1}},
      {"Autor = ?", QVariant(QStringLiteral("ÄRGER")), {1, 3}},
      {"Erschienen IS ?", QVariant(), {3}},
      {"Nr * 1.5 = ?", QVariant(3.0), {2}},
      {"Nr = ?", QVariant(qlonglong(2)), {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    auto rs = db->prepareRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST WHERE %1 ORDER BY Nr;")
                                       .arg(QLatin1String(c.where)));
    rs->requery({c.value});
    EXPECT_EQ(Numbers(*rs), c.rows);
  }
}

TEST_F(RequeryTest, MisuseCarriesTheEngineNumbers) {
  auto rs = db->prepareRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST WHERE Nr = ? OR Nr = ?;"));
  const struct {
    const char* what;
    std::function<void()> run;
    int number;
    bool listed;  // in the engine's error list, as a failure of the engine
  } cases[] = {
      {"fewer values", [&] { rs->requery({1}); }, dberr::kTooFewParameters, true},
      {"more values", [&] { rs->requery({1, 2, 3}); }, dberr::kUnknownField, true},
      {"a value no column holds", [&] { rs->requery({1, QPoint(1, 2)}); }, dberr::kTypeMismatch, true},
      {"a change", [&] { db->prepareRecordset(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr = ?;")); },
       dberr::kInvalidOperation, true},
      {"an unknown table", [&] { db->prepareRecordset(QStringLiteral("SELECT * FROM Fehlt WHERE Nr = ?;")); },
       dberr::kUnknownTable, true},
      {"two statements", [&] { db->prepareRecordset(QStringLiteral("SELECT 1; SELECT 2;")); },
       dberr::kTrailingCharacters, true},
      // Moves a record set cannot make, as moving back in a forward-only one.
      {"a record set opened, not prepared",
       [&] { db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST;"), Recordset::Type::ForwardOnly)->requery({}); },
       dberr::kNotSupported, false},
      {"a snapshot", [&] { db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST;"))->requery({}); },
       dberr::kNotSupported, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorNumberOf(c.run), c.number);
    if (!c.listed) continue;
    ASSERT_EQ(db->errors().size(), 1u);
    EXPECT_EQ(db->errors().front().number(), c.number);
  }
  // A failed run leaves no row and no binding behind.
  EXPECT_TRUE(rs->eof());
  rs->requery({1, 3});
  EXPECT_EQ(Numbers(*rs), (QList<int>{1, 3}));
  EXPECT_TRUE(db->errors().empty());
}

// A value's text is what its value gives as text, whatever the column
// holds, in a prepared run and in a snapshot alike.
TEST_F(RequeryTest, TextsAreThoseOfTheValues) {
  db->execute(QStringLiteral("CREATE TABLE Werte (Nr LONG, Zahl LONG, Text TEXT(20), Ja BIT, Wann DATETIME, "
                             "Frei MEMO, Klein BYTE);"));
  db->execute(QStringLiteral("INSERT INTO Werte (Nr, Zahl, Text, Ja, Wann, Frei, Klein) "
                             "VALUES (1, 42, 'Größe', -1, '1961-09-08', '', 7);"));
  db->execute(QStringLiteral("INSERT INTO Werte (Nr, Zahl, Text, Ja, Wann, Frei) "
                             "VALUES (2, -5, NULL, 0, '1961-09-08 10:11:12', 'x');"));
  // What other programs may have stored: a number as text, a text where a
  // number belongs, numbers beyond what the columns hold.
  sqlite3_exec(db->handle(), "INSERT INTO Werte VALUES (3, 'sieben', 12, 'ja', 'morgen', 2.5, 3.5);", nullptr, nullptr,
               nullptr);
  sqlite3_exec(db->handle(), "INSERT INTO Werte VALUES (4, 5000000000, 2.25, 1, 2.5, 9000000000, NULL);", nullptr,
               nullptr, nullptr);
  auto prepared = db->prepareRecordset(QStringLiteral("SELECT * FROM Werte WHERE Nr = ?;"));
  for (int nr = 1; nr <= 4; ++nr) {
    prepared->requery({nr});
    auto snapshot = db->openRecordset(QStringLiteral("SELECT * FROM Werte WHERE Nr = %1;").arg(nr));
    for (int c = 0; c < prepared->fieldCount(); ++c) {
      SCOPED_TRACE(QStringLiteral("%1/%2").arg(nr).arg(prepared->fieldName(c)).toStdString());
      EXPECT_EQ(prepared->text(c), prepared->value(c).toString());
      EXPECT_EQ(snapshot->text(c), prepared->value(c).toString());
    }
  }
  EXPECT_EQ(prepared->text(5), QStringLiteral("9000000000"));
  EXPECT_EQ(ErrorNumberOf([&] { prepared->text(7); }), dberr::kUnknownField);
  prepared->moveNext();
  EXPECT_EQ(ErrorNumberOf([&] { prepared->text(0); }), dberr::kNoCurrentRecord);
}

// Between two runs the table can go; the next run says it is gone.
TEST_F(RequeryTest, ATableDroppedBetweenRunsIsReportedUnknown) {
  auto rs = db->prepareRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST WHERE Nr = ?;"));
  rs->requery({1});
  EXPECT_EQ(Numbers(*rs), (QList<int>{1}));
  EXPECT_NO_THROW(db->execute(QStringLiteral("DROP TABLE HEFTLIST;")));
  EXPECT_EQ(ErrorNumberOf([&] { rs->requery({1}); }), dberr::kUnknownTable);
}

TEST_F(RequeryTest, APreparedRecordSetOutlivesItsDatabase) {
  auto rs = db->prepareRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST WHERE Nr = ?;"));
  rs->requery({2});
  const QString path = db->path();
  db->close();  // with the statement still on its row
  EXPECT_EQ(ErrorNumberOf([&] { rs->requery({1}); }), dberr::kObjectClosed);
  db.reset();
  rs.reset();
  EXPECT_NO_THROW(Database::open(path));
}

}  // namespace
