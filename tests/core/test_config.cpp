/*
 * Checks how a collection's settings reach the globals, what the schema upgrade leaves in the
 * file, and how numbers are read from text. The database tests build a CoreEnv, open a collection,
 * change its tables by SQL and then call the reader or the upgrade again. The globals and the open
 * database are shared state, so a test that wants to see a value kept or reset first gives it a
 * marker value.
 */
#include "core/config.h"
#include "core/databases.h"
#include "core/globals.h"
#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "core/startup.h"
#include "coreenv.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {


TEST(ConfigTest, ShippedCollectionConfiguresThePerryRhodanList) {
  CoreEnv env;
  env.openCollection();
  EXPECT_EQ(g_SeriesName, QStringLiteral("Perry Rhodan"));
  EXPECT_EQ(g_ListKind, QStringLiteral("Heftromane"));
  EXPECT_EQ(g_LogoFile, QStringLiteral("Logo.svg"));
  EXPECT_EQ(g_SplashFile, QStringLiteral("Splash.svg"));
  EXPECT_EQ(g_MaxEdition, 5);
  EXPECT_EQ(g_MaxInhaltLength, 255);
  EXPECT_EQ(g_PictureFolder, g_DataFolder);
  EXPECT_EQ(g_ArchiveFolder, g_DataFolder);

  // The first collection is closed before the second is opened, so the list kind below must come
  // from the second file.
  CloseDatabases();
  env.openCollection(QStringLiteral("PR-TB.mdb"));
  EXPECT_EQ(g_ListKind, QStringLiteral("Taschenbücher"));
}

TEST(ConfigTest, LongConfigurationTextsAreCut) {
  CoreEnv env;
  env.openCollection();
  // Both texts are longer than their globals take: 40 characters are cut to 32, and 200 to 128.
  RunSql(QStringLiteral("UPDATE KONFIGURATION SET SeriesName='%1', ListKind=NULL, LogoFile='%2';")
          .arg(QString(40, QLatin1Char('S')), QString(200, QLatin1Char('L'))));
  // The marker differs from the "Heftromane" read at opening, so its survival shows that nothing
  // was assigned, neither the old text nor an empty one.
  g_ListKind = QStringLiteral("vorher");
  ReadKonfiguration();
  EXPECT_EQ(g_SeriesName, QString(32, QLatin1Char('S')));
  EXPECT_EQ(g_ListKind, QStringLiteral("vorher"));  // null leaves it
  EXPECT_EQ(g_LogoFile, QString(128, QLatin1Char('L')));
}

TEST(ConfigTest, MissingKonfigurationEndsTheProgram) {
  CoreEnv env;
  env.openCollection();
  RunSql(QStringLiteral("DROP TABLE KONFIGURATION;"));
  // The end of the program arrives as an exception here, which lets the test go on and look at the
  // one message shown before it.
  EXPECT_THROW(ReadKonfiguration(), platform::ProgramEnded);
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Probleme beim Öffnen der DB"));
  EXPECT_TRUE(env.boxes.shown()[0].text.contains(QStringLiteral("'Konfigurations'")));
}

TEST(ConfigTest, ParameterValues) {
  // The first column of a row is the key: 1 sets the highest edition, 2 the length of Inhalt. 5
  // and 255 are the defaults, which stay when a value is null, no number or out of range. The
  // range of key 2 is signed: -12 is taken, 40000 is not.
  struct Case {
    std::vector<const char*> rows;  // Parameter rows, in the order delivered
    int maxEdition;
    int maxInhalt;
  } cases[] = {
      {{"(1, 'x', '12')"}, 12, 255},
      {{"(1, 'x', '300')"}, 5, 255},    // does not fit a byte
      {{"(1, 'x', 'viele')"}, 5, 255},  // not a number: the default stays
      {{"(1, 'x', ' 7.5')"}, 8, 255},   // blanks skipped, halves to even
      {{"(1, 'x', '6.5abc')"}, 6, 255},
      {{"(1, 'x', NULL)"}, 5, 255},
      {{"(2, 'x', '1000')", "(2, 'x', '2000')"}, 5, 2000},  // the last row wins
      {{"(2, 'x', '40000')"}, 5, 255},
      {{"(2, 'x', '-12')"}, 5, -12},
      {{"(9, 'x', '1')", "(0, 'x', '1')"}, 5, 255},  // unknown keys
  };
  CoreEnv env;
  env.openCollection();
  for (const auto& c : cases) {
    // Each case starts from an empty table. ReadParameters also has to restore the defaults
    // itself: the first case leaves 12 in g_MaxEdition, and the second expects 5.
    RunSql(QStringLiteral("DELETE FROM Parameter;"));
    for (const char* row : c.rows) RunSql(QStringLiteral("INSERT INTO Parameter VALUES %1;").arg(QLatin1String(row)));
    ReadParameters();
    EXPECT_EQ(g_MaxEdition, c.maxEdition) << c.rows.front();
    EXPECT_EQ(g_MaxInhaltLength, c.maxInhalt) << c.rows.front();
  }
}

TEST(ConfigTest, FolderParameters) {
  CoreEnv env;
  env.openCollection();
  RunSql(QStringLiteral("INSERT INTO Parameter VALUES (3, 'PictureFolder', '/bilder');"));
  // A null folder counts as not given, so the archive folder stays the data folder.
  RunSql(QStringLiteral("INSERT INTO Parameter VALUES (4, 'ArchiveFolder', NULL);"));
  ReadParameters();
  EXPECT_EQ(g_PictureFolder, QStringLiteral("/bilder"));
  EXPECT_EQ(g_ArchiveFolder, g_DataFolder);
}

