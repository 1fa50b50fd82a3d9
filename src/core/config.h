#pragma once

#include <QString>

// Series name, list kind, logo and splash file from KONFIGURATION; ends the
// program when the table cannot be opened.
void ReadKonfiguration();

// A logo or splash picture named in KONFIGURATION: only its file name,
// inside the data folder's "bm", so no path from the database reaches the
// file system; empty for a name that is no file name.
QString ConfiguredPicturePath(const QString& storedName);

// The four parameters: defaults, then the rows of Parameter. Never fails.
void ReadParameters();

// Adds Gestaltung, Status and Links with their indexes where missing.
void UpgradeSchema();
// Its statements, in the order it runs them.
constexpr int kUpgradeStatementCount = 7;
extern const char* const kUpgradeStatements[kUpgradeStatementCount];

// Makes the cycle code the key of ZyklusListe in a cycle database that
// lacks the key. A file that holds one code twice stays usable without it;
// the log tells which.
void UpgradeCycleSchema();
extern const char* const kCycleKeyStatement;

// Gives the query planner figures for the Status and Links indexes where the
// file has none, so an entry's rows are found by its number.
void AddPlannerStatistics();
