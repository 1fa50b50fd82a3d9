#pragma once

// The two databases open for the whole run: opening the collection, the
// report of a database or table that cannot be opened, closing both.

#include "platform/database.h"

#include <QString>
#include <QStringList>

// Opens the collection database exclusively for reading and writing into
// g_CollectionDb. Throws platform::DbError; the caller decides.
void OpenCollectionDb(const QString& path);

// Reports that a database or table failed to open, closes the databases and
// ends the program.
[[noreturn]] void ReportDbOpenError(const QString& name, int number, const QString& description);
[[noreturn]] void ReportDbOpenError(const QString& name, const platform::DbError& error);
// The same report without its log record.
[[noreturn]] void ReportDbOpenErrorUnlogged(const QString& name);

// Closes both databases and lets go of the shared record set and the grid.
void CloseDatabases();

// The first column of a read query on the collection, each value trimmed,
// empty and missing values left out: the value lists of the windows. The
// statement goes into g_SqlText. An error ends the reading; what was read
// until then is kept.
QStringList ReadValueList(const QString& sql);

// The whole list in number order as a snapshot into the shared record set,
// on its last record; it must have the columns the program reads by name.
// Nothing here lets events run: the main window takes the record set over
// before its loading lets them run. Throws platform::DbError.
void OpenWholeList();
