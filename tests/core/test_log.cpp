/*
 * Checks the program's log file: the layout of its records, the bytes it is written in, and that a
 * failed write goes unnoticed by the caller. The fixture points g_DataFolder at a temporary folder
 * and creates it first, since logging does not create it.
 */
#include "core/globals.h"
#include "core/log.h"
#include "coreenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_DataFolder = env.dataFolder();
    QDir().mkpath(g_DataFolder);
  }
  CoreEnv env;
};

TEST_F(LogTest, RecordLayoutsByCode) {
  WriteLog(kLogInfo, QStringLiteral("Programmdaten in /x"));
  WriteLog(kLogKonfig, QStringLiteral("FB=100\r\nFH=200"));
  // An error record writes g_SqlText on the line before its heading. Cleared here, it leaves a
  // blank line before [Fehler 3024]; the DELETE set next stands before [Fehler -5].
  g_SqlText.clear();
  WriteLog(3024, QStringLiteral("ohne Anweisung"));
  g_SqlText = QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=3;");
  WriteLog(-5, QStringLiteral("mit Anweisung"));

  const QStringList expected = {QStringLiteral("[Info]"),
                                QStringLiteral("Programmdaten in /x"),
                                QString(),
                                QStringLiteral("[Konfig]"),
                                QStringLiteral("FB=100"),
                                QStringLiteral("FH=200"),
                                QString(),
                                QStringLiteral("[Fehler 3024]"),
                                QStringLiteral("ohne Anweisung"),
                                QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=3;"),
                                QStringLiteral("[Fehler -5]"),
                                QStringLiteral("mit Anweisung")};
  EXPECT_EQ(env.logLines(), expected);
}

TEST_F(LogTest, WritesAnsiWithCrLf) {
  WriteLog(kLogInfo, QStringLiteral("Größe"));
  // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
  // and the e of Größe is one.
  EXPECT_EQ(ReadBytes(LogFilePath()), QByteArray("[Info]\r\nGr\xF6\xDF" "e\r\n"));
}

TEST_F(LogTest, UnwritableLogIsDroppedSilently) {
  // A folder in the log file's place: the record cannot be written.
  QDir().mkpath(LogFilePath());
  WriteLog(kLogInfo, QStringLiteral("verloren"));
  // Now the data folder itself does not exist; the call must return quietly and not create it.
  g_DataFolder = env.temp.file(QStringLiteral("gibt/es/nicht"));
  WriteLog(3000, QStringLiteral("auch verloren"));
  EXPECT_FALSE(QFile::exists(g_DataFolder));
}

}  // namespace
