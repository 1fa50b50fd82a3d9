#include "core/databases.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "core/store.h"
#include "coreenv.h"
#include "faultydisk.h"
#include "platform/windowscope.h"

#include <gtest/gtest.h>

#include <optional>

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

// A statement prepared once and run with values bound fails as its text
// with the values written in would: the same result, the same question or
// message, and the same log record, naming the statement with its values.
TEST_F(ExecSqlTest, APreparedStatementFailsAsItsTextDoes) {
  const QString quotes = QStringLiteral("'), (1");
  const struct {
    const char* sql;  // with a "?" for each value
    QString value;
    int nr;
    int expected;
  } cases[] = {
      {"INSERT INTO HEFTLIST (Titel, Autor, Nr) VALUES (?, 'Neu', ?);", "Neuer Titel", 7, platform::dberr::kDuplicateKey},
      {"UPDATE HEFTLIST SET Autor=? WHERE Nr=?;", "", 7, platform::dberr::kZeroLength},
      {"UPDATE HEFTLIST SET Autor=? WHERE Nr=?;", "O'Neil und viele andere Autoren", 7, platform::dberr::kTextTooLong},
      {"UPDATE HEFTLIST SET Zyklus=? WHERE Nr=?", quotes, 8, 0},
      {"UPDATE HEFTLIST SET WHERE Zyklus=? AND Nr=?;", "I", 7, platform::dberr::kSyntaxUpdate},
      {"DELETE FROM Nirgendwo WHERE Autor=? AND Nr=?;", "x", 7, platform::dberr::kUnknownTable},
  };
  // What a run showed the user and wrote to the log.
  struct Seen {
    int rc;
    QString sqlText;
    QStringList log;
    QStringList boxes;
  };
  auto seen = [this](auto&& run) {
    const int logBefore = int(env.logLines().size());
    const size_t boxesBefore = env.boxes.shown().size();
    g_SqlText = QStringLiteral("vorher");
    const int rc = run();
    Seen s{rc, g_SqlText, env.logLines().mid(logBefore), {}};
    for (size_t i = boxesBefore; i < env.boxes.shown().size(); ++i)
      s.boxes << env.boxes.shown()[i].title + QLatin1Char('|') + env.boxes.shown()[i].text;
    return s;
  };
  for (const bool silent : {false, true}) {
    std::optional<SilentSqlScope> scope;
    if (silent) scope.emplace();
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.sql << (silent ? " (silent)" : ""));
      g_EditMode = false;
      g_NewEntry.Nr = c.nr;
      const auto statement = g_CollectionDb->prepareChange(QString::fromUtf8(c.sql));
      statement->bind(1, c.value);
      statement->bind(2, c.nr);
      const bool asks = !silent && c.expected == platform::dberr::kDuplicateKey;
      if (asks) env.boxes.queue(kNo);
      const Seen prepared = seen([&] { return ExecSql(*statement); });
      if (asks) env.boxes.queue(kNo);
      const Seen text = seen([&] { return ExecSql(statement->textWithValues()); });
      EXPECT_EQ(prepared.rc, asks ? kExecDeclined : c.expected);
      EXPECT_EQ(prepared.rc, text.rc);
      // A success leaves g_SqlText to the statement before.
      EXPECT_EQ(prepared.sqlText, c.expected == 0 ? QStringLiteral("vorher") : text.sqlText);
      EXPECT_EQ(prepared.log, text.log);
      EXPECT_EQ(prepared.boxes, text.boxes);
    }
  }
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr=8 AND Zyklus=") + SqlText(quotes) +
                     QLatin1Char(';')),
            1);
  EXPECT_EQ(Dependents(7), 4);
}

// On the cycle database nothing is shown or logged; a failure leaves the
// statement with its values for the caller's record. A statement whose
// database has closed fails as ExecSql does without a database.
TEST_F(ExecSqlTest, PreparedCycleStatementsAndClosedDatabases) {
  g_CycleDb = platform::Database::open(env.dataFolder() + QStringLiteral("/DBs/Perry Rhodan Zyklus.mdb"));
  const auto cycle = g_CycleDb->prepareChange(QStringLiteral("INSERT INTO ZyklusListe VALUES (?, 1, 2, 3, 4, ?, NULL);"));
  cycle->bind(1, QStringLiteral("MMM"));
  cycle->bind(2, QString(51, QLatin1Char('x')));
  EXPECT_EQ(ExecCycleSql(*cycle), platform::dberr::kTextTooLong);
  EXPECT_EQ(g_SqlText, QStringLiteral("INSERT INTO ZyklusListe VALUES ('MMM', 1, 2, 3, 4, '") +
                           QString(51, QLatin1Char('x')) + QStringLiteral("', NULL);"));
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler")).size(), 0);

  const auto update = g_CollectionDb->prepareChange(QStringLiteral("UPDATE HEFTLIST SET Titel=? WHERE Nr=?;"));
  update->bind(1, QStringLiteral("Neu"));
  update->bind(2, 7);
  EXPECT_EQ(ExecSql(*update), 0);
  EXPECT_EQ(LastChangedRows(), 1);
  CloseDatabases();
  const SilentSqlScope silent;
  EXPECT_EQ(ExecSql(*update), kErrNoObject);
  EXPECT_EQ(LastChangedRows(), 0);
  EXPECT_EQ(LastErrorDescription(), QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
}

TEST(SqlQuote, DoublesEverySingleQuote) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {"abc", "abc"}, {"O'Neil", "O''Neil"}, {"''", "''''"}, {"'a'", "''a''"}};
  for (const auto& c : cases) EXPECT_EQ(SqlQuote(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace
