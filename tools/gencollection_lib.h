#pragma once

#include <QString>

// Makes a collection of `entries` entries (1,000 to 100,000; entry numbers
// end at 99,999, so 100,000 gives every number from 1) from a copy of the
// shipped empty collection: each with a Details row naming two
// to six of a few hundred characters, a Gestaltung row with its artists,
// 19 Status rows with the values collectors keep and 2 Links.
// Returns false (with a message) when something fails.
bool GenerateCollection(const QString& shippedDb, const QString& target, int entries, QString* error = nullptr);

// A collection of `entries` entries made once per process in folder
// (pristine-<entries>.mdb), for runs that start from copies of it. Ends
// the process when generating fails (for the benchmarks).
QString PristineCollection(const QString& shippedDb, const QString& folder, int entries);

// Sets up a data folder below home (as the program's first start does) and
// puts a generated collection in place of its Velmora.mdb; returns that path.
// Ends the process when generating fails (for the benchmarks).
QString GenerateDataFolder(const QString& shippedDb, const QString& home, int entries);
