#include "core/databases.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "core/store.h"
#include "coreenv.h"
#include "faultydisk.h"
#include "platform/windowscope.h"

#include <gtest/gtest.h>

namespace {

using platform::mb::kNo;
using platform::mb::kYes;



void AddEntry(int nr, const QString& title) {
  RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'Autor %1', '%2', 1, 'I', 0, NULL);").arg(nr).arg(title));
  RunSql(QStringLiteral("INSERT INTO Details (Nr, Untertitel) VALUES (%1, 'U');").arg(nr));
  RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner) VALUES (%1, 'Z');").arg(nr));
  RunSql(QStringLiteral("INSERT INTO Status VALUES (%1, 3, 'gut');").arg(nr));
  RunSql(QStringLiteral("INSERT INTO Links VALUES (%1, 1, 99, 'x', 'y');").arg(nr));
}

int Dependents(int nr) {
  int n = 0;
  for (const char* t : {"Details", "Gestaltung", "Status", "Links"})
    n += QueryInt(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nr=%2;").arg(QLatin1String(t)).arg(nr));
  return n;
}

class ExecSqlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.openCollection();
    AddEntry(7, QStringLiteral("Die Dritte Macht"));
    AddEntry(8, QStringLiteral("Der Zweite"));
  }
  void Insert(int nr) {
    g_NewEntry = {nr, QStringLiteral("Neu"), QStringLiteral("Neuer Titel"), 0, QStringLiteral("- - -"), false, {}};
    BuildInsertEntrySql();
  }
  CoreEnv env;
};

TEST_F(ExecSqlTest, RunsAndReturnsZero) {
  Insert(9);
  EXPECT_EQ(ExecSql(g_SqlText), 0);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;")), 3);
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(ExecSqlTest, EditKeepingItsNumberReturnsOneSilently) {
  g_EditMode = true;
  g_OldEntry.Nr = 7;
  Insert(7);
  EXPECT_EQ(ExecSql(g_SqlText), kExecKeptNumber);
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler")).size(), 0);
}

TEST_F(ExecSqlTest, InsertingTakenNumberAsksAndYesClearsDependents) {
  g_EditMode = false;
  Insert(7);
  env.boxes.queue(kYes);
  EXPECT_EQ(ExecSql(g_SqlText), kExecOverwrite);
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  const auto& box = env.boxes.shown()[0];
  EXPECT_EQ(box.title, QStringLiteral("Vorhandenen Eintrag überschreiben"));
  EXPECT_EQ(box.text, QStringLiteral("Der Eintrag Nummer 7:\r\n\r\n'Die Dritte Macht'\r\n\r\n"
                                     "ist bereits in der Datenbank vorhanden.\r\nMöchtest Du den Datensatz ändern?"));
  EXPECT_EQ(box.style, platform::mb::kYesNo | platform::mb::kQuestion);
  // The stored row stays for the caller to overwrite; its dependents are gone.
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr=7;")), 1);
  EXPECT_EQ(Dependents(7), 0);
  EXPECT_EQ(Dependents(8), 4);
}

// The question lets events run: the shared record set that found the
// stored title is closed by then, free for any read an event makes.
TEST_F(ExecSqlTest, TheQuestionFindsTheSharedRecordSetClosed) {
  Insert(7);
  bool openWhileAsked = true;
  env.boxes.queue(kNo, [&openWhileAsked] { openWhileAsked = g_Recordset && g_Recordset->isOpen(); });
  EXPECT_EQ(ExecSql(g_SqlText), kExecDeclined);
  EXPECT_FALSE(openWhileAsked);
}

TEST_F(ExecSqlTest, DecliningChangesNothing) {
  Insert(7);
  env.boxes.queue(kNo);
  EXPECT_EQ(ExecSql(g_SqlText), kExecDeclined);
  EXPECT_EQ(Dependents(7), 4);
}

TEST_F(ExecSqlTest, RenumberingOntoTakenNumberDeletesOldRowOnYes) {
  g_EditMode = true;
  g_OldEntry.Nr = 8;
  Insert(7);
  env.boxes.queue(kYes);
  EXPECT_EQ(ExecSql(g_SqlText), kExecOverwrite);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr=8;")), 0);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr=7;")), 1);
  EXPECT_EQ(Dependents(7), 0);
  EXPECT_EQ(Dependents(8), 4);  // they move with the entry afterwards
}

TEST_F(ExecSqlTest, OverwriteInsideCallersTransactionCanBeUndone) {
  g_EditMode = true;
  g_OldEntry.Nr = 8;
  {
    platform::Transaction edit(*g_CollectionDb);
    Insert(7);
    env.boxes.queue(kYes);
    ASSERT_EQ(ExecSql(g_SqlText), kExecOverwrite);
    EXPECT_EQ(g_CollectionDb->transactionDepth(), 1);
    // The caller's overwrite fails: everything is rolled back with it.
  }
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr=8;")), 1);
  EXPECT_EQ(Dependents(7), 4);
}

// Outside a caller's transaction the clearing for an overwrite commits on its
// own; on a full disk that fails as a whole: nothing is cleared, no grid row
// is taken out, and the failure is logged and returned.
TEST_F(ExecSqlTest, OverwriteThatCannotBeStoredClearsNothing) {
  FaultyDisk disk;
  CloseDatabases();
  env.openCollection();  // through the disk that fails on demand
  int removed = 0;
  SetOverwriteRemovalHandler([&removed](int nr) { removed = nr; });
  Insert(7);
  env.boxes.queue(kYes);
  disk.fail(FaultyDisk::Fault::Full);
  EXPECT_EQ(ExecSql(g_SqlText), platform::dberr::kDiskFull);
  disk.heal();
  SetOverwriteRemovalHandler(nullptr);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(Dependents(7), 4);
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 3026]")).size(), 1);
}

