/*
 * Runs SQL statements on the collection and cycle databases and turns engine failures into return
 * codes. RunStatement and RunPrepared do the work and set the row count and error text that
 * LastChangedRows and LastErrorDescription give until the next run. The ExecSql pair hands a
 * failure to ExecSqlFailed, which logs it, shows a message or asks about a duplicate number; the
 * quiet and cycle variants only return the number. The statement text travels in the global
 * g_SqlText, so it must be set before an error is recorded.
 */
#include "core/sqlexec.h"

#include "core/globals.h"
#include "core/log.h"
#include "core/store.h"
#include "platform/msgbox.h"
#include "platform/windowscope.h"

namespace {

int s_lastChangedRows = 0;
QString s_lastError;
int s_silentScopes = 0;

// A static inside the function is constructed at first use, so it exists however early a handler
// is registered.
std::function<void(int)>& OverwriteRemoval() {
  static std::function<void(int)> handler;
  return handler;
}

const QString kNoObjectText = QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt");

// The field name as the 3315 message shows it: after the first single quote
// the table name and its dot are skipped; up to and including the next quote.
QString FieldPartOf(const QString& description) {
  const int quote = description.indexOf(QLatin1Char('\''));
  if (quote < 0) return QString();
  // Skips the quote and the nine characters after it, which fits a table name of eight characters
  // and its dot: with the quote at 6 the field name starts at 16.
  const int start = quote + 10;
  if (start >= description.size()) return QString();
  const int end = description.indexOf(QLatin1Char('\''), start);
  if (end < 0) return description.mid(start);
  // The closing quote is kept because the message in ExecSqlFailed opens one before the name and
  // adds none after it; start 16 and end 21 give 6 characters.
  return description.mid(start, end - start + 1);
}

// The duplicate-number question; true for Yes.
bool AskOverwrite() {
  // Stays empty when the stored entry cannot be read; the question is asked all the same.
  QString title;
  try {
    g_Recordset =
        OpenRecordset(*g_CollectionDb, BuildSelectEntrySql(g_NewEntry.Nr), platform::Recordset::Type::ForwardOnly);
    if (!g_Recordset->eof()) title = g_Recordset->value(QStringLiteral("Titel")).toString();
  } catch (const platform::DbError&) {
  }
  // The shared record set is done with before the question lets events run.
  if (g_Recordset) g_Recordset->close();
  const QString text = QStringLiteral("Der Eintrag Nummer %1:\r\n\r\n'%2'\r\n\r\n"
                                      "ist bereits in der Datenbank vorhanden.\r\n"
                                      "Möchtest Du den Datensatz ändern?")
                           .arg(g_NewEntry.Nr)
                           .arg(title);
  const int answer = platform::MsgBox(text, platform::mb::kYesNo | platform::mb::kQuestion,
                                      QStringLiteral("Vorhandenen Eintrag überschreiben"));
  return answer == platform::mb::kYes;
}

// Removes what stands in the way of overwriting the entry under the new
// number. All deletions are one unit: when one fails nothing is removed and
// its error is returned, so the caller does not overwrite.
int ClearForOverwrite() {
  platform::Transaction unit(*g_CollectionDb);
  int rc = 0;
  // When entry 5 is renumbered to 8, row 5 goes here, then the details and attributes of 8. The
  // numbers differ at this point, as ExecSqlFailed has already returned for an unchanged one.
  if (g_EditMode) {
    rc = DeleteEntryRow(g_OldEntry.Nr);
  }
  if (rc == 0) rc = DeleteEntryDetails(g_NewEntry.Nr);
  if (rc == 0) rc = DeleteEntryAttributes(g_NewEntry.Nr);
  if (rc != 0) return rc;  // the unit rolls back
  if (const int failed = CommitExecUnit(unit)) return failed;
  // Called only after the commit, so the handler never hears of deletions that were rolled back.
  if (OverwriteRemoval()) OverwriteRemoval()(g_EditMode ? g_OldEntry.Nr : g_NewEntry.Nr);
  // The refused statement has not been run again; storing the entry is left to the caller.
  return kExecOverwrite;
}

}  // namespace

// An empty function unregisters, since ClearForOverwrite tests the handler before calling it.
void SetOverwriteRemovalHandler(std::function<void(int nr)> handler) { OverwriteRemoval() = std::move(handler); }

int LastChangedRows() { return s_lastChangedRows; }
QString LastErrorDescription() { return s_lastError; }

int RunStatement(platform::Database* db, const QString& sql, QString* description) {
  // Reset before anything can fail: when execute throws, nothing is assigned and the count stays
  // 0.
  s_lastChangedRows = 0;
  s_lastError.clear();
  if (!db || !db->isOpen()) {
    s_lastError = kNoObjectText;
    if (description) *description = s_lastError;
    return kErrNoObject;
  }
  try {
    s_lastChangedRows = db->execute(sql);
    return 0;
  } catch (const platform::DbError& e) {
    s_lastError = e.description();
    if (description) *description = s_lastError;
    // An error number of 0 would read as success, so kEngine takes its place.
    return e.number() != 0 ? e.number() : platform::dberr::kEngine;
  }
}

// A counter instead of a flag lets scopes nest; silence lasts until the last one is gone.
SilentSqlScope::SilentSqlScope() { ++s_silentScopes; }
SilentSqlScope::~SilentSqlScope() { --s_silentScopes; }

