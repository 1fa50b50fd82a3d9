#pragma once

#include <QString>

// Makes a collection of `entries` entries from a copy of the shipped empty
// collection: each with a Details row, 19 Status rows and 2 Links.
// Returns false (with a message) when something fails.
bool GenerateCollection(const QString& shippedDb, const QString& target, int entries, QString* error = nullptr);

// Sets up a data folder below home (as the program's first start does) and
// puts a generated collection in place of its Velmora.mdb; returns that path.
// Ends the process when generating fails (for the benchmarks).
QString GenerateDataFolder(const QString& shippedDb, const QString& home, int entries);
