// The report of missing numbers and jubilee volumes: the numbers up to the
// highest one that have no entry, and which of number 1 and every hundred
// are owned, in which edition, and which are not.

#include "core/fieldformat.h"
#include "core/sqlexec.h"
#include "jobs/statjob.h"
#include "jobs/statlines.h"
#include "platform/database.h"

namespace statjob {

using detail::Blanks;
using detail::kCrLf;

namespace {

// A list of numbers in lines of at most 57 characters, each line beginning
// with one blank and its items separated by single blanks.
class NumberList {
 public:
  void append(const QString& piece) {
    if (pending_.size() + piece.size() > 57) {
      text_ += pending_.chopped(1) + kCrLf;
      pending_ = QLatin1Char(' ') + piece;
    } else {
      pending_ += piece;
    }
  }
  qsizetype size() const { return text_.size(); }
  QString finished() const {
    QString t = text_ + pending_;
    if (t.size() > 2 && t.endsWith(QLatin1Char(' ')))
      t.chop(1);
    else
      t += QStringLiteral("Keine!");
    return t;
  }

 private:
  QString text_ = QStringLiteral(" ");
  QString pending_;
};

}  // namespace

QString MissingNumbers(const Run& run) {
  const int32_t maxNr = run.figures.maxNr;
  // The missing numbers, in one ordered pass beside the stored ones; after
  // 20000 characters they are only counted.
  NumberList missingList;
  int32_t previous = -1, runStart = 0, missing = 0;
  auto writeRun = [&] {
    if (previous <= 0) return;
    missingList.append(runStart != previous ? QStringLiteral("%1-%2 ").arg(runStart).arg(previous)
                                            : QStringLiteral("%1 ").arg(previous));
  };
  auto numbers = OpenRecordset(run.db, QStringLiteral("SELECT Nr FROM HEFTLIST WHERE Nr>0 ORDER BY Nr;"));
  for (int32_t i = 1; i <= maxNr; ++i) {
    // Past the last row, no number has an entry.
    const bool stored = !numbers->eof() && numbers->value(0).toInt() == i;
    if (stored) {
      numbers->moveNext();
    } else {
      if (missingList.size() < 20000) {
        if (i > previous + 1) {
          writeRun();
          runStart = i;
        }
        previous = i;
      }
      ++missing;
    }
    if (i % 10 == 0) run.progress.advance(i);
  }
  if (missingList.size() < 20000) writeRun();
  numbers->close();

  QString r = FirstLine(run.figures);
  Shares s;
  s.SetShare(missing, maxNr);
  r += QStringLiteral("Fehlende ") + run.figures.listKind + QStringLiteral(" in Liste  :") + s.CountField() +
       s.ShareField() + kCrLf;
  r += missingList.finished() + kCrLf;
  run.progress.advance(maxNr);
  return r;
}

Result JubileeVolumes(const Run& run, const QString& report) {
  const int32_t maxNr = run.figures.maxNr;
  const int L = int(run.figures.listKind.size());
  NumberList present, absent;
  int32_t presentCount = 0, absentCount = 0;
  // Number 1 and every hundred.
  for (int32_t i = 1; i == 1 || i <= maxNr; i = i == 1 ? 100 : i + 100) {
    const int32_t edition = GetAuflage(run.db, i);
    if (edition > 0) {
      present.append(QStringLiteral("%1;%2 ").arg(i).arg(edition));
      ++presentCount;
    } else {
      absent.append(QStringLiteral("%1 ").arg(i));
      ++absentCount;
    }
    if (i >= 100) run.progress.advance(maxNr + i);
  }
  QString r = report;
  Shares s;
  s.SetShare(presentCount, presentCount + absentCount);
  r += QStringLiteral("Jubelbände vorhanden") + Blanks(L) + QLatin1Char(':') + s.CountField() + s.ShareField() + kCrLf;
  r += present.finished() + kCrLf;
  r += QStringLiteral("Jubelbände fehlend") + Blanks(L + 2) + QLatin1Char(':') +
       RightField(QString::number(absentCount), 5) + QStringLiteral(" [") + detail::P6(1 - s.share) + QLatin1Char(']') +
       kCrLf;
  r += absent.finished();
  run.progress.advance(ProgressMaximum(kReport, run.lists, run.figures));
  return {r, ReportPlot(run.figures, presentCount, absentCount)};
}

}  // namespace statjob