TEST_F(ExecSqlTest, SilentWindowsReturnDuplicateWithoutQuestion) {
  for (const QString& caption : {QStringLiteral("Daten Import"), QStringLiteral("Detailinfo [#7]"),
                                QStringLiteral("Spalte füllen mit ...")}) {
    platform::RunningWindowScope running(caption);
    Insert(7);
    EXPECT_EQ(ExecSql(g_SqlText), kExecOverwrite) << caption.toStdString();
    EXPECT_EQ(ExecSql(QStringLiteral("UPDATE HEFTLIST SET Titel='' WHERE Nr=7;")), platform::dberr::kZeroLength);
  }
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_EQ(Dependents(7), 4);
  // Every error but the duplicate number is logged.
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 3022]")).size(), 0);
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 3315]")).size(), 3);
}

// A job below the windows is silent by a scope of its own, whatever window runs.
TEST_F(ExecSqlTest, SilentScopeReturnsDuplicateWithoutQuestion) {
  {
    const SilentSqlScope silent;
    Insert(7);
    EXPECT_EQ(ExecSql(g_SqlText), kExecOverwrite);
    EXPECT_EQ(ExecSql(QStringLiteral("UPDATE HEFTLIST SET Titel='' WHERE Nr=7;")), platform::dberr::kZeroLength);
  }
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_EQ(Dependents(7), 4);
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 3022]")).size(), 0);
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 3315]")).size(), 1);
  EXPECT_FALSE(ExecSqlIsSilent());
}

TEST_F(ExecSqlTest, CaptionTestsAreExact) {
  // Case and prefix matter: these windows are not silent.
  for (const QString& caption : {QStringLiteral("daten import"), QStringLiteral("Daten Import ..."),
                                QStringLiteral("DetailInfo"), QStringLiteral("Spalte fuellen")}) {
    platform::RunningWindowScope running(caption);
    EXPECT_FALSE(ExecSqlIsSilent()) << caption.toStdString();
  }
}

TEST_F(ExecSqlTest, EmptyAuthorShowsTheFieldName) {
  EXPECT_EQ(ExecSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (20, '', 'T', 0, 'I', 0, '');")),
            platform::dberr::kZeroLength);
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Das Feld 'Autor'\rmuß einen Text enthalten!"));
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Hinweis auf ein DB Problem"));
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler")).size(), 0);
}

TEST_F(ExecSqlTest, SyntaxErrorsAreLoggedWithTheStatement) {
  EXPECT_EQ(ExecSql(QStringLiteral("UPDATE HEFTLIST SET WHERE Nr=7;")), platform::dberr::kSyntaxUpdate);
  EXPECT_TRUE(env.boxes.shown().empty());
  const QStringList log = env.logLines();
  const int at = log.indexOf(QStringLiteral("[Fehler 3144]"));
  ASSERT_GT(at, 0);
  EXPECT_EQ(log[at - 1], g_SqlText);
  EXPECT_EQ(log.last(), g_SqlText);  // the description is followed by the statement
}

TEST_F(ExecSqlTest, OtherErrorsAreLoggedAndReturned) {
  EXPECT_EQ(ExecSql(QStringLiteral("DELETE FROM Nirgendwo WHERE Nr=1;")), platform::dberr::kUnknownTable);
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 3078]")).size(), 1);
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(ExecSqlTest, OnlyOneStatementRuns) {
  EXPECT_NE(ExecSql(QStringLiteral("DELETE FROM Status WHERE Nr=7; DELETE FROM Links WHERE Nr=7;")), 0);
  EXPECT_EQ(Dependents(7), 4);
}

TEST_F(ExecSqlTest, QuietAndCycleHelpers) {
  EXPECT_EQ(ExecSqlQuiet(QStringLiteral("UPDATE HEFTLIST SET Titel='' WHERE Nr=7;")), platform::dberr::kZeroLength);
  EXPECT_TRUE(g_SqlText.isEmpty());
  EXPECT_TRUE(env.boxes.shown().empty());

  g_CycleDb.reset();
  EXPECT_NE(ExecCycleSql(QStringLiteral("DELETE FROM ZyklusListe;")), 0);
  EXPECT_EQ(g_SqlText, QStringLiteral("DELETE FROM ZyklusListe;"));
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler")).size(), 0);
}

// A read opened through the core leaves its statement for the log, so a
// failure its caller records names the query as a failed change does.
TEST_F(ExecSqlTest, AReadLeavesItsStatementForTheLog) {
  const QString read = QStringLiteral("SELECT Titel FROM HEFTLIST WHERE Nr=7;");
  EXPECT_EQ(OpenRecordset(*g_CollectionDb, read)->value(0).toString(), QStringLiteral("Die Dritte Macht"));
  EXPECT_EQ(g_SqlText, read);

  const QString missing = QStringLiteral("SELECT * FROM Nirgendwo;");
  try {
    OpenRecordset(*g_CollectionDb, missing);
    ADD_FAILURE() << "the read did not fail";
  } catch (const platform::DbError& e) {
    WriteLog(e.number(), e.description());
  }
  const QStringList log = env.logLines();
  const int at = log.indexOf(QStringLiteral("[Fehler 3078]"));
  ASSERT_GT(at, 0);
  EXPECT_EQ(log[at - 1], missing);
}

TEST(SqlQuote, DoublesEverySingleQuote) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {"abc", "abc"}, {"O'Neil", "O''Neil"}, {"''", "''''"}, {"'a'", "''a''"}};
  for (const auto& c : cases) EXPECT_EQ(SqlQuote(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace
