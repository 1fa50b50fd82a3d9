#pragma once

#include "platform/database.h"

#include <QString>

#include <functional>
#include <memory>

// Results of ExecSql besides 0 (ran) and the engine's error numbers.
constexpr int kExecKeptNumber = 1;      // duplicate number while editing an entry that kept it
constexpr int kExecOverwrite = 3022;    // duplicate number; the user agreed to overwrite
constexpr int kExecDeclined = 4711;     // duplicate number; the user declined
constexpr int kErrNoObject = 91;        // the database is not open

// ExecSql, ExecSqlQuiet, ExecCycleSql and OpenRecordset take the statement
// and put it into g_SqlText first: the log names it with an error recorded
// afterwards.

// Runs sql on the collection database. Shows messages and logs errors
// unless one of the import, detail or fill windows is running. On a
// duplicate number outside those windows it asks whether the stored entry
// may be overwritten. Works inside an open transaction without ending it.
int ExecSql(const QString& sql);

// ExecSql for a statement of the collection prepared once and run with the
// values bound last (a long run of records): the same silence, messages,
// log records and results. Its text with the values as literals goes into
// g_SqlText only when it fails, for the log; a success leaves g_SqlText.
int ExecSql(platform::PreparedChange& statement);

// Commits a unit of statements that ran with ExecSql. A commit that fails (a
// full disk) leaves nothing of the unit and is logged as ExecSql logs a failed
// statement. Returns 0 or the error number.
int CommitExecUnit(platform::Transaction& unit);

// Runs sql on the collection database; shows and logs nothing, and
// empties g_SqlText. Returns 0 or the error number.
int ExecSqlQuiet(const QString& sql);

// ExecSqlQuiet for a statement of the collection prepared once and run with
// the values bound last: the same silence and results, g_SqlText emptied.
int ExecSqlQuiet(platform::PreparedChange& statement);

// Runs sql on the cycle database; shows and logs nothing and leaves the
// statement in g_SqlText. Returns 0 or the error number.
int ExecCycleSql(const QString& sql);

// ExecCycleSql for a statement of the cycle database prepared once and run
// with the values bound last; its text with the values goes into g_SqlText
// only when it fails.
int ExecCycleSql(platform::PreparedChange& statement);

// Opens a read query on db with the statement in g_SqlText. Throws
// platform::DbError, for the caller to report.
std::unique_ptr<platform::Recordset> OpenRecordset(
    platform::Database& db, const QString& sql,
    platform::Recordset::Type type = platform::Recordset::Type::Snapshot);

// Opens a prepared read query with the values set on it, its statement in
// g_SqlText. Throws platform::DbError, for the caller to report.
std::unique_ptr<platform::Recordset> OpenRecordset(platform::QueryDef& query);

// A read statement that ran outside OpenRecordset (a run of prepared reads
// that makes its text only when it is needed): it goes into g_SqlText as
// OpenRecordset would have put it there.
void NoteStatementRan(const QString& sql);

// The text with every single quote doubled, for SQL text literals.
QString SqlQuote(const QString& text);
// The text as an SQL text literal: in single quotes, its quotes doubled.
QString SqlText(const QString& text);

// True while a window runs in which ExecSql must stay silent, or a
// SilentSqlScope lives.
bool ExecSqlIsSilent();

// While one lives ExecSql is silent as in the import window, whichever
// window runs: a job that stores records without a window of its own
// reports every refused statement itself.
class SilentSqlScope {
 public:
  SilentSqlScope();
  ~SilentSqlScope();
  SilentSqlScope(const SilentSqlScope&) = delete;
  SilentSqlScope& operator=(const SilentSqlScope&) = delete;
};

// Takes the overwritten entry out of the shown list grid when the user
// agreed to overwrite it; registered by the list grids while they exist.
void SetOverwriteRemovalHandler(std::function<void(int nr)> handler);

// The rows the statement last run by ExecSql, ExecSqlQuiet, ExecCycleSql or
// RunStatement changed (for an UPDATE: the rows it found); 0 after a failure.
int LastChangedRows();
// The engine's description of the failure of that statement; empty after a success.
QString LastErrorDescription();

// Runs one statement on db; returns 0 or the error number and its description.
int RunStatement(platform::Database* db, const QString& sql, QString* description = nullptr);