bool ExecSqlIsSilent() {
  if (s_silentScopes > 0) return true;
  // The windows are known by their captions alone, so a changed title must be changed here too.
  // Two are compared by their first 10 and 13 characters, which lets further text follow.
  const QString caption = platform::RunningWindowScope::ActiveCaption();
  return caption == QStringLiteral("Daten Import") || caption.left(10) == QStringLiteral("Detailinfo") ||
         caption.left(13) == QStringLiteral("Spalte füllen");
}

namespace {

// RunStatement for a prepared statement; its database is its own.
int RunPrepared(platform::PreparedChange& statement, QString* description) {
  s_lastChangedRows = 0;
  s_lastError.clear();
  if (!statement.isOpen()) {
    // Unlike in RunStatement, description must not be null; the callers here each pass a local
    // string.
    s_lastError = *description = kNoObjectText;
    return kErrNoObject;
  }
  platform::DbError error(0, QString());
  if (statement.tryRun(&s_lastChangedRows, &error)) return 0;
  // tryRun was given the address of the counter, so the count is cleared whatever it left there.
  s_lastChangedRows = 0;
  s_lastError = *description = error.description();
  return error.number() != 0 ? error.number() : platform::dberr::kEngine;
}

// What ExecSql does with a statement the engine refused; g_SqlText holds it.
int ExecSqlFailed(int rc, const QString& description) {
  if (ExecSqlIsSilent()) {
    // A duplicate number is not logged while silent; the caller still learns of it from the
    // result.
    if (rc != platform::dberr::kDuplicateKey) WriteLog(rc, description);
    return rc;
  }

  switch (rc) {
    case platform::dberr::kDuplicateKey:
      // The number was not changed, so the row in the way is taken as the entry's own and no
      // question is asked.
      if (g_EditMode && g_OldEntry.Nr == g_NewEntry.Nr) return kExecKeptNumber;
      if (!AskOverwrite()) return kExecDeclined;
      return ClearForOverwrite();
    case platform::dberr::kSyntaxExpression:
    case platform::dberr::kSyntaxUpdate:
      WriteLog(rc, description + QStringLiteral("\r\n") + g_SqlText);
      return rc;
    case platform::dberr::kZeroLength:
      platform::MsgBox(QStringLiteral("Das Feld '") + FieldPartOf(description) +
                           QStringLiteral("\rmuß einen Text enthalten!"),
                       platform::mb::kOkOnly | platform::mb::kExclamation,
                       QStringLiteral("Hinweis auf ein DB Problem"));
      return rc;
    default:
      // One failure can leave several errors in the engine's list, and each gets a record; with no
      // list, rc itself is logged.
      if (g_CollectionDb && !g_CollectionDb->errors().empty()) {
        for (const platform::DbError& e : g_CollectionDb->errors()) WriteLog(e.number(), e.description());
      } else {
        WriteLog(rc, description);
      }
      return rc;
  }
}

}  // namespace

int ExecSql(const QString& sql) {
  g_SqlText = sql;
  QString description;
  const int rc = RunStatement(g_CollectionDb.get(), g_SqlText, &description);
  return rc == 0 ? 0 : ExecSqlFailed(rc, description);
}

int ExecSql(platform::PreparedChange& statement) {
  QString description;
  const int rc = RunPrepared(statement, &description);
  if (rc == 0) return 0;
  // Must come before ExecSqlFailed, which writes g_SqlText into the syntax error record.
  g_SqlText = statement.textWithValues();
  return ExecSqlFailed(rc, description);
}

int CommitExecUnit(platform::Transaction& unit) {
  const int rc = unit.commit();
  if (rc != 0) {
    // The record names the commit that failed, not the unit's last statement.
    const QString statement = g_SqlText;
    g_SqlText = QStringLiteral("COMMIT");
    WriteLog(rc, unit.error().description());
    // Puts the unit's last statement back, so the commit's log record leaves g_SqlText unchanged
    // for the caller.
    g_SqlText = statement;
  }
  return rc;
}

int ExecSqlQuiet(const QString& sql) {
  g_SqlText = sql;
  const int rc = RunStatement(g_CollectionDb.get(), g_SqlText);
  g_SqlText.clear();
  return rc;
}

int ExecSqlQuiet(platform::PreparedChange& statement) {
  QString description;
  const int rc = RunPrepared(statement, &description);
  g_SqlText.clear();
  return rc;
}

void NoteStatementRan(const QString& sql) { g_SqlText = sql; }

int ExecCycleSql(const QString& sql) {
  g_SqlText = sql;
  return RunStatement(g_CycleDb.get(), g_SqlText);
}

int ExecCycleSql(platform::PreparedChange& statement) {
  QString description;
  const int rc = RunPrepared(statement, &description);
  if (rc != 0) g_SqlText = statement.textWithValues();
  return rc;
}

std::unique_ptr<platform::Recordset> OpenRecordset(platform::Database& db, const QString& sql,
                                                   platform::Recordset::Type type) {
  // Set before the call, because openRecordset may throw and the caller's error record then needs
  // the statement.
  g_SqlText = sql;
  return db.openRecordset(g_SqlText, type);
}

std::unique_ptr<platform::Recordset> OpenRecordset(platform::QueryDef& query) {
  g_SqlText = query.sql();
  return query.openRecordset();
}

QString SqlText(const QString& text) { return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\''); }

// Works on a copy; Don't becomes Don''t, and SqlText makes 'Don''t' of it.
QString SqlQuote(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
  return quoted;
}
