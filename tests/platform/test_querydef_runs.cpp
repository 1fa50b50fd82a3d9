// A query prepared once and opened for one value after the other, as a job
// opens it per entry: a snapshot opening keeps its rows, a forward-only one
// reads them from the query's statement until the next opening, the names
// follow a table that changes between openings, and a value's text is the
// text of its value.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <memory>

#include "platform/database.h"
#include "dberrorof.h"
#include "testenv.h"

using platform::Database;
using platform::DbError;
using platform::Recordset;
namespace dberr = platform::dberr;

namespace {

class QueryDefRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::create(folder.file(QStringLiteral("Velmora.mdb")));
    db->execute(QStringLiteral("CREATE TABLE HEFTLIST (Nr LONG NOT NULL, Autor TEXT(25) COLLATE NOCASE, GL BIT, "
                               "Erschienen DATETIME, CONSTRAINT PrimaryKey PRIMARY KEY (Nr));"));
    db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (1, 'Ärger', -1, '1961-09-08');"));
    db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (2, 'Zebra', 0, '1961-09-15');"));
    db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (3, 'ärger', 0, NULL);"));
  }

  // The numbers of the rows of an opening.
  static QList<int> Numbers(Recordset& rs) {
    QList<int> seen;
    for (; !rs.eof(); rs.moveNext()) seen << rs.value(0).toInt();
    return seen;
  }

  std::unique_ptr<Recordset> OpenFor(platform::QueryDef& query, const QVariant& value,
                                     Recordset::Type type = Recordset::Type::Snapshot) {
    query.setParameter(0, value);
    return query.openRecordset(type);
  }

  TempFolder folder;
  std::unique_ptr<Database> db;
};

