// Read queries prepared once and opened with other parameter values: the
// same rows and the same refusals as the statement written out.

#include <gtest/gtest.h>

#include <QDate>
#include <QVariantList>

#include <map>
#include <memory>

#include "platform/database.h"
#include "dberrorof.h"
#include "testenv.h"

using platform::Database;
using platform::DbError;
namespace dberr = platform::dberr;

namespace {

// Every row of a record set, its values joined.
QStringList Rows(platform::Recordset& rs) {
  // Reading moves the record set to its end, so it can be listed only once. Nulls get a mark of
  // their own to keep them apart from empty texts.
  QStringList rows;
  for (; !rs.eof(); rs.moveNext()) {
    QStringList values;
    for (int i = 0; i < rs.fieldCount(); ++i)
      values << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toString());
    rows << values.join(QLatin1Char('|'));
  }
  return rows;
}

class QueryDefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sample rows carry the edge cases: two authors that differ only in the case of an umlaut,
    // yes/no values stored as -1 and 0, and a number without a status.
    db = Database::create(folder.file(QStringLiteral("Velmora.mdb")));
    for (const char* sql : {
             "CREATE TABLE HEFTLIST (Nr LONG NOT NULL, Autor TEXT(25) COLLATE NOCASE, Titel TEXT(50) COLLATE NOCASE, "
             "GL BIT, CONSTRAINT PrimaryKey PRIMARY KEY (Nr));",
             "CREATE TABLE Details (Nr LONG NOT NULL, Ersterscheinung DATETIME);",
             "CREATE TABLE Status (Nr LONG, ENum LONG, StatusWert TEXT(128) COLLATE NOCASE);",
             "INSERT INTO HEFTLIST VALUES (1, 'Ärger', 'Eins', -1);",
             "INSERT INTO HEFTLIST VALUES (2, 'Zebra', 'Zwei', 0);",
             "INSERT INTO HEFTLIST VALUES (3, 'ärger', 'Drei', -1);",
             "INSERT INTO Details VALUES (2, '1961-09-08');",
             "INSERT INTO Status VALUES (1, 3, 'gut');",
             "INSERT INTO Status VALUES (3, 3, 'sehr gut');",
         })
      db->execute(QString::fromUtf8(sql));
  }

  // Declared before the database and so destroyed after it: the file is closed before its folder
  // goes.
  TempFolder folder;
  std::unique_ptr<Database> db;
};

TEST_F(QueryDefTest, EachOpeningGivesTheRowsOfTheStatementWrittenOut) {
  // Each row pairs a prepared text and its value with the same statement written out. True has to
  // match the stored -1 and false the 0, and the null value finds no rows, since a comparison with
  // NULL is never true.
  struct Case {
    const char* prepared;
    QVariant value;
    const char* writtenOut;
  } cases[] = {
      {"SELECT StatusWert FROM Status WHERE ENum=3 AND Nr=?;", 1, "SELECT StatusWert FROM Status WHERE ENum=3 AND Nr=1;"},
      {"SELECT StatusWert FROM Status WHERE ENum=3 AND Nr=?;", 2, "SELECT StatusWert FROM Status WHERE ENum=3 AND Nr=2;"},
      {"SELECT StatusWert FROM Status WHERE ENum=3 AND Nr=?;", 3, "SELECT StatusWert FROM Status WHERE ENum=3 AND Nr=3;"},
      // German text order and case, as everywhere in the engine
      {"SELECT Nr, Titel FROM HEFTLIST WHERE Autor=? ORDER BY Titel;", QStringLiteral("ÄRGER"),
       "SELECT Nr, Titel FROM HEFTLIST WHERE Autor='ÄRGER' ORDER BY Titel;"},
      {"SELECT Nr FROM HEFTLIST WHERE GL=? ORDER BY Nr;", true, "SELECT Nr FROM HEFTLIST WHERE GL=-1 ORDER BY Nr;"},
      {"SELECT Nr FROM HEFTLIST WHERE GL=? ORDER BY Nr;", false, "SELECT Nr FROM HEFTLIST WHERE GL=0 ORDER BY Nr;"},
      {"SELECT Nr, Ersterscheinung FROM Details WHERE Ersterscheinung=?;", QDate(1961, 9, 8),
       "SELECT Nr, Ersterscheinung FROM Details WHERE Ersterscheinung='1961-09-08';"},
      {"SELECT Nr FROM HEFTLIST WHERE Nr>?;", 1.5, "SELECT Nr FROM HEFTLIST WHERE Nr>1.5;"},
      {"SELECT Nr FROM HEFTLIST WHERE Titel=?;", QVariant(), "SELECT Nr FROM HEFTLIST WHERE Titel=NULL;"},
  };
  // One query per text, opened again for each of its values.
  std::map<std::string, std::unique_ptr<platform::QueryDef>> queries;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writtenOut);
    // Rows with the same text share one query, so the three status rows set 1, 2 and 3 in turn on
    // a single prepared statement. A value or row left over from the opening before would show.
    auto& query = queries[c.prepared];
    if (!query) query = db->createQueryDef(QString::fromUtf8(c.prepared));
    EXPECT_EQ(query->parameterCount(), 1);
    query->setParameter(0, c.value);
    auto prepared = query->openRecordset();
    auto written = db->openRecordset(QString::fromUtf8(c.writtenOut));
    EXPECT_EQ(prepared->recordCount(), written->recordCount());
    // Kept as a list because the record set is at its end afterwards and the rows are compared
    // twice.
    const QStringList expected = Rows(*written);
    EXPECT_EQ(Rows(*prepared), expected);
    // A value stays until it is set again.
    EXPECT_EQ(Rows(*query->openRecordset()), expected);
  }
}

