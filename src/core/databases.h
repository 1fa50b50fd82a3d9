#pragma once

// The two databases open for the whole run: opening the collection, the
// report of a database or table that cannot be opened, closing both.

#include "platform/database.h"

#include <QString>

// Opens the collection database exclusively for reading and writing into
// g_CollectionDb. Throws platform::DbError; the caller decides.
void OpenCollectionDb(const QString& path);

// Reports that a database or table failed to open, closes the databases and
// ends the program.
[[noreturn]] void ReportDbOpenError(const QString& name, int number, const QString& description);
[[noreturn]] void ReportDbOpenError(const QString& name, const platform::DbError& error);

// Closes both databases and lets go of the shared record set and the grid.
void CloseDatabases();
