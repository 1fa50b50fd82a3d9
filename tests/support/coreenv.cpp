/*
 * Gives each test a program state of its own and small helpers to drive and read the collection
 * database. The constructor points the environment and the shared folder at test locations before
 * the globals are reset, and openCollection() then follows the program's start sequence on them.
 * The free helpers work on g_CollectionDb, so they need an opened collection.
 */
#include "coreenv.h"

#include "core/config.h"
#include "core/databases.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "core/startup.h"
#include "core/status.h"
#include "platform/ansitextfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <gtest/gtest.h>

// hadXdg_ is kept beside the old value because qgetenv() gives an empty array for an unset
// variable as well as for an empty one.
CoreEnv::CoreEnv() : hadXdg_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
  oldXdg_ = qgetenv("XDG_DATA_HOME");
  QDir().mkpath(temp.file(QStringLiteral("home/.local/share")));
  qputenv("XDG_DATA_HOME", temp.file(QStringLiteral("home/.local/share")).toLocal8Bit());
  platform::SetCommonAppDataForTests(ShippedShareDir());
  ResetGlobals();
}

// The databases are closed here, in the body, while temp still exists: members are destroyed after
// it.
CoreEnv::~CoreEnv() {
  CloseDatabases();
  ResetGlobals();
  platform::SetCommonAppDataForTests(QString());
  if (hadXdg_)
    qputenv("XDG_DATA_HOME", oldXdg_);
  else
    qunsetenv("XDG_DATA_HOME");
}

QString CoreEnv::dataFolder() const { return temp.file(QStringLiteral("home/.local/share/Orvanta/Velmora")); }

void CoreEnv::openCollection(const QString& dbName) {
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  OpenCollectionDb(g_DataFolder + QStringLiteral("/DBs/") + dbName);
  ReadKonfiguration();
  ReadParameters();
  UpgradeSchema();
}

// A log that can't be read gives an empty list, not a failure.
QStringList CoreEnv::logLines() const {
  const auto lines = platform::ReadAnsiLines(dataFolder() + QStringLiteral("/Velmora.log"));
  return lines ? *lines : QStringList();
}

void RunSql(const QString& sql) {
  const int rc = ExecSqlQuiet(sql);
  EXPECT_EQ(rc, 0) << sql.toStdString();
}

int QueryInt(const QString& sql) { return g_CollectionDb->openRecordset(sql)->value(0).toInt(); }

void WaitForProgressEnd() {
  // The five seconds are checked between event rounds.
  const QDeadlineTimer deadline(5000);
  // The pending hide is a timer: waiting for events wakes at the latest then.
  while (ProgressHidePending() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  EXPECT_FALSE(ProgressHidePending()) << "the progress bar did not end";
}

// Ordering by rowid makes two snapshots comparable with a plain list comparison.
QStringList CollectionContents() {
  QStringList rows;
  for (const char* table : {"HEFTLIST", "Details", "Gestaltung", "Status", "Links", "KONFIGURATION", "Parameter"}) {
    auto rs =
        g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid;").arg(QLatin1String(table)));
    for (; !rs->eof(); rs->moveNext()) {
      QStringList values;
      for (int i = 0; i < rs->fieldCount(); ++i) values << rs->value(i).toString();
      rows << QLatin1String(table) + QStringLiteral(": ") + values.join(QLatin1Char('|'));
    }
  }
  return rows;
}
