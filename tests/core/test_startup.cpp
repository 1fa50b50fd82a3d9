#include "core/databases.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "core/startup.h"
#include "coreenv.h"
#include "platform/database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class StartupTest : public ::testing::Test {
 protected:
  QString db(const QString& name) const { return env.dataFolder() + QStringLiteral("/DBs/") + name; }
  // Runs the start-up and says whether it ended the program.
  bool StartEnds(const QString& argument) {
    try {
      RunWindowlessStartup(argument);
      return false;
    } catch (const platform::ProgramEnded&) {
      return true;
    }
  }
  CoreEnv env;
};

TEST_F(StartupTest, FirstRunSetsUpTheDataFolder) {
  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_EQ(g_DataFolder, env.dataFolder());
  for (const char* f : {"export", "import", "DBs", "bm", "Archiv", "tibis/Perry Rhodan (Heftromane)",
                        "illus/Perry Rhodan (Taschenbücher)", "rizes/Perry Rhodan (Heftromane)"})
    EXPECT_TRUE(QFileInfo(g_DataFolder + QLatin1Char('/') + QString::fromUtf8(f)).isDir()) << f;
  for (int i = 0; i < kShippedFileCount; ++i)
    EXPECT_TRUE(QFileInfo::exists(g_DataFolder + QLatin1Char('/') + QLatin1String(kShippedFiles[i])))
        << kShippedFiles[i];

  const QStringList log = env.logLines();
  ASSERT_EQ(log.size(), 4) << log.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(log[0], QStringLiteral("[Info]"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^V\\d+\\.\\d+\\.\\d+, \\d\\d\\.\\d\\d\\.\\d{4}/\\d\\d:\\d\\d:\\d\\d "
                                                "2/\\d+/\\d+-\\d+$"))
                  .match(log[1])
                  .hasMatch())
      << log[1].toStdString();
  EXPECT_EQ(log[3], QStringLiteral("Programmdaten in ") + env.dataFolder());

  // The whole list and the cycle database are open, the schema is upgraded.
  ASSERT_TRUE(g_Recordset);
  EXPECT_EQ(g_Recordset->recordCount(), 0);
  ASSERT_TRUE(g_CycleDb);
  EXPECT_TRUE(g_CollectionDb->tableExists(QStringLiteral("Links")));
  EXPECT_GT(g_ScrollBarWidth, 0);
  EXPECT_EQ(g_ScrollBarWidth % 15, 0);
}

TEST_F(StartupTest, ANewAccountWithoutUserDataFolderIsSetUpToo) {
  // A fresh account may have no ~/.local/share yet.
  ASSERT_TRUE(QDir(env.temp.file(QStringLiteral("home/.local"))).removeRecursively());
  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_EQ(g_DataFolder, env.dataFolder());
  EXPECT_TRUE(QFileInfo::exists(env.dataFolder() + QStringLiteral("/DBs/Velmora.mdb")));
}

TEST_F(StartupTest, NextRunRotatesTheLogAndKeepsUserData) {
  ASSERT_FALSE(StartEnds(QString()));
  g_SqlText = QStringLiteral("INSERT INTO HEFTLIST VALUES (1, 'A', 'T', 0, 'I', 0, NULL);");
  ASSERT_EQ(ExecSqlQuiet(), 0);
  WriteLog(kLogKonfig, QStringLiteral("FB=1"));
  CloseDatabases();

  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_TRUE(ReadBytes(OldLogFilePath()).contains("[Konfig]\r\nFB=1"));
  EXPECT_FALSE(ReadBytes(LogFilePath()).contains("[Konfig]"));
  // The shipped database did not replace the user's.
  EXPECT_EQ(g_Recordset->recordCount(), 1);
}

TEST_F(StartupTest, WithoutShippedFilesTheProgramFolderServes) {
  platform::SetCommonAppDataForTests(env.temp.file(QStringLiteral("leer")));
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  EXPECT_EQ(g_DataFolder, platform::ProgramFolder());
  EXPECT_TRUE(QFileInfo(env.dataFolder() + QStringLiteral("/DBs")).isDir());
}

TEST_F(StartupTest, CommandLineNamesTheDatabase) {
  ASSERT_FALSE(StartEnds(QStringLiteral("  PR-TB.mdb ")));
  EXPECT_EQ(g_CollectionDb->path(), db(QStringLiteral("PR-TB.mdb")));
  EXPECT_EQ(g_ListKind, QStringLiteral("Taschenbücher"));
  CloseDatabases();

  const QString elsewhere = env.temp.file(QStringLiteral("andere Sammlung.mdb"));
  ASSERT_TRUE(QFile::copy(db(QStringLiteral("PR-HR.mdb")), elsewhere));
  ASSERT_FALSE(StartEnds(QStringLiteral(" ") + elsewhere));
  EXPECT_EQ(g_CollectionDb->path(), elsewhere);
}

TEST_F(StartupTest, UnknownNameEndsWithTheMessage) {
  EXPECT_TRUE(StartEnds(QStringLiteral(" Gibtsnicht.mdb  ")));
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  const auto& box = env.boxes.shown()[0];
  EXPECT_EQ(box.title, QStringLiteral("Probleme beim Öffnen der DB"));
  EXPECT_EQ(box.text, QStringLiteral("Die Velmora Tabelle\r\n\r\n'Gibtsnicht.mdb'\r\n\r\nkonnte nicht geöffnet werden!"));
  EXPECT_EQ(box.style, platform::mb::kCritical);
  EXPECT_FALSE(QFileInfo::exists(db(QStringLiteral("Gibtsnicht.mdb"))));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Gibtsnicht.mdb")));
  const QStringList log = env.logLines();
  ASSERT_GE(log.size(), 3);
  EXPECT_EQ(log[log.size() - 2], QStringLiteral("[Fehler 3024]"));
  EXPECT_TRUE(log.last().startsWith(QStringLiteral("Fehler beim Öffnen der Gibtsnicht.mdb Tabelle: ")));
}

