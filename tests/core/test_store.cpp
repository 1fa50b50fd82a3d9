/*
 * Exercises the store functions against a collection seeded afresh for each test, checking their
 * results and the rows they leave behind. Entries travel through two globals: a test fills
 * g_NewEntry, a Build call turns it into the statement in g_SqlText, and the matching Row call
 * then changes the table, so the order matters. Deletes must take an entry out of five tables or
 * leave it whole, which triggers and a simulated full disk put to the test.
 */
#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/store.h"
#include "coreenv.h"
#include "faultydisk.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {



class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.openCollection();
    for (int nr : {3, 7, 12}) {
      // One arg call fills both %1, so entry 7 gets the title T7, which the range test filters on.
      RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'A', 'T%1', 0, 'I', 0, NULL);").arg(nr));
      RunSql(QStringLiteral("INSERT INTO Details (Nr) VALUES (%1);").arg(nr));
      RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr) VALUES (%1);").arg(nr));
      for (int e = 1; e <= 19; ++e) RunSql(QStringLiteral("INSERT INTO Status VALUES (%1, %2, '');").arg(nr).arg(e));
      RunSql(QStringLiteral("INSERT INTO Links VALUES (%1, 1, 3, 'L', 'S');").arg(nr));
      RunSql(QStringLiteral("INSERT INTO Links VALUES (%1, 2, 7, 'L', 'S');").arg(nr));
    }
  }
  // Counts the entry's rows over the five tables. A seeded entry has 1 + 1 + 1 + 19 + 2 = 24, the
  // last two numbers being its status rows and its links.
  int RowsOf(int nr) {
    int n = 0;
    for (const char* t : {"HEFTLIST", "Details", "Gestaltung", "Status", "Links"})
      n += QueryInt(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nr=%2;").arg(QLatin1String(t)).arg(nr));
    return n;
  }
  CoreEnv env;
};

TEST_F(StoreTest, InsertAndUpdateStatementsStoreTheEntry) {
  // The texts carry their apostrophes already doubled, because the build puts them between quotes
  // unchanged; read back from the table they are single again.
  g_NewEntry = {42, QStringLiteral("O''Brien"), QStringLiteral("Der ''Titel''"), 3, QStringLiteral("XII"), true,
                QStringLiteral("Rand''bemerkung")};
  BuildInsertEntrySql();
  EXPECT_EQ(g_SqlText, QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) "
                                      "VALUES (42, 'O''Brien', 'Der ''Titel''', 3, 'XII', 255, 'Rand''bemerkung');"));
  EXPECT_EQ(InsertEntryRow(), 0);
  auto rs = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST WHERE Nr=42;"));
  EXPECT_EQ(rs->value(QStringLiteral("Autor")).toString(), QStringLiteral("O'Brien"));
  EXPECT_EQ(rs->value(QStringLiteral("Titel")).toString(), QStringLiteral("Der 'Titel'"));
  EXPECT_EQ(rs->value(QStringLiteral("GL")).toBool(), true);

  // The other fields keep their values from the insert, so the update repeats them. The flag was
  // written as 255 for true and is now written as 0.
  g_NewEntry.GL = false;
  g_NewEntry.Auflage = 0;
  BuildUpdateEntrySql();
  EXPECT_EQ(g_SqlText, QStringLiteral("UPDATE HEFTLIST SET Nr=42, Autor='O''Brien', Titel='Der ''Titel''', "
                                      "Zyklus='XII', Auflage=0, GL=0, Bemerkung='Rand''bemerkung' WHERE Nr=42;"));
  EXPECT_EQ(UpdateEntryRow(), 0);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr=42 AND GL=0 AND Auflage=0;")), 1);
}

TEST_F(StoreTest, DeleteEntryRemovesAllFiveTables) {
  EXPECT_EQ(RowsOf(7), 24);
  EXPECT_EQ(DeleteEntry(7), 0);
  EXPECT_EQ(RowsOf(7), 0);
  // Entry 3 keeps its link to 7 too: the delete goes by the owner of a link, not by its target.
  EXPECT_EQ(RowsOf(3), 24);
}

TEST_F(StoreTest, DeleteEntryWithoutDependentsSucceeds) {
  // With no rows in the other four tables, deletes that hit nothing must not count as failures.
  RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (50, 'A', 'T', 0, 'I', 0, NULL);"));
  EXPECT_EQ(DeleteEntry(50), 0);
  EXPECT_EQ(RowsOf(50), 0);
}

