// The frame every statistic shares: the shares of report rows, the first
// line, the count query, the length of each kind's progress and the kinds
// by their number.

#include "core/fieldformat.h"
#include "core/sqlexec.h"
#include "jobs/statjob.h"
#include "jobs/statlines.h"
#include "platform/database.h"

#include <algorithm>

namespace statjob {

namespace detail {

QString Blanks(int k) { return QString(std::max(0, k), QLatin1Char(' ')); }

QString P6(double fraction) { return RightField(PercentText(fraction), 6); }

void ChopLineBreak(QString& report) {
  if (report.endsWith(kCrLf)) report.chop(2);
}

// Authors are compared by their trimmed names, as the author list holds
// them; an entry without an author has the empty name.
QString AuthorIs(const QString& name) {
  return QStringLiteral("COALESCE(TRIM(Autor), '')='") + SqlQuote(name) + QStringLiteral("' COLLATE NOCASE");
}

QString CycleIs(const QString& code) {
  return code == kNoCycle ? QStringLiteral("Zyklus IS NULL")
                          : QStringLiteral("Zyklus='") + SqlQuote(code) + QLatin1Char('\'');
}

}  // namespace detail

using detail::kCrLf;

void Shares::SetShare(int32_t count, int32_t total) {
  if (count == 0) {
    countText = QStringLiteral("-");
    percentText = QStringLiteral(" -  - ");
    share = 0;
    return;
  }
  countText = QString::number(count);
  if (total == 0) {
    // No share of nothing: the row shows its count without a percent.
    percentText = QStringLiteral(" -  - ");
    share = 0;
    return;
  }
  share = RoundDecimal(double(count) / double(total), 9);
  shareSum = static_cast<float>(double(shareSum) + share);
  percentText = detail::P6(share);
}

void Shares::CorrectLastRow() {
  if (shareSum != 1.0f) percentText = detail::P6(1 - (double(shareSum) - share));
}

QString Shares::CountField() const { return RightField(countText, 5); }

QString Shares::ShareField() const { return QStringLiteral(" [") + percentText + QLatin1Char(']'); }

QString FirstLine(const Figures& figures) {
  Shares s;
  s.SetShare(figures.entries, figures.maxNr);
  return QStringLiteral("Anzahl der ") + figures.listKind + QStringLiteral(" in Liste:") + s.CountField() +
         s.ShareField() + kCrLf;
}

int32_t CountDBEntries(platform::Database& db, const QString& field, const QString& condition) {
  auto rs = OpenRecordset(db, QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE ") + field + condition);
  const int32_t n = rs->eof() ? 0 : rs->value(0).toInt();
  rs->close();
  return n;
}

int ProgressMaximum(Kind kind, const Lists& lists, const Figures& figures) {
  switch (kind) {
    case kTotals:
    case kLending:
      return 5;
    case kCycles:
    case kAuthorByCycle:
      return lists.cycleCount + 1;
    case kAuthors:
    case kCycleByAuthor:
      return lists.authorCount + 1;
    case kReport:
      return 2 * figures.maxNr + 1;
    case kPriceValue:
      break;  // its chart starts the bar
  }
  return 0;
}

Result Statistic(Kind kind, const Run& run, const QString& choice, PriceValues& amounts) {
  switch (kind) {
    case kTotals:
      return Totals(run);
    case kCycles:
      return CycleCounts(run);
    case kAuthors:
      return AuthorCounts(run);
    case kAuthorByCycle:
      return AuthorByCycle(run, choice);
    case kCycleByAuthor:
      return CycleByAuthor(run, choice);
    case kReport:
      return JubileeVolumes(run, MissingNumbers(run));
    case kPriceValue: {
      const PriceValueResult result = PriceValue(run, amounts);
      return {result.report, result.chart};
    }
    case kLending:
      return Lending(run);
  }
  return {};
}

}  // namespace statjob
