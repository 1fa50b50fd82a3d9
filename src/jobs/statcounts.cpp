// The count statistics: totals, entries per cycle and per author, one
// author across the cycles and one cycle across the authors.

#include "core/fieldformat.h"
#include "core/sqlexec.h"
#include "core/store.h"
#include "jobs/statjob.h"
#include "jobs/statlines.h"
#include "platform/database.h"

#include <QHash>

#include <algorithm>

namespace statjob {

using detail::AuthorIs;
using detail::Blanks;
using detail::ChopLineBreak;
using detail::CycleIs;
using detail::kCrLf;
using detail::kNoCycle;

namespace {

// Cycle codes compare without case, as the database compares them.
QString CycleKey(const QString& code) { return code.toCaseFolded(); }

// The entries of every cycle among the rows of the condition (none: all),
// by CycleKey; the entries without a cycle under "? ? ?".
QHash<QString, int32_t> CountsByCycle(platform::Database& db, const QString& condition) {
  // The condition comes without its WHERE; an empty one leaves the clause out, and the whole list
  // is counted.
  const QString sql = QStringLiteral("SELECT Zyklus, COUNT(*) FROM HEFTLIST ") +
                      (condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition + QLatin1Char(' ')) +
                      QStringLiteral("GROUP BY Zyklus;");
  QHash<QString, int32_t> counts;
  auto rs = OpenRecordset(db, sql);
  // Adds instead of assigning, because several groups can fall on one key: codes that differ only
  // in case, or the NULL group beside rows that hold the no-cycle text itself.
  for (; !rs->eof(); rs->moveNext())
    counts[rs->isNull(0) ? CycleKey(kNoCycle) : CycleKey(rs->value(0).toString())] += rs->value(1).toInt();
  rs->close();
  return counts;
}

// The first line's count field, written again without its share.
QString EntriesField(int entries) {
  return RightField(entries == 0 ? QStringLiteral("-") : QString::number(entries), 5);
}

// The cycle and the author statistic are twins; cycles says which.
Result CountByValue(const Run& run, bool cycles) {
  const Lists& lists = run.lists;
  const int entries = run.figures.entries;
  const int L = int(run.figures.listKind.size());
  // The list length sets the number of rows, the progress steps and whether there is a chart.
  const int n = cycles ? lists.cycleCount : lists.authorCount;
  std::vector<int32_t> rowCounts(size_t(n) + 1, 0);
  // Pads the first line so that its colon stands above those of the rows. With L = 6 and cycles,
  // 11 + 6 + 9 characters make 26, and a row has 15 + 9 + 2 = 26, so k is 0.
  const int k = cycles ? std::max(4 - L, 0) : std::max(18 - L, 0);
  QString r = QStringLiteral("Anzahl der ") + run.figures.listKind + QStringLiteral(" in Liste") + Blanks(k) +
              QLatin1Char(':') + EntriesField(entries) + kCrLf;
  // One object serves the whole loop. SetShare has to come before CountField and ShareField, which
  // take no arguments and write what it set.
  Shares s;
  for (int i = 0; i < n; ++i) {
    run.progress.advance(i + 1);
    QString label;
    int32_t c = 0;
    if (cycles) {
      const QString& code = lists.cycles.at(size_t(i)).code;
      c = CountDBEntries(run.db, CycleIs(code), QString());
      label = QStringLiteral("- davon Zyklus ") + LeftField(code, 9) + Blanks(L - 4);
    } else {
      const QString& name = lists.authors[i];
      c = CountDBEntries(run.db, AuthorIs(name), QString());
      label = QStringLiteral("- davon ") + LeftField(name, 25) + QStringLiteral(" (") + lists.initials[i] +
              QLatin1Char(')') + Blanks(L - 18);
    }
    rowCounts[size_t(i)] = c;
    s.SetShare(c, entries);
    // Comes after SetShare and before the fields are written, so the correction still reaches the
    // last row's text.
    if (i == n - 1) s.CorrectLastRow();
    r += label + QLatin1Char(':') + s.CountField() + s.ShareField() + kCrLf;
  }
  ChopLineBreak(r);
  Result result{r, {}};
  // rowCounts has one element more than there are rows, so it is not empty even for an empty list;
  // the chart is left out by n alone.
  if (n > 0) result.chart = cycles ? ZyklusPlot(lists, rowCounts, n) : AutorPlot(lists, rowCounts, n);
  run.progress.advance(n + 1);
  return result;
}

}  // namespace

// Counts the whole list in a fixed order: missing and owned, the editions among the owned, the
// entries read, then the sizes of the lists. Labels are padded to 20 + L characters before the
// colon, 26 for a kind of six letters.
Result Totals(const Run& run) {
  const Lists& lists = run.lists;
  const QString& kind = run.figures.listKind;
  const int entries = run.figures.entries;
  const int L = int(kind.size());
  std::vector<int32_t> rowCounts(size_t(lists.editionCount) + 1, 0);
  run.progress.advance(1);
  // Edition 0 means the entry is missing. A NULL edition does not meet "<>0" either, so it counts
  // as missing too.
  const int32_t owned = CountDBEntries(run.db, QStringLiteral("AUFLAGE"), QStringLiteral("<>0"));
  run.progress.advance(2);
  // The import stores 255 for a read entry, so the test is for not 0 rather than for 1.
  const int32_t read = CountDBEntries(run.db, QStringLiteral("GL"), QStringLiteral("<>0"));
  run.progress.advance(3);

  QString r = QStringLiteral("Anzahl der ") + kind + QStringLiteral(" in Liste:") + EntriesField(entries) +
              QLatin1Char(' ') + kCrLf;
  Shares s;
  s.SetShare(entries - owned, entries);
  r += kind + QStringLiteral(" fehlend            :") + s.CountField() + s.ShareField() + kCrLf;
  // Uses the share still held from the missing entries, so no other SetShare may come between.
  // With 200 entries and 150 owned, the missing share is 0.25 and this line shows 1 - 0.25 = 0.75.
  r += kind + QStringLiteral(" vorhanden          :") + RightField(QString::number(owned), 5) + QStringLiteral(" [") +
       detail::P6(1 - s.share) + QStringLiteral("]") + kCrLf;
  // The edition rows are shares of the owned entries, a new whole; the share of the missing ones
  // must not stay in their sum.
  s.shareSum = 0;
  for (int i = 0; i < lists.editionCount; ++i) {
    const int32_t edition = lists.editions[size_t(i)];
    // Edition 0 stands for missing entries, which are outside the owned total. Its element in
    // rowCounts stays 0, so the indexes still match those of lists.editions.
    if (edition <= 0) continue;
    const int32_t c = CountDBEntries(run.db, QStringLiteral("AUFLAGE"), QStringLiteral("=%1").arg(edition));
    rowCounts[size_t(i)] = c;
    s.SetShare(c, owned);
    if (i == lists.editionCount - 1) s.CorrectLastRow();
    r += QStringLiteral("- davon %1. Auflage").arg(edition) + Blanks(L + 2) + QLatin1Char(':') + s.CountField() +
         s.ShareField() + kCrLf;
  }
  // The base is the whole list again, not the owned entries: a read entry need not be owned.
  s.SetShare(read, entries);
  r += kind + QStringLiteral(" gelesen") + Blanks(12) + QLatin1Char(':') + s.CountField() + s.ShareField() + kCrLf;
  run.progress.advance(4);
  // From here on only CountField is written, so the total of 1 is just a base that is not zero.
  s.SetShare(lists.editionCount - lists.emptyEditions, 1);
  r += QStringLiteral("Anzahl der Auflagen") + Blanks(L + 1) + QLatin1Char(':') + s.CountField() +
       QStringLiteral(" [ von %1]").arg(run.figures.maxEdition) + kCrLf;
  s.SetShare(lists.cycleCount, 1);
  r += QStringLiteral("Anzahl der Zyklen") + Blanks(L + 3) + QLatin1Char(':') + s.CountField() + kCrLf;
  s.SetShare(lists.authorCount, 1);
  // The last line gets no CR LF, which is why ChopLineBreak is not called here as in the other
  // statistics.
  r += QStringLiteral("Anzahl der Autoren") + Blanks(L + 2) + QLatin1Char(':') + s.CountField();
  Result result{r, AuflagePlot(run, rowCounts, owned)};
  run.progress.advance(5);
  return result;
}

Result CycleCounts(const Run& run) { return CountByValue(run, true); }
Result AuthorCounts(const Run& run) { return CountByValue(run, false); }

// Gives one author's number range and density, then a row for each cycle the author has entries
// in. Blank counts depend on L + N, the lengths of the kind and the name: with 6 and 10, the first
// line has 6 + 5 + 10 + 8 = 29 characters before its colon and the next 23 + 6 = 29.
Result AuthorByCycle(const Run& run, const QString& a) {
  const Lists& lists = run.lists;
  const QString& kind = run.figures.listKind;
  const int L = int(kind.size());
  std::vector<int32_t> rowCounts(size_t(lists.cycleCount) + 1, 0);
  const int N = int(a.size());
  const int32_t total = CountDBEntries(run.db, AuthorIs(a), QString());
  QString r = kind + QStringLiteral(" von ") + a + Blanks(24 - L - N) + QLatin1Char(':') +
              RightField(QString::number(total), 5) + kCrLf;
  int first = 0, last = 0;
  GetNrRange(run.db, QStringLiteral("WHERE ") + AuthorIs(a) + QLatin1Char(';'), first, last);
  // An author without entries has no range to fill.
  const QString none = QStringLiteral("-");
  r += QStringLiteral("Erster Roman mit Nummer") + Blanks(std::max(L + N - 18, 6)) + QLatin1Char(':') +
       RightField(total > 0 ? QString::number(first) : none, 5) + kCrLf;
  r += QStringLiteral("Letzter Roman mit Nummer") + Blanks(std::max(L + N - 19, 5)) + QLatin1Char(':') +
       RightField(total > 0 ? QString::number(last) : none, 5) + kCrLf;
  // Both ends of the range count, hence the + 1: 5 entries from number 101 to 120 give 5 / 20 =
  // 0.25. Without entries the division is skipped and "-" is shown.
  const QString density = total > 0 ? PercentText(double(total) / double(last - first + 1)) : none;
  r += QStringLiteral("Romandichte im Nummernbereich") + Blanks(L + N - 24) + QLatin1Char(':') +
       RightField(density, 8) + kCrLf;
  // Two passes over the list give every cycle's count: a count per cycle
  // and row would pass over it twice per cycle.
  const QHash<QString, int32_t> ofAuthor = CountsByCycle(run.db, AuthorIs(a));
  // The totals over all authors, the base of each row's share.
  const QHash<QString, int32_t> ofCycle = CountsByCycle(run.db, QString());
  Shares s;
  for (int i = 0; i < lists.cycleCount; ++i) {
    run.progress.advance(i + 1);
    const QString& z = lists.cycles.at(size_t(i)).code;
    // A cycle the author has no entries in is not in the hash, and value() then gives 0. The
    // lookup must go through CycleKey, as the hash was filled with folded codes.
    const int32_t c = ofAuthor.value(CycleKey(z));
    rowCounts[size_t(i)] = c;
    // The row is left out of the text only; its 0 is already in rowCounts for the chart.
    if (c <= 0) continue;
    // Each share has its own cycle's total as base: 3 of 12 entries give a quarter, whatever the
    // other rows show. The shares therefore do not add up to a whole, and no last row is
    // corrected.
    s.SetShare(c, ofCycle.value(CycleKey(z)));
    r += QStringLiteral("- davon im Zyklus ") + LeftField(z, 8) + Blanks(std::max(L + N - 21, 2)) + QLatin1Char(':') +
         s.CountField() + s.ShareField() + kCrLf;
  }
  ChopLineBreak(r);
  Result result{r, {}};
  if (lists.cycleCount > 0) result.chart = AutorZyklenPlot(lists, rowCounts, lists.cycleCount);
  run.progress.advance(lists.cycleCount + 1);
  return result;
}

// The reverse of AuthorByCycle: here the rows are parts of one total, that of the cycle. It asks
// the database once per author instead of grouping, and lists only the authors with entries in the
// cycle.
Result CycleByAuthor(const Run& run, const QString& z) {
  const Lists& lists = run.lists;
  const QString& kind = run.figures.listKind;
  const int L = int(kind.size());
  std::vector<int32_t> rowCounts(size_t(lists.authorCount) + 1, 0);
  const int32_t total = CountDBEntries(run.db, CycleIs(z), QString());
  // Comes to 38 characters before the colon: for a kind of six letters 6 + 11 + 8 + 13.
  QString r = kind + QStringLiteral(" im Zyklus ") + LeftField(z, 8) + Blanks(19 - L) + QLatin1Char(':') +
              RightField(QString::number(total), 5) + kCrLf;
  Shares s;
  for (int i = 0; i < lists.authorCount; ++i) {
    run.progress.advance(i + 1);
    // The condition is passed in two parts, so the first has to end in " AND ".
    const int32_t c = CountDBEntries(run.db, CycleIs(z) + QStringLiteral(" AND "), AuthorIs(lists.authors[i]));
    rowCounts[size_t(i)] = c;
    if (c <= 0) continue;
    s.SetShare(c, total);
    if (i == lists.authorCount - 1) s.CorrectLastRow();
    r += QStringLiteral("- davon ") + LeftField(lists.authors[i], 25) + QStringLiteral(" (") + lists.initials[i] +
         QLatin1Char(')') + Blanks(L - 19) + QLatin1Char(':') + s.CountField() + s.ShareField() + kCrLf;
  }
  ChopLineBreak(r);
  Result result{r, {}};
  if (lists.authorCount > 0) result.chart = ZyklusAutorenPlot(lists, rowCounts, lists.authorCount);
  // One step past the last author, reported once the chart is made, as in the other statistics by
  // list.
  run.progress.advance(lists.authorCount + 1);
  return result;
}

}  // namespace statjob
