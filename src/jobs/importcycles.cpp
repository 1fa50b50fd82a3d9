// Cycle records of the file import: one ZyklusListe row per record in the
// cycle database, inserted or updated in the run's overwrite mode by one
// statement.

#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "jobs/importreport.h"
#include "jobs/importstore.h"

ImportOutcome StoreCycleRecord(ImportMode mode, int dataLine, const QString& text) {
  const ExchangeCycleRecord record = SplitCycleRecord(text);
  QStringList v = record.values;
  // Codes are stored upper case: the key compares them as they stand.
  v[0] = v[0].toUpper();
  const QString line = CycleReportLine(dataLine, v);
  if (!record.wellFormed) return {ImportOutcome::Malformed, line};

  const bool all = mode != ImportMode::UpdateGiven;
  QString numbers[4];
  for (int i = 0; i < 4; ++i) {
    const QString& t = v[i + 1];
    if (!all && t.isEmpty()) continue;  // not written
    int n = 0;
    if (!ParseWholeNumber(t, &n)) return {ImportOutcome::Failed, line};
    numbers[i] = QString::number(n);
  }
  const QString code = SqlText(v[0]);
  QString sql;
  if (mode == ImportMode::InsertOnly) {
    sql = QStringLiteral("INSERT INTO ZyklusListe (Zyklus, NrVon, NrBis, ZeitVon, ZeitBis, Bezeichnung, "
                         "Zyklusbereich) VALUES (") +
          code + QStringLiteral(", ") + numbers[0] + QStringLiteral(", ") + numbers[1] + QStringLiteral(", ") +
          numbers[2] + QStringLiteral(", ") + numbers[3] + QStringLiteral(", ") + SqlText(v[5]) +
          QStringLiteral(", ") + SqlText(v[6]) + QStringLiteral(");");
  } else {
    static const char* const columns[] = {"NrVon", "NrBis", "ZeitVon", "ZeitBis"};
    QString set = QStringLiteral("Zyklus=") + code;
    for (int i = 0; i < 4; ++i)
      if (!numbers[i].isEmpty()) set += QStringLiteral(", ") + QLatin1String(columns[i]) + QLatin1Char('=') + numbers[i];
    if (all || !v[5].isEmpty()) set += QStringLiteral(", Bezeichnung=") + SqlText(v[5]);
    if (all || !v[6].isEmpty()) set += QStringLiteral(", Zyklusbereich=") + SqlText(v[6]);
    sql = QStringLiteral("UPDATE ZyklusListe SET ") + set + QStringLiteral(" WHERE Zyklus=") + code +
          QStringLiteral(" COLLATE BINARY;");
  }
  // One statement, whole or not at all; an update that finds no cycle
  // stored nothing.
  if (ExecCycleSql(sql) != 0 || LastChangedRows() == 0) return {ImportOutcome::Failed, line};
  return {ImportOutcome::Stored, line};
}
