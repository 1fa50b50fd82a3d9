// Cycle records of the file import: one ZyklusListe row per record in the
// cycle database, inserted or updated in the run's overwrite mode by one
// statement.

#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "jobs/importreport.h"
#include "jobs/importstatements.h"
#include "jobs/importstore.h"

namespace {

// The columns a record writes besides Zyklus, in the order of ZyklusListe;
// the first four are numbers.
constexpr int kWritten = 6;
constexpr int kNumbers = 4;
const char* const kColumns[kWritten] = {"NrVon", "NrBis", "ZeitVon", "ZeitBis", "Bezeichnung", "Zyklusbereich"};

enum Statement : quint32 { kInsert = 1, kUpdate };

// Mode 0 inserts every column; an update sets Zyklus and the columns of set
// (bit i for column i of kColumns).
platform::PreparedChange& CycleStatement(ImportStatements& statements, ImportMode mode, quint32 set) {
  if (mode == ImportMode::InsertOnly)
    return statements.get(StatementKey(kInsert), [] {
      return QStringLiteral("INSERT INTO ZyklusListe (Zyklus, NrVon, NrBis, ZeitVon, ZeitBis, Bezeichnung, "
                            "Zyklusbereich) VALUES (?, ?, ?, ?, ?, ?, ?);");
    });
  return statements.get(StatementKey(kUpdate, set), [set] {
    return UpdateOfSetText(
        "ZyklusListe", "Zyklus", kWritten, [](size_t i) { return kColumns[i]; }, set, "Zyklus=? COLLATE BINARY");
  });
}

}  // namespace

ImportOutcome StoreCycleRecord(ImportStatements& statements, ImportMode mode, int dataLine, const QString& text) {
  const ExchangeCycleRecord record = SplitCycleRecord(text);
  QStringList v = record.values;
  // Codes are stored upper case: the key compares them as they stand.
  v[0] = v[0].toUpper();
  const QString line = CycleReportLine(dataLine, v);
  if (!record.wellFormed) return {ImportOutcome::Malformed, line};

  const bool all = mode != ImportMode::UpdateGiven;
  quint32 set = 0;
  int numbers[kNumbers] = {};
  for (int i = 0; i < kWritten; ++i) {
    const QString& t = v[i + 1];
    if (!all && t.isEmpty()) continue;  // not written
    if (i < kNumbers && !ParseWholeNumber(t, &numbers[i])) return {ImportOutcome::Failed, line};
    set |= 1u << i;
  }
  platform::PreparedChange& statement = CycleStatement(statements, mode, set);
  ValuesInOrder values(statement);
  values << v[0];
  for (int i = 0; i < kWritten; ++i) {
    if (!(set & (1u << i))) continue;
    if (i < kNumbers)
      values << numbers[i];
    else
      values << v[i + 1];
  }
  if (mode != ImportMode::InsertOnly) values << v[0];
  // One statement, whole or not at all; an update that finds no cycle
  // stored nothing.
  if (ExecCycleSql(statement) != 0 || LastChangedRows() == 0) return {ImportOutcome::Failed, line};
  return {ImportOutcome::Stored, line};
}