TEST_F(StartupTest, BadCollectionFilesEndTheProgramAndStayUntouched) {
  ASSERT_FALSE(StartEnds(QString()));  // sets the folder up
  CloseDatabases();
  const QString path = db(QStringLiteral("Velmora.mdb"));
  const QByteArray good = ReadBytes(path);
  ASSERT_GT(good.size(), 1024);

  struct Case {
    const char* what;
    QByteArray bytes;
    int number;
  } cases[] = {
      {"garbage", QByteArray(4096, '\x5A'), platform::dberr::kNotADatabase},
      {"empty", QByteArray(), platform::dberr::kNotADatabase},
      {"foreign", QByteArray("Standard Jet DB\0\0\0\0", 19) + QByteArray(2048, '\0'), platform::dberr::kNotADatabase},
      {"damaged", good.left(100) + QByteArray(good.size() - 100, '\x01'), platform::dberr::kNotADatabase},
  };
  for (const auto& c : cases) {
    env.boxes.clear();
    env.temp.write(QStringLiteral("home/.local/share/Orvanta/Velmora/DBs/Velmora.mdb"), c.bytes);
    EXPECT_TRUE(StartEnds(QString())) << c.what;
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.what;
    EXPECT_EQ(env.boxes.shown().size(), 1u) << c.what;
    EXPECT_TRUE(env.logLines().contains(QStringLiteral("[Fehler %1]").arg(c.number))) << c.what;
    CloseDatabases();
  }
}

TEST_F(StartupTest, ASecondInstanceIsRefused) {
  ASSERT_FALSE(StartEnds(QString()));
  CloseDatabases();
  const QString path = db(QStringLiteral("Velmora.mdb"));
  auto first = platform::Database::open(path);
  const QByteArray before = ReadBytes(path);
  EXPECT_TRUE(StartEnds(QString()));
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(env.logLines().contains(QStringLiteral("[Fehler 3045]")));
}

TEST_F(StartupTest, MissingCycleDatabaseIsLoggedAndTheStartGoesOn) {
  ASSERT_FALSE(StartEnds(QString()));
  g_SqlText = QStringLiteral("UPDATE KONFIGURATION SET SeriesName='Atlan';");
  ASSERT_EQ(ExecSqlQuiet(), 0);
  CloseDatabases();

  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_FALSE(g_CycleDb);
  const QStringList log = env.logLines();
  ASSERT_EQ(log.size(), 7) << log.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(log[4], QString());  // no statement at that moment
  EXPECT_EQ(log[5], QStringLiteral("[Fehler 3024]"));
  EXPECT_TRUE(log[6].startsWith(QStringLiteral("Fehler beim Öffnen der Zyklus DB: ")));
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_FALSE(QFileInfo::exists(db(QStringLiteral("Atlan Zyklus.mdb"))));
}

TEST_F(StartupTest, WholeListEndsOnItsLastRecord) {
  ASSERT_FALSE(StartEnds(QString()));
  for (int nr : {5, 2, 9}) {
    g_SqlText = QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'A', 'T', 0, 'I', 0, NULL);").arg(nr);
    ASSERT_EQ(ExecSqlQuiet(), 0);
  }
  CloseDatabases();
  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_EQ(g_Recordset->recordCount(), 3);
  EXPECT_EQ(g_Recordset->value(0).toInt(), 9);
}

// The program's last catch: a failure that escaped every unit ends the
// program in order, with an error record and the databases closed.
TEST_F(StartupTest, AFailureThatEscapesEndsTheProgramInOrder) {
  EXPECT_EQ(RunWithLastCatch([] { return 0; }), 0);
  const int rc = RunWithLastCatch([]() -> int {
    RunWindowlessStartup(QString());
    throw platform::DbError(platform::dberr::kDiskFull, QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger."));
  });
  EXPECT_EQ(rc, 1);
  EXPECT_FALSE(g_CollectionDb);
  EXPECT_FALSE(g_CycleDb);
  EXPECT_FALSE(QFileInfo::exists(db(QStringLiteral("Velmora.mdb-wal"))));
  const QStringList log = env.logLines();
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log[log.size() - 2], QStringLiteral("[Fehler 3026]"));
  EXPECT_EQ(log.last(), QStringLiteral("Unerwarteter Fehler, das Programm wird beendet: "
                                       "Nicht genügend Speicherplatz auf dem Datenträger."));
  EXPECT_EQ(RunWithLastCatch([]() -> int { throw std::bad_alloc(); }), 1);
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 51]")).size(), 1);
}

TEST_F(StartupTest, CloseDatabasesReleasesEverythingAndMayRunTwice) {
  ASSERT_FALSE(StartEnds(QString()));
  CloseDatabases();
  CloseDatabases();
  EXPECT_FALSE(g_CollectionDb);
  EXPECT_FALSE(g_CycleDb);
  EXPECT_FALSE(g_Recordset);
  // The file is free again.
  EXPECT_NO_THROW(platform::Database::open(db(QStringLiteral("Velmora.mdb"))));
}

}  // namespace
