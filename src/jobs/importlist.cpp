// List records of the file import: one HEFTLIST row per record, inserted or
// updated in the run's overwrite mode by one statement.

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "jobs/importreport.h"
#include "jobs/importstatements.h"
#include "jobs/importstore.h"

#include <cmath>

namespace {

const QString kNoCycle = QStringLiteral("- - -");

// The columns a record writes besides Nr, in the order of HEFTLIST.
constexpr int kWritten = 6;
const char* const kColumns[kWritten] = {"Autor", "Titel", "Auflage", "Zyklus", "GL", "Bemerkung"};

enum Statement : quint32 { kInsert = 1, kUpdate };

// Mode 0 inserts every column; an update sets Nr and the columns of set (bit
// i for column i of kColumns).
platform::PreparedChange& ListStatement(ImportStatements& statements, ImportMode mode, quint32 set) {
  if (mode == ImportMode::InsertOnly)
    return statements.get(StatementKey(kInsert), [] {
      return QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?);");
    });
  return statements.get(StatementKey(kUpdate, set), [set] {
    return UpdateOfSetText("HEFTLIST", "Nr", kWritten, [](size_t i) { return kColumns[i]; }, set, "Nr=?");
  });
}

// values: as read and cut; cycle, edition and flag as they are stored.
platform::PreparedChange& BoundListStatement(ImportStatements& statements, ImportMode mode, int nr,
                                             const QStringList& v, const QString& cycle, int edition, bool read) {
  const bool all = mode != ImportMode::UpdateGiven;
  quint32 set = 0;
  for (int i = 0; i < kWritten; ++i)
    if (all || !v[i + 1].isEmpty()) set |= 1u << i;
  platform::PreparedChange& statement = ListStatement(statements, mode, set);
  ValuesInOrder values(statement);
  values << nr;
  for (int i = 0; i < kWritten; ++i) {
    if (!(set & (1u << i))) continue;
    switch (i) {
      case 2:
        values << edition;
        break;
      case 3:
        values << cycle;
        break;
      case 4:
        values << (read ? 255 : 0);
        break;
      default:
        values << v[i + 1];  // the texts as read
    }
  }
  if (mode != ImportMode::InsertOnly) values << nr;
  return statement;
}

}  // namespace

ImportOutcome StoreListRecord(ImportStatements& statements, ImportMode mode, int dataLine, const QString& text,
                              const std::function<void(int nr)>& stored, std::optional<int>& lastNr) {
  const ExchangeListRecord record = SplitListRecord(text);
  const QStringList& v = record.values;
  const QString upper = v[4].toUpper();
  const QString cycle = upper.isEmpty() || !IsRomanNumber(upper) ? kNoCycle : upper;
  const bool read = v[5].compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0;
  const QString line = ListReportLine(dataLine, v, cycle);
  int nr = 0;
  const bool numbered = ParseWholeNumber(v[0], &nr);
  lastNr = numbered ? std::optional<int>(nr) : std::nullopt;
  if (!record.wellFormed) return {ImportOutcome::Malformed, line};
  if (!numbered || nr < kMinEntryNumber || nr > kMaxEntryNumber) return {ImportOutcome::Failed, line};

  // Compared as read, so a huge number from the file is no edition either.
  const double given = std::trunc(LeadingNumber(v[3]));
  const int edition = given >= 1 && given <= g_MaxEdition ? int(given) : 0;
  // One statement: it changes the entry whole or not at all.
  if (ExecSql(BoundListStatement(statements, mode, nr, v, cycle, edition, read)) != 0)
    return {ImportOutcome::Failed, line};
  // An update that found no entry stored nothing.
  if (mode != ImportMode::InsertOnly && LastChangedRows() == 0) return {ImportOutcome::Failed, line};
  if (stored) stored(nr);
  return {ImportOutcome::Stored, line};
}