TEST_F(QueryDefTest, MaxRecordsKeepsTheFirstRecords) {
  auto query = db->createQueryDef(QStringLiteral("SELECT Nr, Autor FROM HEFTLIST WHERE Nr>=? ORDER BY Nr;"));
  query->setParameter(0, 1);
  const QStringList all = Rows(*query->openRecordset());
  ASSERT_EQ(all.size(), 3);
  // 4 asks for more than the three rows there are, and 0 means no limit. Coming last, it also
  // shows that an earlier limit can be lifted again.
  for (int max : {1, 2, 3, 4, 0}) {
    SCOPED_TRACE(max);
    query->setMaxRecords(max);
    auto rs = query->openRecordset();
    // With three rows, a limit of 2 gives 2, while 4 and 0 both give 3.
    const qsizetype n = max == 0 ? all.size() : std::min<qsizetype>(max, all.size());
    EXPECT_EQ(rs->recordCount(), n);
    EXPECT_EQ(Rows(*rs), all.mid(0, n));
  }
}

TEST_F(QueryDefTest, RefusesWhatOpenRecordsetRefuses) {
  for (const char* sql : {
           "SELECT Nr FROM HEFTLIST WHERE Nr=?; DELETE FROM HEFTLIST;",
           "DELETE FROM HEFTLIST WHERE Nr=?;",
           "SELECT Nr FROM Nirgends WHERE Nr=?;",
           "SELECT Nr FROM HEFTLIST WHERE Nr = = ?;",
           "",
       }) {
    SCOPED_TRACE(sql);
    const QString text = QString::fromUtf8(sql);
    // The number is taken from the direct opening, so the test demands the same refusal from both
    // ways without fixing which one it is.
    const int expected = ErrorNumberOf([&] { db->openRecordset(text); });
    // 0 would mean that nothing was refused, and two successes would then pass as equal.
    EXPECT_NE(expected, 0);
    EXPECT_EQ(ErrorNumberOf([&] { db->createQueryDef(text); }), expected);
    // Just one error is listed although two calls failed, so the list holds the latest failure and
    // does not pile up.
    ASSERT_EQ(db->errors().size(), 1u);
    EXPECT_EQ(db->errors().front().number(), expected);
  }
  // The statement after the first one never ran.
  EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;"))->value(0).toInt(), 3);
}

TEST_F(QueryDefTest, ParametersAreCheckedAndTheQueryEndsWithItsDatabase) {
  auto query = db->createQueryDef(QStringLiteral("SELECT Titel FROM HEFTLIST WHERE Nr=? OR Nr=?;"));
  EXPECT_EQ(query->parameterCount(), 2);
  // Positions count from 0, so two parameters allow 0 and 1; 2 is the first one beyond them.
  EXPECT_EQ(ErrorNumberOf([&] { query->setParameter(2, 1); }), dberr::kUnknownField);
  EXPECT_EQ(ErrorNumberOf([&] { query->setParameter(-1, 1); }), dberr::kUnknownField);
  // A list is no single value that a column could be compared with.
  EXPECT_EQ(ErrorNumberOf([&] { query->setParameter(0, QVariantList{1, 2}); }), dberr::kTypeMismatch);
  query->setParameter(0, 1);
  query->setParameter(1, 3);
  EXPECT_EQ(Rows(*query->openRecordset()), (QStringList{QStringLiteral("Eins"), QStringLiteral("Drei")}));

  EXPECT_TRUE(query->isOpen());
  // Closing the database ends the query too: the object still exists, but opening it or setting a
  // value is refused as closed.
  db->close();
  EXPECT_FALSE(query->isOpen());
  EXPECT_EQ(ErrorNumberOf([&] { query->openRecordset(); }), dberr::kObjectClosed);
  EXPECT_EQ(ErrorNumberOf([&] { query->setParameter(0, 2); }), dberr::kObjectClosed);
  db.reset();
  // The query is released last on purpose, since it must not reach back into a database that is
  // already gone.
  query.reset();  // after its database: nothing left to let go
  // Opening the file again shows that neither object left it unusable.
  EXPECT_NO_THROW(Database::open(folder.file(QStringLiteral("Velmora.mdb"))));
}

}  // namespace