// Openings one after the other, an earlier one still held: each keeps the
// rows and the values it was opened with, whatever is written meanwhile.
TEST_F(QueryDefRunsTest, EachOpeningKeepsItsRows) {
  auto query = db->createQueryDef(QStringLiteral("SELECT Nr, Autor, GL, Erschienen FROM HEFTLIST WHERE Nr >= ? "
                                                 "ORDER BY Nr;"));
  auto second = OpenFor(*query, 2);
  auto first = OpenFor(*query, 1);
  auto none = OpenFor(*query, 4);
  db->execute(QStringLiteral("UPDATE HEFTLIST SET Autor='Neu' WHERE Nr=2;"));
  db->execute(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=1;"));
  EXPECT_TRUE(none->bof() && none->eof());
  EXPECT_EQ(second->value(QStringLiteral("autor")).toString(), QStringLiteral("Zebra"));
  EXPECT_EQ(second->value(2), QVariant(false));
  EXPECT_EQ(second->value(3), QVariant(QDate(1961, 9, 15)));
  EXPECT_EQ(second->fieldName(3), QStringLiteral("Erschienen"));
  EXPECT_EQ(Numbers(*second), (QList<int>{2, 3}));
  EXPECT_EQ(first->value(1).toString(), QStringLiteral("Ärger"));
  EXPECT_EQ(Numbers(*first), (QList<int>{1, 2, 3}));
  EXPECT_EQ(Numbers(*OpenFor(*query, 1)), (QList<int>{2, 3}));
}

// A forward-only opening reads its rows from the query's statement: the
// next opening takes it over, and the row the earlier one stands on stays
// readable, with nothing after it.
TEST_F(QueryDefRunsTest, AForwardOnlyOpeningReadsUntilTheNextOne) {
  auto query = db->createQueryDef(QStringLiteral("SELECT Nr, Autor, GL, Erschienen FROM HEFTLIST WHERE Nr >= ? "
                                                 "ORDER BY Nr;"));
  const auto forward = Recordset::Type::ForwardOnly;
  auto rs = OpenFor(*query, 2, forward);
  EXPECT_EQ(rs->value(QStringLiteral("autor")).toString(), QStringLiteral("Zebra"));
  EXPECT_EQ(rs->value(2), QVariant(false));
  EXPECT_EQ(rs->value(3), QVariant(QDate(1961, 9, 15)));
  EXPECT_EQ(ErrorNumberOf([&] { rs->moveFirst(); }), dberr::kNotSupported);
  EXPECT_EQ(Numbers(*rs), (QList<int>{2, 3}));
  EXPECT_EQ(rs->recordCount(), 2);
  EXPECT_TRUE(OpenFor(*query, 4, forward)->eof());

  auto earlier = OpenFor(*query, 1, forward);
  earlier->moveNext();
  auto later = OpenFor(*query, 1, forward);
  EXPECT_EQ(earlier->value(1).toString(), QStringLiteral("Zebra"));
  EXPECT_EQ(earlier->text(3), QVariant(QDate(1961, 9, 15)).toString());
  earlier->moveNext();
  EXPECT_TRUE(earlier->eof());
  EXPECT_EQ(Numbers(*later), (QList<int>{1, 2, 3}));
  // Read to its end, a record set keeps its last row.
  auto last = OpenFor(*query, 1, forward);
  last->moveLast();
  EXPECT_EQ(last->value(1).toString(), QStringLiteral("ärger"));

  query->setMaxRecords(2);
  EXPECT_EQ(Numbers(*OpenFor(*query, 1, forward)), (QList<int>{1, 2}));
}

// A forward-only opening left on a row outlives its query and its
// database without harm, and the file is free again after them.
TEST_F(QueryDefRunsTest, AForwardOnlyOpeningOutlivesItsQueryAndDatabase) {
  auto query = db->createQueryDef(QStringLiteral("SELECT Nr, Autor FROM HEFTLIST WHERE Nr >= ? ORDER BY Nr;"));
  auto rs = OpenFor(*query, 1, Recordset::Type::ForwardOnly);
  query.reset();
  EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Ärger"));
  rs->moveNext();
  EXPECT_TRUE(rs->eof());

  query = db->createQueryDef(QStringLiteral("SELECT Nr, Autor FROM HEFTLIST WHERE Nr >= ? ORDER BY Nr;"));
  rs = OpenFor(*query, 1, Recordset::Type::ForwardOnly);
  const QString path = db->path();
  db->close();
  EXPECT_FALSE(rs->isOpen());
  EXPECT_EQ(ErrorNumberOf([&] { OpenFor(*query, 1, Recordset::Type::ForwardOnly); }), dberr::kObjectClosed);
  db.reset();
  rs.reset();
  query.reset();
  EXPECT_NO_THROW(Database::open(path));
}

// Between two openings the table can change or go: the next opening reads
// the columns it has then, or says it is gone.
TEST_F(QueryDefRunsTest, ATableChangedBetweenOpeningsIsReadAsItIsThen) {
  auto query = db->createQueryDef(QStringLiteral("SELECT * FROM HEFTLIST WHERE Nr = ?;"));
  EXPECT_EQ(OpenFor(*query, 1)->fieldCount(), 4);
  auto forward = OpenFor(*query, 2, Recordset::Type::ForwardOnly);
  ASSERT_EQ(sqlite3_exec(db->handle(), "ALTER TABLE HEFTLIST ADD COLUMN Notiz TEXT(20);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  db->execute(QStringLiteral("UPDATE HEFTLIST SET Notiz='neu' WHERE Nr=2;"));
  OpenFor(*query, 1);  // the opening that finds the table changed
  auto rs = OpenFor(*query, 2);
  ASSERT_EQ(rs->fieldCount(), 5);
  EXPECT_EQ(rs->fieldName(4), QStringLiteral("Notiz"));
  EXPECT_EQ(rs->value(4).toString(), QStringLiteral("neu"));
  EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Zebra"));
  // The opening before the change keeps its row as it read it.
  ASSERT_EQ(forward->fieldCount(), 4);
  EXPECT_EQ(forward->value(1).toString(), QStringLiteral("Zebra"));
  forward = OpenFor(*query, 2, Recordset::Type::ForwardOnly);
  ASSERT_EQ(forward->fieldCount(), 5);
  EXPECT_EQ(forward->text(4), QStringLiteral("neu"));

  forward.reset();  // a statement on its row keeps its table from being dropped
  EXPECT_NO_THROW(db->execute(QStringLiteral("DROP TABLE HEFTLIST;")));
  EXPECT_EQ(ErrorNumberOf([&] { OpenFor(*query, 1); }), dberr::kUnknownTable);
  ASSERT_EQ(db->errors().size(), 1u);
  EXPECT_EQ(db->errors().front().number(), dberr::kUnknownTable);
}

// A value's text is what its value gives as text, whatever the column
// holds, in a snapshot and a forward-only opening and in a record set
// opened from the text alike.
TEST_F(QueryDefRunsTest, TextsAreThoseOfTheValues) {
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
  auto query = db->createQueryDef(QStringLiteral("SELECT * FROM Werte WHERE Nr = ?;"));
  auto forwardQuery = db->createQueryDef(QStringLiteral("SELECT * FROM Werte WHERE Nr = ?;"));
  std::unique_ptr<Recordset> prepared;
  std::unique_ptr<Recordset> forward;
  int numbers = 0;
  for (int nr = 1; nr <= 4; ++nr) {
    prepared = OpenFor(*query, nr);
    forward = OpenFor(*forwardQuery, nr, Recordset::Type::ForwardOnly);
    auto opened = db->openRecordset(QStringLiteral("SELECT * FROM Werte WHERE Nr = %1;").arg(nr),
                                    Recordset::Type::ForwardOnly);
    for (int c = 0; c < prepared->fieldCount(); ++c) {
      SCOPED_TRACE(QStringLiteral("%1/%2").arg(nr).arg(prepared->fieldName(c)).toStdString());
      const QString expected = prepared->value(c).toString();
      EXPECT_EQ(prepared->text(c), expected);
      EXPECT_EQ(forward->text(c), expected);
      EXPECT_EQ(forward->value(c), prepared->value(c));
      EXPECT_EQ(opened->text(c), expected);
      // A whole number stored as one is read without its text, as its value.
      if (const std::optional<qint64> number = forward->statementWholeNumber(c)) {
        EXPECT_EQ(QString::number(*number), expected);
        ++numbers;
      }
    }
  }
  // Nr of every row, 42, 7, -5 and the cut 5000000000; not a yes/no, a
  // number in a text or memo column, a fraction or a null.
  EXPECT_EQ(numbers, 8);
  for (Recordset* rs : {prepared.get(), forward.get()}) {
    EXPECT_EQ(rs->text(5), QStringLiteral("9000000000"));
    EXPECT_EQ(ErrorNumberOf([&] { rs->text(7); }), dberr::kUnknownField);
    rs->moveNext();
    EXPECT_EQ(ErrorNumberOf([&] { rs->text(0); }), dberr::kNoCurrentRecord);
  }
}

// A text of a forward-only opening as the engine holds it, while the row is
// in the statement; nothing for numbers, dates, nulls and a row kept.
TEST_F(QueryDefRunsTest, StatementTextBytesAreTheTextsWhereTheyLie) {
  auto query = db->createQueryDef(QStringLiteral("SELECT Nr, Autor, GL, Erschienen FROM HEFTLIST WHERE Nr >= ? "
                                                 "ORDER BY Nr;"));
  auto rs = OpenFor(*query, 1, Recordset::Type::ForwardOnly);
  EXPECT_EQ(rs->statementTextBytes(1), QByteArrayView("\xC3\x84rger"));
  for (int c : {0, 2, 3}) EXPECT_EQ(rs->statementTextBytes(c), std::nullopt) << c;
  EXPECT_EQ(ErrorNumberOf([&] { rs->statementTextBytes(4); }), dberr::kUnknownField);
  rs->moveNext();
  rs->moveNext();
  EXPECT_EQ(rs->statementTextBytes(1), QByteArrayView("\xC3\xA4rger"));
  EXPECT_EQ(rs->statementTextBytes(3), std::nullopt);  // null
  auto earlier = OpenFor(*query, 2, Recordset::Type::ForwardOnly);
  auto later = OpenFor(*query, 2, Recordset::Type::ForwardOnly);
  // The row kept by the record set itself: read by its text.
  EXPECT_EQ(earlier->statementTextBytes(1), std::nullopt);
  EXPECT_EQ(earlier->text(1), QStringLiteral("Zebra"));
  EXPECT_EQ(later->statementTextBytes(1), QByteArrayView("Zebra"));
  later->moveLast();
  EXPECT_EQ(ErrorNumberOf([&] { later->moveNext(); later->statementTextBytes(1); }), dberr::kNoCurrentRecord);
  EXPECT_EQ(ErrorNumberOf([&] { OpenFor(*query, 1)->statementTextBytes(1); }), dberr::kNotSupported);
  EXPECT_EQ(ErrorNumberOf([&] { OpenFor(*query, 1)->statementWholeNumber(0); }), dberr::kNotSupported);
  EXPECT_EQ(earlier->statementWholeNumber(0), std::nullopt);  // the row kept
  EXPECT_EQ(ErrorNumberOf([&] { later->statementWholeNumber(0); }), dberr::kNoCurrentRecord);
}

// Reads held on one read of the file see every change made meanwhile; the
// hold ends with the outermost, and then a table can be dropped again.
TEST_F(QueryDefRunsTest, HeldReadsSeeChangesAndLetGoOfTheFile) {
  db->execute(QStringLiteral("CREATE TABLE Leer (Nr LONG);"));
  db->execute(QStringLiteral("CREATE TABLE Auch (Nr LONG);"));
  auto query = db->createQueryDef(QStringLiteral("SELECT Nr, Autor FROM HEFTLIST WHERE Nr >= ? ORDER BY Nr;"));
  {
    const platform::HeldReads reads(*db);
    { const platform::HeldReads inner(*db); }
    EXPECT_EQ(Numbers(*OpenFor(*query, 1, Recordset::Type::ForwardOnly)), (QList<int>{1, 2, 3}));
    db->execute(QStringLiteral("UPDATE HEFTLIST SET Autor='Neu' WHERE Nr=2;"));
    db->execute(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=1;"));
    auto rs = OpenFor(*query, 1, Recordset::Type::ForwardOnly);
    EXPECT_EQ(rs->text(1), QStringLiteral("Neu"));
    EXPECT_EQ(Numbers(*rs), (QList<int>{2, 3}));
    // Still held after the inner one ended.
    EXPECT_NE(ErrorNumberOf([&] { db->execute(QStringLiteral("DROP TABLE Leer;")); }), 0);
  }
  db->execute(QStringLiteral("DROP TABLE Leer;"));
  {
    // Held when the database closes: the file is free after it.
    const platform::HeldReads reads(*db);
    db->close();
  }
  db = Database::open(folder.file(QStringLiteral("Velmora.mdb")));
  db->execute(QStringLiteral("DROP TABLE Auch;"));
  EXPECT_EQ(Numbers(*db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST ORDER BY Nr;"))), (QList<int>{2, 3}));
}

}  // namespace