TEST_F(StoreTest, FailedDeleteLeavesTheEntryWhole) {
  // A trigger makes the list delete fail; the dependents must survive it.
  RunSql(QStringLiteral("CREATE TRIGGER nodel BEFORE DELETE ON HEFTLIST BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;"));
  EXPECT_NE(DeleteEntry(7), 0);
  EXPECT_EQ(RowsOf(7), 24);
  // The first trigger has to go, or the next delete could stop at HEFTLIST again and never show
  // what a failure at Links does.
  RunSql(QStringLiteral("DROP TRIGGER nodel;"));

  // A failure in a later table undoes the earlier deletes too.
  RunSql(QStringLiteral("CREATE TRIGGER nolinks BEFORE DELETE ON Links BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;"));
  EXPECT_NE(DeleteEntry(7), 0);
  EXPECT_EQ(RowsOf(7), 24);
}

TEST_F(StoreTest, RenumberMovesDependentsButNotLinksPointingAtTheEntry) {
  // The list row is swapped by hand, which leaves the other four tables to the two calls: 1 new
  // row and 23 moved ones make 24.
  RunSql(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=7;"));
  RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (70, 'A', 'T', 0, 'I', 0, NULL);"));
  EXPECT_EQ(RenumberEntryDetails(7, 70), 0);
  EXPECT_EQ(RenumberEntryAttributes(7, 70), 0);
  EXPECT_EQ(RowsOf(70), 24);
  EXPECT_EQ(RowsOf(7), 0);
  // Links of other entries that point at 7 keep their target.
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Links WHERE LinkNum=7;")), 3);
}

TEST_F(StoreTest, NumberRange) {
  int lo = -1, hi = -1;
  GetNrRange(QStringLiteral(";"), lo, hi);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 12);
  GetNrRange(QStringLiteral("WHERE Titel='T7';"), lo, hi);
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 7);
  // No match gives 0 and 0, overwriting the 7s of the call before, while an unknown column throws
  // instead of passing for an empty range.
  GetNrRange(QStringLiteral("WHERE Nr>100;"), lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_THROW(GetNrRange(QStringLiteral("WHERE Unbekannt=1;"), lo, hi), platform::DbError);
}

TEST_F(StoreTest, StampLastChangeKeepsOneRow) {
  StampLastChange(3);
  StampLastChange(3);
  auto rs = g_CollectionDb->openRecordset(QStringLiteral("SELECT StatusWert FROM Status WHERE Nr=3 AND ENum=1;"));
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d um \\d\\d:\\d\\d:\\d\\d$"))
                  .match(rs->value(0).toString())
                  .hasMatch())
      << rs->value(0).toString().toStdString();
  EXPECT_TRUE(g_SqlText.isEmpty());
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status WHERE Nr=3;")), 19);
}

// On a full disk the units of the store fail as a whole and by their result:
// nothing throws, the entry stays whole, the failed delete is logged and the
// stamp fails silently.
class StoreOnAFullDiskTest : public StoreTest {
 protected:
  QString StampOf(int nr) {
    auto rs =
        g_CollectionDb->openRecordset(QStringLiteral("SELECT StatusWert FROM Status WHERE Nr=%1 AND ENum=1;").arg(nr));
    return rs->value(0).toString();
  }
  FaultyDisk disk;
};

TEST_F(StoreOnAFullDiskTest, UnitsFailWholeAndByResult) {
  // A known old stamp, written while the disk still works, so that any change to it would show.
  RunSql(QStringLiteral("UPDATE Status SET StatusWert='2001-02-03 um 04:05:06' WHERE Nr=3 AND ENum=1;"));
  disk.fail(FaultyDisk::Fault::Full);
  EXPECT_EQ(DeleteEntry(7), platform::dberr::kDiskFull);
  StampLastChange(3);
  EXPECT_GT(disk.failedWrites(), 0);
  disk.heal();

  EXPECT_EQ(RowsOf(7), 24);
  EXPECT_EQ(StampOf(3), QStringLiteral("2001-02-03 um 04:05:06"));
  // The failed delete must not leave its transaction open, or the retry below would run inside it.
  EXPECT_EQ(g_CollectionDb->transactionDepth(), 0);
  const QStringList log = env.logLines();
  // indexOf gives -1 for a missing line, and the line before is read as well, so the position must
  // be above 0. COMMIT standing there means the error was logged for the commit, not for one of
  // the deletes.
  const int at = int(log.indexOf(QStringLiteral("[Fehler 3026]")));
  ASSERT_GT(at, 0) << log.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(log[at - 1], QStringLiteral("COMMIT"));
  EXPECT_EQ(log[at + 1], QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger."));
  EXPECT_EQ(log.filter(QStringLiteral("[Fehler")).size(), 1);  // the stamp is silent
  EXPECT_TRUE(env.boxes.shown().empty());

  // With room again the same units go through.
  EXPECT_EQ(DeleteEntry(7), 0);
  EXPECT_EQ(RowsOf(7), 0);
  StampLastChange(3);
  EXPECT_NE(StampOf(3), QStringLiteral("2001-02-03 um 04:05:06"));
}

}  // namespace
