/*
 * Builds and runs the SQL that reads, writes, deletes and renumbers one entry's rows in HEFTLIST,
 * Details, Gestaltung, Status and Links. The four Build functions leave their text in g_SqlText;
 * insert and update take their values from g_NewEntry, which must be filled first. The wrappers
 * pass ExecSql's code up, 0 meaning success. DeleteEntry and the change stamper join several
 * statements in a transaction, while the renumber functions leave that to their caller.
 */
#include "core/store.h"

#include "core/globals.h"
#include "core/sqlexec.h"

#include <QDateTime>

namespace {

QString ReadFlag(bool read) { return read ? QStringLiteral("255") : QStringLiteral("0"); }

// Runs the three statements on Gestaltung, Status and Links built by make.
template <typename Make>
int RunOnAttributeTables(Make make) {
  // Keeps the first code that is not 0; later results do not replace it. Codes 0, 5 and 7 return
  // 5.
  int first = 0;
  for (const char* table : {"Gestaltung", "Status", "Links"}) {
    const int rc = ExecSql(make(QLatin1String(table)));
    if (first == 0) first = rc;
  }
  return first;
}

}  // namespace

QString BuildSelectEntrySql(int nr) {
  g_SqlText = QStringLiteral("SELECT * FROM HEFTLIST WHERE Nr=%1;").arg(nr);
  return g_SqlText;
}

QString BuildDeleteEntrySql(int nr) {
  g_SqlText = QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=%1;").arg(nr);
  return g_SqlText;
}

QString BuildInsertEntrySql() {
  const EntryRecord& e = g_NewEntry;
  g_SqlText = QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) VALUES (") +
              QString::number(e.Nr) + QStringLiteral(", '") + e.Autor + QStringLiteral("', '") + e.Titel +
              QStringLiteral("', ") + QString::number(e.Auflage) + QStringLiteral(", '") + e.Zyklus +
              QStringLiteral("', ") + ReadFlag(e.GL) + QStringLiteral(", '") + e.Bemerkung + QStringLiteral("');");
  return g_SqlText;
}

QString BuildUpdateEntrySql() {
  // The same Nr is set and searched for, so this statement cannot move an entry to another number.
  const EntryRecord& e = g_NewEntry;
  g_SqlText = QStringLiteral("UPDATE HEFTLIST SET Nr=") + QString::number(e.Nr) + QStringLiteral(", Autor='") +
              e.Autor + QStringLiteral("', Titel='") + e.Titel + QStringLiteral("', Zyklus='") + e.Zyklus +
              QStringLiteral("', Auflage=") + QString::number(e.Auflage) + QStringLiteral(", GL=") + ReadFlag(e.GL) +
              QStringLiteral(", Bemerkung='") + e.Bemerkung + QStringLiteral("' WHERE Nr=") + QString::number(e.Nr) +
              QStringLiteral(";");
  return g_SqlText;
}

int InsertEntryRow() { return ExecSql(BuildInsertEntrySql()); }

int UpdateEntryRow() { return ExecSql(BuildUpdateEntrySql()); }

int DeleteEntryRow(int nr) { return ExecSql(BuildDeleteEntrySql(nr)); }

int DeleteEntryDetails(int nr) { return ExecSql(QStringLiteral("DELETE FROM Details WHERE Nr=%1;").arg(nr)); }

int DeleteEntryAttributes(int nr) {
  return RunOnAttributeTables(
      [nr](QLatin1String table) { return QStringLiteral("DELETE FROM %1 WHERE Nr=%2;").arg(table).arg(nr); });
}

int DeleteEntry(int nr) {
  if (!g_CollectionDb) return kErrNoObject;
  platform::Transaction unit(*g_CollectionDb);
  int rc = DeleteEntryRow(nr);
  if (rc == 0) rc = DeleteEntryDetails(nr);
  if (rc == 0) rc = DeleteEntryAttributes(nr);
  if (rc != 0) return rc;  // rolled back: the entry stays whole
  // The commit's own code is the result, so 0 needs more than the deletes having run.
  return CommitExecUnit(unit);
}

int RenumberEntryDetails(int oldNr, int newNr) {
  return ExecSql(QStringLiteral("UPDATE Details SET Nr=%1 WHERE Nr=%2;").arg(newNr).arg(oldNr));
}

int RenumberEntryAttributes(int oldNr, int newNr) {
  return RunOnAttributeTables([oldNr, newNr](QLatin1String table) {
    return QStringLiteral("UPDATE %1 SET Nr=%2 WHERE Nr=%3;").arg(table).arg(newNr).arg(oldNr);
  });
}

void GetNrRange(const QString& suffix, int& minNr, int& maxNr) {
  // Throws where DeleteEntry returns a code: the results are plain numbers, and 0 and 0 already
  // mean no row.
  if (!g_CollectionDb) throw platform::DbError(kErrNoObject, QStringLiteral("Objektvariable nicht festgelegt"));
  GetNrRange(*g_CollectionDb, suffix, minNr, maxNr);
}

void GetNrRange(platform::Database& db, const QString& suffix, int& minNr, int& maxNr) {
  auto read = [&](const char* fn) {
    // The suffix is added after arg(), so a percent sign in it is not taken for a placeholder.
    auto rs = db.openRecordset(QStringLiteral("SELECT %1(Nr) FROM HEFTLIST ").arg(QLatin1String(fn)) + suffix);
    // MIN and MAX over no rows still give one row, holding NULL; the null test below turns that
    // into 0.
    const QVariant v = rs->eof() ? QVariant() : rs->value(0);
    rs->close();
    return v.isNull() ? 0 : v.toInt();
  };
  minNr = read("MIN");
  maxNr = read("MAX");
}

QString LastChangeStamp() {
  // Date and time come from one reading of the clock, so midnight cannot fall between them.
  const QDateTime now = QDateTime::currentDateTime();
  return now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" um ") + now.toString(QStringLiteral("HH:mm:ss"));
}

void StampLastChange(int nr) { LastChangeStamper().stamp(nr); }

// Defaulted here because the header only declares PreparedChange, and unique_ptr needs the
// complete type to destroy it.
LastChangeStamper::LastChangeStamper() = default;
LastChangeStamper::~LastChangeStamper() = default;

void LastChangeStamper::stamp(int nr) {
  if (!g_CollectionDb) return;
  // Prepares again when another collection is open or the statements were closed. On the first
  // call db_ is null, so drop_ is not touched before it is set.
  if (db_ != g_CollectionDb.get() || !drop_->isOpen()) {
    db_ = g_CollectionDb.get();
    drop_ = db_->prepareChange(QStringLiteral("DELETE FROM Status WHERE Nr=? AND ENum=1;"));
    add_ = db_->prepareChange(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (?, ?, ?);"));
  }
  // As one unit, so a failed insert keeps the old stamp.
  platform::Transaction unit(*g_CollectionDb);
  drop_->bind(1, nr);
  // Returning without a commit drops the unit, and the deleted stamp comes back.
  if (ExecSqlQuiet(*drop_) != 0) return;
  add_->bind(1, nr);
  add_->bind(2, 1);
  add_->bind(3, LastChangeStamp());
  if (ExecSqlQuiet(*add_) != 0) return;
  (void)unit.commit();  // fails silently: the entry keeps its old stamp
}
