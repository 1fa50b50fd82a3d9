#pragma once

#include "platform/msgbox.h"
#include "platform/system.h"
#include "testenv.h"

#include <QString>
#include <QStringList>

#include <memory>

// A clean program state for one test: a fresh user data location
// (XDG_DATA_HOME in a temporary folder), the build's shipped files as the
// common data folder, message boxes answered by the test and the program's
// end turned into a ProgramEnded exception.
class CoreEnv {
 public:
  CoreEnv();
  ~CoreEnv();

  TempFolder temp;
  platform::MsgBoxTestHook boxes;
  platform::EndProgramTestHook end;

  // The data folder the program will use: <XDG_DATA_HOME>/Orvanta/Velmora.
  QString dataFolder() const;
  // Sets up the data folder as the first start does and opens the shipped
  // collection (or the given copy) with configuration and schema upgrade.
  void openCollection(const QString& dbName = QStringLiteral("Velmora.mdb"));
  // The lines of the data folder's log (CR LF split).
  QStringList logLines() const;

 private:
  QByteArray oldXdg_;
  bool hadXdg_;
};

// Runs one statement on the collection database; fails the test when it fails.
void RunSql(const QString& sql);
// The first value of the first row of a query on the collection database.
int QueryInt(const QString& sql);
// Waits (processing events) until an ended progress has hidden its bar.
void WaitForProgressEnd();
// Every row of the collection's tables, as text: what a failed unit must leave as it was.
QStringList CollectionContents();
