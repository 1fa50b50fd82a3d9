#pragma once

#include <QString>

#include <memory>

namespace platform {
class Database;
class PreparedChange;
}  // namespace platform

// Statements on the rows of one entry. Every changing statement runs through
// ExecSql (or ExecSqlQuiet) and returns its code. Text fields of g_NewEntry
// carry their single quotes doubled already.

// Each builds its statement into g_SqlText and returns it.
QString BuildSelectEntrySql(int nr);
QString BuildDeleteEntrySql(int nr);
QString BuildInsertEntrySql();  // of g_NewEntry
QString BuildUpdateEntrySql();  // of g_NewEntry

int InsertEntryRow();
int UpdateEntryRow();
int DeleteEntryRow(int nr);
int DeleteEntryDetails(int nr);
// Deletes the Gestaltung, Status and Links rows, going on after a failure;
// returns the first failure's code (0 when all ran).
int DeleteEntryAttributes(int nr);
// Deletes the entry from all five tables as one unit: on any failure nothing
// is deleted and that failure's code is returned.
int DeleteEntry(int nr);

int RenumberEntryDetails(int oldNr, int newNr);
// Moves the Gestaltung, Status and Links rows, going on after a failure;
// returns the first failure's code.
int RenumberEntryAttributes(int oldNr, int newNr);

// Lowest and highest number of the rows selected by the statement's rest
// (";" for the whole list, or "WHERE ...;"). 0 and 0 when no row matches.
// Throws platform::DbError.
void GetNrRange(const QString& suffix, int& minNr, int& maxNr);
// The same on db in place of the collection database.
void GetNrRange(platform::Database& db, const QString& suffix, int& minNr, int& maxNr);

// Writes status property 1 ("Letzte Änderung") of the entry as now; silent.
void StampLastChange(int nr);
// StampLastChange for a run over many entries: its statements prepared once
// on the open collection and bound per entry.
class LastChangeStamper {
 public:
  LastChangeStamper();
  ~LastChangeStamper();
  LastChangeStamper(const LastChangeStamper&) = delete;
  LastChangeStamper& operator=(const LastChangeStamper&) = delete;
  void stamp(int nr);

 private:
  platform::Database* db_ = nullptr;
  std::unique_ptr<platform::PreparedChange> drop_, add_;
};
QString LastChangeStamp();  // "yyyy-mm-dd um hh:mm:ss" of now
