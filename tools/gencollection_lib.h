#pragma once

#include <QString>

// Makes a collection of `entries` entries from a copy of the shipped empty
// collection: each with a Details row, 19 Status rows and 2 Links.
// Returns false (with a message) when something fails.
bool GenerateCollection(const QString& shippedDb, const QString& target, int entries, QString* error = nullptr);
