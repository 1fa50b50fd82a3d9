// The cycle code is the key of ZyklusListe: the shipped file has it, and a
// file from before it was one gets it at the start when its codes allow.

#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/startup.h"
#include "coreenv.h"
#include "platform/database.h"

#include <gtest/gtest.h>

namespace {

class CycleKeyTest : public ::testing::Test {
 protected:
  // The data folder's cycle database as the test leaves it before the start.
  void PrepareCycleFile(const QStringList& statements) {
    g_DataFolder = GetSpecialFolder(platform::kUserAppData);
    InitDataFolder();
    auto db = platform::Database::open(g_DataFolder + QStringLiteral("/DBs/Perry Rhodan Zyklus.mdb"));
    for (const QString& sql : statements) db->execute(sql);
  }
  static int Insert(const char* code) {
    return ExecCycleSql(
        QStringLiteral("INSERT INTO ZyklusListe VALUES ('%1', 1, 2, 3, 4, 'N', NULL);").arg(QLatin1String(code)));
  }
  CoreEnv env;
};

const QString kDuplicate = QStringLiteral("INSERT INTO ZyklusListe VALUES ('V', 200, 249, 1, 2, 'Doppelt', NULL);");

TEST_F(CycleKeyTest, ShippedFileRefusesASecondRowOfACode) {
  RunWindowlessStartup(QString());
  ASSERT_TRUE(g_CycleDb);
  EXPECT_EQ(Insert("I"), 0);
  EXPECT_EQ(Insert("I"), platform::dberr::kDuplicateKey);
  EXPECT_EQ(Insert("II"), 0);
}

TEST_F(CycleKeyTest, OlderFileGetsTheKeyAtTheStart) {
  PrepareCycleFile({QStringLiteral("DROP INDEX ZyklusCode;"), kDuplicate});
  RunWindowlessStartup(QString());
  ASSERT_TRUE(g_CycleDb);
  EXPECT_EQ(Insert("V"), platform::dberr::kDuplicateKey);
  EXPECT_EQ(Insert("VI"), 0);
}

TEST_F(CycleKeyTest, FileWithACodeTwiceStaysUsableAndTheLogSaysWhich) {
  PrepareCycleFile({QStringLiteral("DROP INDEX ZyklusCode;"), kDuplicate, kDuplicate});
  RunWindowlessStartup(QString());
  ASSERT_TRUE(g_CycleDb);
  EXPECT_EQ(g_CycleDb->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ZyklusListe;"))->value(0).toInt(), 2);
  EXPECT_EQ(Insert("VI"), 0);
  const QString log = env.logLines().join(QLatin1Char('\n'));
  EXPECT_TRUE(log.contains(QStringLiteral("[Fehler 3022]"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Zyklus DB ohne Schlüssel auf Zyklus: Zyklus mehrfach vorhanden: 'V'")))
      << log.toStdString();
}

}  // namespace
