#pragma once

#include <QString>

// Opens the collection database exclusively for reading and writing into
// g_CollectionDb. Throws platform::DbError; the caller decides.
void OpenCollectionDb(const QString& path);

// Series name, list kind, logo and splash file from KONFIGURATION; ends the
// program when the table cannot be opened.
void ReadKonfiguration();

// The four parameters: defaults, then the rows of Parameter. Never fails.
void ReadParameters();

// Adds Gestaltung, Status and Links with their indexes where missing.
void UpgradeSchema();

// Gives the query planner figures for the Status and Links indexes where the
// file has none, so an entry's rows are found by its number.
void AddPlannerStatistics();
