// The lending statistic: the entries lent out by the status properties
// "Verliehen an" and "Verleihdatum", the longest and the latest lending,
// and the entries each borrower holds.

#include "core/fieldformat.h"
#include "core/sqlexec.h"
#include "core/statusprops.h"
#include "jobs/statjob.h"
#include "jobs/statlines.h"
#include "platform/database.h"

#include <QDate>
#include <QHash>

#include <optional>

namespace statjob {

using detail::Blanks;
using detail::kCrLf;

namespace {

// A lending date from the last 11 characters of the stored text: the
// stored "yyyy-mm-dd" or a date as typed here ("4.3.2005").
std::optional<QDate> LendingDate(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  const QString text = value.toString();
  const QDate date = platform::ParseJetDate(text.right(11).trimmed());
  if (!date.isValid()) return std::nullopt;
  return date;
}

// " 1234 [17-05-03/812T]", or "Keine" without a date.
QString DateField(const std::optional<QDate>& date, int32_t nr) {
  if (!date) return QStringLiteral("Keine");
  return RightField(QString::number(nr), 5) + QStringLiteral(" [") + date->toString(QStringLiteral("dd-MM-yy")) +
         QLatin1Char('/') + QString::number(date->daysTo(QDate::currentDate())) + QStringLiteral("T]");
}

// The copies lent to one borrower: the rows of "Verliehen an" that hold
// the name, as the database compares texts.
int32_t CountBorrowed(platform::Database& db, const QString& borrower) {
  auto count = OpenRecordset(db, QStringLiteral("SELECT COUNT(*) FROM Status WHERE ENum=%1 AND "
                                                "StatusWert='%2';")
                                     .arg(kStatusLentTo)
                                     .arg(SqlQuote(borrower)));
  const int32_t n = count->eof() ? 0 : count->value(0).toInt();
  count->close();
  return n;
}

// CountBorrowed of every borrower in one pass, by the case-folded name the
// database groups them under; a count per borrower would pass over all
// lendings once per borrower. A name typed in another way that the
// database still takes as the same (not only by case) is not found here
// and is counted on its own.
QHash<QString, int32_t> BorrowerCounts(platform::Database& db) {
  QHash<QString, int32_t> counts;
  auto rs = OpenRecordset(
      db,
      QStringLiteral("SELECT StatusWert, COUNT(*) FROM Status WHERE ENum=%1 AND StatusWert<> '' GROUP BY StatusWert;")
          .arg(kStatusLentTo));
  for (; !rs->eof(); rs->moveNext()) counts.insert(rs->value(0).toString().toCaseFolded(), rs->value(1).toInt());
  rs->close();
  return counts;
}

// The oldest and the latest lending date and their entries.
struct Lendings {
  int32_t dated = 0;
  std::optional<QDate> oldest, latest;
  int32_t oldestNr = 0, latestNr = 0;
};

Lendings ReadLendingDates(platform::Database& db) {
  Lendings l;
  auto rs = OpenRecordset(
      db, QStringLiteral("SELECT Nr, StatusWert FROM Status WHERE ENum=%1 ORDER BY Nr;").arg(kStatusLendingDate));
  for (; !rs->eof(); rs->moveNext()) {
    const std::optional<QDate> date = LendingDate(rs->value(1));
    if (!date) continue;
    ++l.dated;
    if (!l.oldest || *date < *l.oldest) {
      l.oldest = date;
      l.oldestNr = rs->value(0).toInt();
    }
    if (!l.latest || *date > *l.latest) {
      l.latest = date;
      l.latestNr = rs->value(0).toInt();
    }
  }
  rs->close();
  return l;
}

// No date row at all is a copy lent without a date, as an empty one.
bool LentWithoutDate(platform::Database& db, int32_t nr) {
  auto date = OpenRecordset(
      db, QStringLiteral("SELECT StatusWert FROM Status WHERE Nr=%1 AND ENum=%2;").arg(nr).arg(kStatusLendingDate));
  const bool without = date->eof() || !LendingDate(date->value(0));
  date->close();
  return without;
}

}  // namespace

Result Lending(const Run& run) {
  platform::Database& db = run.db;
  const QString& listKind = run.figures.listKind;
  const int L = int(listKind.size());
  const QString p7 = Blanks(L - 7);
  const QString p10 = Blanks(L - 10);
  run.progress.advance(1);

  const Lendings dates = ReadLendingDates(db);
  int32_t lent = dates.dated;
  QString r = QStringLiteral("Am längsten verliehene Ausgabe") + p7 + QStringLiteral(": ") +
              DateField(dates.oldest, dates.oldestNr) + kCrLf;
  r += QStringLiteral("Als letztes verliehene Ausgabe") + p7 + QStringLiteral(": ") +
       DateField(dates.latest, dates.latestNr);
  run.progress.advance(2);

  auto borrowers = OpenRecordset(
      db, QStringLiteral(
              "SELECT DISTINCT StatusWert, Nr FROM Status WHERE ENum=%1 AND StatusWert<> '' ORDER BY StatusWert;")
              .arg(kStatusLentTo));
  const QHash<QString, int32_t> held = BorrowerCounts(db);
  std::vector<int32_t> rowCounts(size_t(borrowers->recordCount()) + 2, 0);
  QStringList borrowerList(borrowers->recordCount() + 2);
  run.progress.advance(3);
  int32_t borrowed = 0;
  int m = 0;
  QString previous;
  bool first = true;
  for (; !borrowers->eof(); borrowers->moveNext()) {
    const QString borrower = borrowers->value(0).toString();
    if (borrower.isEmpty()) continue;
    if (LentWithoutDate(db, borrowers->value(1).toInt())) ++lent;
    ++borrowed;
    // The rows come in the database's text order, which ignores case: one
    // borrower, however the name was typed, is one row of the report.
    if (first || borrower.compare(previous, Qt::CaseInsensitive) != 0) {
      first = false;
      previous = borrower;
      const QString key = borrower.toCaseFolded();
      const int32_t count = held.contains(key) ? held.value(key) : CountBorrowed(db, borrower);
      rowCounts[size_t(m)] = count;
      borrowerList[m] = AuthorInitials(borrower);
      r += kCrLf + QStringLiteral("- an ") + LeftField(borrower.left(23), 23) + p10 + QStringLiteral(" (") +
           borrowerList[m] + QStringLiteral("): ") + RightField(QString::number(count), 5);
      ++m;
    }
  }
  borrowers->close();
  borrowerList[m] = QStringLiteral("**");
  r.prepend(QStringLiteral("Anzahl der verliehenen ") + listKind + p7 + QStringLiteral(": ") +
            (lent > 0 ? RightField(QString::number(lent), 5) : QStringLiteral("Keine")) + kCrLf);
  const bool unknown = lent > borrowed;
  if (unknown) {
    rowCounts[size_t(m)] = lent - borrowed;
    r += kCrLf + QStringLiteral("- an ") + LeftField(QStringLiteral("*** Unbekannt ***"), 20) + p7 +
         QStringLiteral(" (**): ") + RightField(QString::number(lent - borrowed), 5);
  }
  run.progress.advance(4);
  Result result{r, {}};
  if (lent > 0)
    result.chart = VerleihPlot(rowCounts, borrowerList, unknown ? m + 1 : m);
  else
    result.chart.form = ChartPlan::kNoData;
  run.progress.advance(ProgressMaximum(kLending, run.lists, run.figures));
  return result;
}

}  // namespace statjob
