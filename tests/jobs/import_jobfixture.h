#pragma once

// The import job on a core started without any window: the collection
// holds the small list 3, 7, 12, 20 (the window tests' default list), the
// cycle database is open, and exchange files written below the test's
// folder go straight into the job.

#include "coreenv.h"
#include "import_files.h"
#include "jobs/importjob.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class ImportJobTest : public ::testing::Test {
 protected:
  void SetUp() override;

  QString WriteFile(const QString& name, ExchangeKind kind, const QList<QStringList>& records) const {
    return WriteImportFile(env.temp, name, kind, records);
  }
  QString WriteLines(const QString& name, const QString& header, const QStringList& lines) const {
    return WriteImportLines(env.temp, name, header, lines);
  }

  // Runs a job on path in the mode; its result is kept in result, and the
  // numbers it announced as stored list records in announced.
  const ImportResult& Import(const QString& path, ImportMode mode, JobProgress& progress = NoProgress());
  QString Report() const { return result.report; }
  QString Errors() const { return result.errors; }
  QStringList ReportLines() const { return ImportRecordLines(result.report); }
  QStringList ErrorLines() const { return ImportRecordLines(result.errors); }

  // A value of the collection; "<none>" without a row, "<null>" for null.
  static QString Stored(const QString& sql);
  static QString StoredList(const char* column, int nr);

  CoreEnv env;
  ImportResult result;
  std::vector<int> announced;
};

// Progress that notes what the job tells it; onStop (when set) answers
// whether to stop, given the running count of the questions (1 for the
// first).
class NotedProgress : public JobProgress {
 public:
  void advance(qint64 value) override { values.push_back(value); }
  bool stopNow() override { return onStop ? onStop(++questions) : (++questions, false); }

  std::function<bool(int question)> onStop;
  std::vector<qint64> values;
  int questions = 0;
};
