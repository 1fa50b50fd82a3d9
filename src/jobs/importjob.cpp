// The run over one exchange file: the kind its first line names, the record
// loop in the run's transaction, and the report and the error list made
// from the outcomes. The records of each kind are stored in importlist.cpp,
// importcycles.cpp and importdetails.cpp.

#include "jobs/importjob.h"

#include "core/globals.h"
#include "core/knownvalues.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "jobs/importreport.h"
#include "jobs/importstore.h"
#include "platform/database.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using StoreRecord = std::function<ImportOutcome(int dataLine, const QString& text)>;

// How the record loop ended besides its outcomes.
struct LoopEnd {
  bool committed = true;
  // Why the run ended before the end of its file, for the error list; empty
  // when it read to the end or was told to stop.
  QString stopped;
};

// Whoever lets events run in progress.stopNow() keeps the databases open
// meanwhile: the run's transaction lives across it.
LoopEnd ReadRecords(ExchangeFileReader& reader, platform::Database& db, const StoreRecord& store,
                    JobProgress& progress, std::vector<ImportOutcome>& outcomes) {
  // One transaction for the run, committed at its end or after a stop, so
  // what was read stays; a record of several statements is a unit inside.
  std::optional<platform::Transaction> run(std::in_place, db);
  if (run->error().number() != 0) {
    // Without it each record stands alone.
    WriteLog(run->error().number(), run->error().description());
    run.reset();
  }
  QString text;
  int dataLine = 0;
  while (reader.nextRecord(&text)) {
    outcomes.push_back(store(++dataLine, text));
    progress.advance(reader.position() + 1);
    // The engine gave the run's transaction up (a full disk): the records
    // read went with it, and any further one would fail the same way.
    if (run && run->lost()) break;
    if (progress.stopNow()) break;
  }
  LoopEnd end;
  if (!run) return end;
  const bool lost = run->lost();
  if (run->commit() == 0) return end;
  // Nothing of the run is stored: no record may say it was.
  WriteLog(run->error().number(), run->error().description());
  end.committed = false;
  if (lost)
    end.stopped = QStringLiteral("Import nach Datenzeile %1 abgebrochen: Fehler %2 (%3)")
                      .arg(dataLine)
                      .arg(run->error().number())
                      .arg(run->error().description());
  for (ImportOutcome& o : outcomes)
    if (o.kind == ImportOutcome::Stored) o.kind = ImportOutcome::Failed;
  return end;
}

// The report holds the stored records, the error list the others with
// their error kind, both in the order of the file, under their summary.
void PutTexts(ImportResult& result, const QString& header, const QString& stopped) {
  int ok = 0, failed = 0;
  for (const ImportOutcome& o : result.outcomes) {
    if (o.kind == ImportOutcome::Stored) {
      result.report += o.line;
      ++ok;
    } else {
      result.errors +=
          (o.kind == ImportOutcome::Malformed ? QStringLiteral("DatFormat ") : QStringLiteral("DB-InsUpd ")) + o.line;
      ++failed;
    }
  }
  AddImportSummary(result.report, result.errors, ok, failed, header + kCrLf);
  if (!stopped.isEmpty()) result.errors += kCrLf + kCrLf + stopped;
}

}  // namespace

ImportJob::ImportJob(const QString& path)
    : path_(path),
      kind_(reader_.open(path)),
      reads_(kind_ == ExchangeKind::Cycles && !g_CycleDb ? ExchangeKind::None : kind_) {}

ImportResult ImportJob::run(ImportMode mode, JobProgress& progress) {
  // A refused statement is the failure of its record, never a question.
  const SilentSqlScope silent;
  ImportResult result;
  StoreRecord store;
  platform::Database* db = g_CollectionDb.get();
  const QString* header = nullptr;
  switch (reads_) {
    case ExchangeKind::None:
      if (kind_ == ExchangeKind::Cycles) {
        result.report = QStringLiteral("Es wurden keine Zyklus Daten importiert.");
        result.errors = QStringLiteral("Die Zyklen Datenbank konnte nicht geöffnet werden.");
      } else {
        result.report = QStringLiteral("Keine Import Datei ausgewählt.");
        result.errors = path_ + QStringLiteral(" ist keine gültige Importdatei.");
      }
      reader_.close();
      return result;
    case ExchangeKind::List:
      store = [&](int line, const QString& text) {
        return StoreListRecord(mode, line, text, listRecordStored, result.lastNr);
      };
      header = &kListReportHeader;
      break;
    case ExchangeKind::Cycles:
      store = [mode](int line, const QString& text) { return StoreCycleRecord(mode, line, text); };
      db = g_CycleDb.get();
      header = &kCycleReportHeader;
      break;
    case ExchangeKind::Details:
      store = [mode](int line, const QString& text) { return StoreDetailsRecord(mode, line, text); };
      header = &kDetailsReportHeader;
      break;
  }
  const LoopEnd end = ReadRecords(reader_, *db, store, progress, result.outcomes);
  reader_.close();
  result.committed = end.committed;
  // The detail window offers the artists, characters and status values the
  // collection holds: after a details file they are read again.
  if (reads_ == ExchangeKind::Details && end.committed) DropKnownValues();
  PutTexts(result, *header, end.stopped);
  return result;
}
