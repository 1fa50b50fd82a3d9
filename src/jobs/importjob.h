#pragma once

// The file import's record store: reads one exchange file, splits every
// record line, stores the record in the open collection or cycle database
// in the chosen overwrite mode, each record one unit inside the run's
// transaction, and gives back the outcome of every record with the report
// and the error list as the import window shows them. The statements run
// through ExecSql and ExecCycleSql, silent and logged as in the import
// window. Knows no window: the reading position and the question whether
// to stop go through JobProgress, and a stored list record is announced
// through listRecordStored, so the window keeps its list grid in step.

#include "core/exchangefile.h"
#include "jobs/jobprogress.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// How a record meets the entry or cycle that is there, in the order of the
// import window's choice: insert only, replace every column, replace only
// the values the record gives.
enum class ImportMode { InsertOnly = 0, UpdateAll = 1, UpdateGiven = 2 };

// One record line and how it fared.
struct ImportOutcome {
  enum Kind { Stored, Malformed, Failed };
  Kind kind;
  QString line;  // its report line with CR LF, without the error kind
};

struct ImportResult {
  // The report and the error list, summary included, as they are shown.
  QString report;
  QString errors;
  // One per record line read, in the file's order.
  std::vector<ImportOutcome> outcomes;
  // False when the run's commit failed: nothing of the run is stored, and
  // every record it read is reported as failed.
  bool committed = true;
  // A list file: the number of the last record line read, when that line
  // gives one (a malformed line too).
  std::optional<int> lastNr;
};

class ImportJob {
 public:
  // Opens the file; its first line tells what it holds.
  explicit ImportJob(const QString& path);

  // What run() reads: None for a file that cannot be read or names no kind
  // of the open list, and for a cycle file while the cycle database is not
  // open.
  ExchangeKind reads() const { return reads_; }
  // The file's length in bytes.
  qint64 size() const { return reader_.size(); }

  // Called inside the run for every list record stored, after its
  // statement: the entry is in the collection (its row can be read back).
  std::function<void(int nr)> listRecordStored;

  // Reads and stores every record, once. After each one progress learns
  // the reading position (the next byte, counted from 1) and is asked
  // whether to stop; the records read until then stay.
  ImportResult run(ImportMode mode, JobProgress& progress = NoProgress());

 private:
  QString path_;
  ExchangeFileReader reader_;
  ExchangeKind kind_;
  ExchangeKind reads_;
};
