/*
 * Manages the lifetime of the shared database globals and reads lists through them. Opening and
 * closing the collection both drop the known values, so none outlive the database they came from.
 * All open-error reports end in ReportDbOpenErrorUnlogged, which closes everything and exits with
 * code 1.
 */
#include "core/databases.h"

#include "core/globals.h"
#include "core/knownvalues.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "platform/msgbox.h"
#include "platform/system.h"

void OpenCollectionDb(const QString& path) {
  DropKnownValues();
  // Released before the new open, which is exclusive and could collide with a handle on the same
  // file. If open throws, g_CollectionDb stays null.
  g_CollectionDb.reset();
  g_CollectionDb = platform::Database::open(path);
}

void ReportDbOpenError(const QString& name, int number, const QString& description) {
  // Logged first, because the call below never returns.
  WriteLog(number, QStringLiteral("Fehler beim Öffnen der ") + name + QStringLiteral(" Tabelle: ") + description);
  ReportDbOpenErrorUnlogged(name);
}

void ReportDbOpenErrorUnlogged(const QString& name) {
  const QString lf = QStringLiteral("\r\n\r\n");
  platform::MsgBox(QStringLiteral("Die Velmora Tabelle") + lf + QLatin1Char('\'') + name + QLatin1Char('\'') + lf +
                       QStringLiteral("konnte nicht geöffnet werden!"),
                   platform::mb::kOkOnly | platform::mb::kCritical, QStringLiteral("Probleme beim Öffnen der DB"));
  // Closed, not left to the end of the process: the log SQLite keeps beside
  // a file goes with it.
  CloseDatabases();
  platform::EndProgram(1);
}

void ReportDbOpenError(const QString& name, const platform::DbError& error) {
  ReportDbOpenError(name, error.number(), error.description());
}

// Works with either database unopened. A failing close is swallowed so that the remaining globals
// are still released.
void CloseDatabases() {
  try {
    if (g_CollectionDb) g_CollectionDb->close();
  } catch (...) {
  }
  g_CollectionDb.reset();
  DropKnownValues();
  try {
    if (g_CycleDb) g_CycleDb->close();
  } catch (...) {
  }
  g_CycleDb.reset();
  g_Recordset.reset();
  g_CurrentGrid = nullptr;
}

QStringList ReadValueList(const QString& sql) {
  QStringList values;
  try {
    // The collection must be open: the pointer is dereferenced outside any null check.
    auto rs = OpenRecordset(*g_CollectionDb, sql);
    for (; !rs->eof(); rs->moveNext()) {
      const QVariant v = rs->value(0);
      // Trimming comes before the empty test, so a value of blanks alone is dropped too.
      const QString text = v.isNull() ? QString() : v.toString().trimmed();
      if (!text.isEmpty()) values << text;
    }
    rs->close();
  } catch (const platform::DbError&) {
  }
  return values;
}

void OpenWholeList() {
  static const QStringList fields = {QStringLiteral("Nr"),      QStringLiteral("Autor"),  QStringLiteral("Titel"),
                                     QStringLiteral("Auflage"), QStringLiteral("Zyklus"), QStringLiteral("GL"),
                                     QStringLiteral("Bemerkung")};
  g_Recordset = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
  // The shared record set is already replaced here, so a failed column check does not bring the
  // previous one back.
  g_Recordset->requireFields(fields);
  // Left on its last record, as the start has always left it (a snapshot
  // has counted its records already).
  if (g_Recordset->recordCount() > 0) g_Recordset->moveLast();
}
