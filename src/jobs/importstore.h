#pragma once

// The store of one record of each file kind, for the import's record loop:
// a record line in, its outcome out. The statements run inside the run's
// transaction; a record of several statements is a unit of its own.

#include "jobs/importjob.h"

#include <functional>
#include <optional>

class ImportStatements;

// statements: the run's, on the database the kind goes into. stored: called
// for the record when it is stored; lastNr: the number the line gives, or
// none.
ImportOutcome StoreListRecord(ImportStatements& statements, ImportMode mode, int dataLine, const QString& text,
                              const std::function<void(int nr)>& stored, std::optional<int>& lastNr);
ImportOutcome StoreCycleRecord(ImportStatements& statements, ImportMode mode, int dataLine, const QString& text);
ImportOutcome StoreDetailsRecord(ImportStatements& statements, ImportMode mode, int dataLine,
                                 const QString& text);
