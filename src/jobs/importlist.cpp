// List records of the file import: one HEFTLIST row per record, inserted or
// updated in the run's overwrite mode by one statement.

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "jobs/importreport.h"
#include "jobs/importstore.h"

#include <cmath>

namespace {

const QString kNoCycle = QStringLiteral("- - -");

// values: as read and cut; cycle, edition and flag as they are stored.
QString ListRecordSql(ImportMode mode, int nr, const QStringList& v, const QString& cycle, int edition, bool read) {
  const QString nrText = QString::number(nr);
  const QString flag = read ? QStringLiteral("255") : QStringLiteral("0");
  if (mode == ImportMode::InsertOnly)
    return QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) VALUES (") + nrText +
           QStringLiteral(", ") + SqlText(v[1]) + QStringLiteral(", ") + SqlText(v[2]) + QStringLiteral(", ") +
           QString::number(edition) + QStringLiteral(", ") + SqlText(cycle) + QStringLiteral(", ") + flag +
           QStringLiteral(", ") + SqlText(v[6]) + QStringLiteral(");");
  const bool all = mode == ImportMode::UpdateAll;
  QString set = QStringLiteral("Nr=") + nrText;
  if (all || !v[1].isEmpty()) set += QStringLiteral(", Autor=") + SqlText(v[1]);
  if (all || !v[2].isEmpty()) set += QStringLiteral(", Titel=") + SqlText(v[2]);
  if (all || !v[3].isEmpty()) set += QStringLiteral(", Auflage=") + QString::number(edition);
  if (all || !v[4].isEmpty()) set += QStringLiteral(", Zyklus=") + SqlText(cycle);
  if (all || !v[5].isEmpty()) set += QStringLiteral(", GL=") + flag;
  if (all || !v[6].isEmpty()) set += QStringLiteral(", Bemerkung=") + SqlText(v[6]);
  return QStringLiteral("UPDATE HEFTLIST SET ") + set + QStringLiteral(" WHERE Nr=") + nrText + QLatin1Char(';');
}

}  // namespace

ImportOutcome StoreListRecord(ImportMode mode, int dataLine, const QString& text,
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
  if (ExecSql(ListRecordSql(mode, nr, v, cycle, edition, read)) != 0) return {ImportOutcome::Failed, line};
  // An update that found no entry stored nothing.
  if (mode != ImportMode::InsertOnly && LastChangedRows() == 0) return {ImportOutcome::Failed, line};
  if (stored) stored(nr);
  return {ImportOutcome::Stored, line};
}