TEST(ConfigTest, MissingParameterTableKeepsDefaults) {
  CoreEnv env;
  env.openCollection();
  RunSql(QStringLiteral("DROP TABLE Parameter;"));
  // With 99 set before, a 5 afterwards shows that the default is assigned even though there is no
  // table to read. Unlike a missing KONFIGURATION, this shows no message.
  g_MaxEdition = 99;
  ReadParameters();
  EXPECT_EQ(g_MaxEdition, 5);
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST(ConfigTest, UpgradeAddsTablesOnceAndKeepsData) {
  CoreEnv env;
  env.openCollection();  // upgrades the shipped file
  for (const char* t : {"Gestaltung", "Status", "Links"}) EXPECT_TRUE(g_CollectionDb->tableExists(QLatin1String(t)));
  // This row must outlive the second upgrade; the count of 1 below would change if the table were
  // made anew or filled.
  RunSql(QStringLiteral("INSERT INTO Status VALUES (1, 2, 'x');"));
  UpgradeSchema();
  EXPECT_TRUE(g_SqlText.isEmpty());
  EXPECT_EQ(g_CollectionDb->openRecordset(QStringLiteral("SELECT COUNT(*) FROM Status;"))->value(0).toInt(), 1);
  auto idx = g_CollectionDb->openRecordset(
      QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name IN "
                     "('INS1','INS2','INL1','INL2');"));
  EXPECT_EQ(idx->value(0).toInt(), 4);
  // The new tables keep the declared limits.
  RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr) VALUES (1);"));
  // ExecSqlQuiet returns the engine's error number, so a refused statement can be compared
  // directly. Nr is unique in Gestaltung, and a text over the declared width is refused, not cut.
  EXPECT_EQ(ExecSqlQuiet(QStringLiteral("INSERT INTO Gestaltung (Nr) VALUES (1);")), platform::dberr::kDuplicateKey);
  EXPECT_EQ(ExecSqlQuiet(QStringLiteral("UPDATE Gestaltung SET RiZeObjekt='%1';").arg(QString(97, QLatin1Char('x')))),
            platform::dberr::kTextTooLong);
}

// The plan of a statement, read past the engine (which runs no EXPLAIN).
QString PlanOf(const char* sql) {
  // Stays null when the statement does not compile; the loop is then skipped, and finalizing a
  // null statement does nothing.
  sqlite3_stmt* plan = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(g_CollectionDb->handle(), (std::string("EXPLAIN QUERY PLAN ") + sql).c_str(), -1, &plan,
                               nullptr),
            SQLITE_OK);
  QString detail;
  // Column 3 of a query plan row is its readable detail, which names the index used.
  while (plan && sqlite3_step(plan) == SQLITE_ROW)
    detail += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))) + QLatin1Char(' ');
  sqlite3_finalize(plan);
  return detail;
}

TEST(ConfigTest, EntryRowsAreFoundByTheirNumber) {
  CoreEnv env;
  env.openCollection();
  // One check serves both statements, so it accepts either name: INS1 belongs to Status, INL1 to
  // Links.
  for (const char* sql : {"DELETE FROM Status WHERE Nr=5 AND ENum=1;", "SELECT * FROM Links WHERE Nr=5 AND ENum=2;"}) {
    const QString detail = PlanOf(sql);
    EXPECT_TRUE(detail.contains(QStringLiteral("INS1")) || detail.contains(QStringLiteral("INL1"))) << detail.toStdString();
  }
  // One property of every entry is read through its index, not by walking
  // every status row in number order.
  EXPECT_TRUE(PlanOf("SELECT Nr, StatusWert FROM Status WHERE ENum=5 ORDER BY Nr;").contains(QStringLiteral("INS2")));
  // A second start adds nothing.
  UpgradeSchema();
  // One row of figures for each of the four indexes; a repeated insert would make it more.
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1;")), 4);
}

TEST(ConfigTest, TheOutdatedPropertyFigureIsReplaced) {
  CoreEnv env;
  env.openCollection();
  // In sqlite_stat1 the first number is the row count, the second the average number of rows per
  // value of the index's first column. 1000000 / 100000 stands for 10 different values, 1000000 /
  // 52632 for about 19.
  RunSql(QStringLiteral("UPDATE sqlite_stat1 SET stat='1000000 100000' WHERE idx='INS2';"));
  UpgradeSchema();
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE idx='INS2' AND stat='1000000 52632';")), 1);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1;")), 4);
  // Figures of the user's own stay.
  RunSql(QStringLiteral("UPDATE sqlite_stat1 SET stat='500 7' WHERE idx='INS2';"));
  // The replacement goes by the exact old figure, not by the index name alone, so "500 7" passes
  // through.
  UpgradeSchema();
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE idx='INS2' AND stat='500 7';")), 1);
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    // Blanks are skipped even between digits, so "1 2" reads as 12. An exponent counts only with
    // digits after it: "2.5e2x" is 250, "7e" is 7. Without a digit the value is 0 and ok is false.
    const char* text;
    double value;
    bool ok;
  } cases[] = {{"12", 12, true},    {"  42abc", 42, true}, {"1 2", 12, true},   {"-3.25", -3.25, true},
               {"2.5e2x", 250, true}, {"7e", 7, true},      {"abc", 0, false},  {"", 0, false},
               {".5", 0.5, true},   {"+", 0, false}};
  for (const auto& c : cases) {
    // Preset to the opposite of what is expected, so a call that leaves ok untouched fails.
    bool ok = !c.ok;
    EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text), &ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // Ties go to the even neighbour, on the negative side too.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
}

}  // namespace
