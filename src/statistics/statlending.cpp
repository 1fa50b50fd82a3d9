// The lending statistic: the entries lent out by the status properties
// "Verliehen an" and "Verleihdatum", the longest and the latest lending,
// and the entries each borrower holds.

#include "core/fieldformat.h"
#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/statusprops.h"
#include "platform/database.h"
#include "statistics/frm_stat.h"

#include <QDate>
#include <QHash>
#include <QProgressBar>

#include <algorithm>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Blanks(int k) { return QString(std::max(0, k), QLatin1Char(' ')); }

void StepProgress() {
  if (QProgressBar* bar = ProgressTarget()) bar->setValue(bar->value() + 1);
}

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
int32_t CountBorrowed(const QString& borrower) {
  auto count = OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT COUNT(*) FROM Status WHERE ENum=%1 AND "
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
QHash<QString, int32_t> BorrowerCounts() {
  QHash<QString, int32_t> counts;
  auto rs = OpenRecordset(
      *g_CollectionDb,
      QStringLiteral("SELECT StatusWert, COUNT(*) FROM Status WHERE ENum=%1 AND StatusWert<> '' GROUP BY StatusWert;")
          .arg(kStatusLentTo));
  for (; !rs->eof(); rs->moveNext()) counts.insert(rs->value(0).toString().toCaseFolded(), rs->value(1).toInt());
  rs->close();
  return counts;
}

}  // namespace

void frm_stat::LendingStatistic() {
  if (QProgressBar* bar = ProgressTarget()) bar->setValue(1);
  ShowVerleihVals();
  if (QProgressBar* bar = ProgressTarget()) bar->setValue(bar->maximum());
}

void frm_stat::ShowVerleihVals() {
  const int L = int(g_ListKind.size());
  const QString p7 = Blanks(L - 7);
  const QString p10 = Blanks(L - 10);

  int32_t lent = 0;
  std::optional<QDate> oldest, latest;
  int32_t oldestNr = 0, latestNr = 0;
  {
    auto rs = OpenRecordset(
        *g_CollectionDb,
        QStringLiteral("SELECT Nr, StatusWert FROM Status WHERE ENum=%1 ORDER BY Nr;").arg(kStatusLendingDate));
    for (; !rs->eof(); rs->moveNext()) {
      const std::optional<QDate> date = LendingDate(rs->value(1));
      if (!date) continue;
      ++lent;
      if (!oldest || *date < *oldest) {
        oldest = date;
        oldestNr = rs->value(0).toInt();
      }
      if (!latest || *date > *latest) {
        latest = date;
        latestNr = rs->value(0).toInt();
      }
    }
    rs->close();
  }
  QString r = QStringLiteral("Am längsten verliehene Ausgabe") + p7 + QStringLiteral(": ") +
              DateField(oldest, oldestNr) + kCrLf;
  r += QStringLiteral("Als letztes verliehene Ausgabe") + p7 + QStringLiteral(": ") + DateField(latest, latestNr);
  StepProgress();

  auto borrowers = OpenRecordset(
      *g_CollectionDb,
      QStringLiteral(
          "SELECT DISTINCT StatusWert, Nr FROM Status WHERE ENum=%1 AND StatusWert<> '' ORDER BY StatusWert;")
          .arg(kStatusLentTo));
  const QHash<QString, int32_t> held = BorrowerCounts();
  m_RowCounts.assign(size_t(borrowers->recordCount()) + 2, 0);
  m_BorrowerList = QStringList(borrowers->recordCount() + 2);
  StepProgress();
  int32_t borrowed = 0;
  int m = 0;
  QString previous;
  bool first = true;
  for (; !borrowers->eof(); borrowers->moveNext()) {
    const QString borrower = borrowers->value(0).toString();
    if (borrower.isEmpty()) continue;
    const int32_t nr = borrowers->value(1).toInt();
    {
      // No date row at all is a copy lent without a date, as an empty one.
      auto date = OpenRecordset(
          *g_CollectionDb,
          QStringLiteral("SELECT StatusWert FROM Status WHERE Nr=%1 AND ENum=%2;").arg(nr).arg(kStatusLendingDate));
      if (date->eof() || !LendingDate(date->value(0))) ++lent;
      date->close();
    }
    ++borrowed;
    // The rows come in the database's text order, which ignores case: one
    // borrower, however the name was typed, is one row of the report.
    if (first || borrower.compare(previous, Qt::CaseInsensitive) != 0) {
      first = false;
      previous = borrower;
      const int32_t count =
          held.contains(borrower.toCaseFolded()) ? held.value(borrower.toCaseFolded()) : CountBorrowed(borrower);
      m_RowCounts[size_t(m)] = count;
      m_BorrowerList[m] = AuthorInitials(borrower);
      r += kCrLf + QStringLiteral("- an ") + LeftField(borrower.left(23), 23) + p10 + QStringLiteral(" (") +
           m_BorrowerList[m] + QStringLiteral("): ") + RightField(QString::number(count), 5);
      ++m;
    }
  }
  m_BorrowerList[m] = QStringLiteral("**");
  r.prepend(QStringLiteral("Anzahl der verliehenen ") + g_ListKind + p7 + QStringLiteral(": ") +
            (lent > 0 ? RightField(QString::number(lent), 5) : QStringLiteral("Keine")) + kCrLf);
  const bool unknown = lent > borrowed;
  if (unknown) {
    m_RowCounts[size_t(m)] = lent - borrowed;
    r += kCrLf + QStringLiteral("- an ") + LeftField(QStringLiteral("*** Unbekannt ***"), 20) + p7 +
         QStringLiteral(" (**): ") + RightField(QString::number(lent - borrowed), 5);
  }
  StepProgress();
  report_ = r;
  ShowReport();
  if (lent > 0)
    VerleihPlot(unknown ? m + 1 : m);
  else
    ShowNoDataChart();
  borrowers->close();
}
