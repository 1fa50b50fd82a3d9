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

// The numbers of a details run that may have rows in Status or Links: from
// the lowest to the highest number either table holds when the run first
// asks, widened by every entry the run gives rows. An entry outside has
// none, and no query needs to ask which.
class PositionsRange {
 public:
  bool mayHaveRows(int nr);
  void widen(int nr);

 private:
  bool read_ = false;
  bool empty_ = true;
  int lowest_ = 0;
  int highest_ = 0;
};

ImportOutcome StoreDetailsRecord(ImportStatements& statements, PositionsRange& positions, ImportMode mode,
                                 int dataLine, const QString& text);
