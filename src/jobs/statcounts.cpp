// The count statistics: totals, entries per cycle and per author, one
// author across the cycles and one cycle across the authors.

#include "core/fieldformat.h"
#include "core/sqlexec.h"
#include "core/store.h"
#include "jobs/statjob.h"
#include "jobs/statlines.h"
#include "platform/database.h"

#include <algorithm>
#include <optional>

namespace statjob {

using detail::AuthorIs;
using detail::Blanks;
using detail::ChopLineBreak;
using detail::CycleIs;
using detail::kCrLf;
using detail::kNoCycle;

namespace {

using detail::TextCounts;

QString Where(const QString& condition) {
  return condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition + QLatin1Char(' ');
}

// The entries of every cycle among the rows of the condition (none: all);
// alsoCount (if any) is a condition whose rows are counted per cycle too,
// as the second count.
TextCounts CountsByCycle(platform::Database& db, const QString& condition, const QString& alsoCount = QString()) {
  return TextCounts(db, QStringLiteral("SELECT Zyklus") +
                            (alsoCount.isEmpty() ? QString() : QStringLiteral(", ") + alsoCount) +
                            QStringLiteral(" FROM HEFTLIST ") + Where(condition) + QLatin1Char(';'));
}

// The entries of every author among the rows of the condition, by the
// names AuthorIs compares.
TextCounts CountsByAuthor(platform::Database& db, const QString& condition) {
  return TextCounts(
      db, QStringLiteral("SELECT COALESCE(TRIM(Autor), '') FROM HEFTLIST ") + Where(condition) + QLatin1Char(';'));
}

// The count of a cycle as CycleIs selects it: "? ? ?" is the entries without one.
int32_t OfCycle(const TextCounts& counts, const QString& code, int column = 0) {
  return code == kNoCycle ? counts.ofNull(column) : counts.of(code, column);
}

// The owned, the read and each edition's entries of the list in one pass,
// each by the condition its own count would take: "AUFLAGE<>0", "GL<>0"
// and "AUFLAGE=" each edition above 0 of the value list.
struct EditionCounts {
  int32_t owned = 0;
  int32_t read = 0;
  std::vector<int32_t> ofEdition;  // by the index of the value list; 0 for the editions not counted

  EditionCounts(platform::Database& db, const Lists& lists) : ofEdition(size_t(lists.editionCount), 0) {
    QString sql = QStringLiteral("SELECT SUM(AUFLAGE<>0), SUM(GL<>0)");
    for (int i = 0; i < lists.editionCount; ++i)
      if (lists.editions[size_t(i)] > 0) sql += QStringLiteral(", SUM(AUFLAGE=%1)").arg(lists.editions[size_t(i)]);
    auto rs = OpenRecordset(db, sql + QStringLiteral(" FROM HEFTLIST;"));
    if (!rs->eof()) {
      owned = rs->value(0).toInt();
      read = rs->value(1).toInt();
      int column = 2;
      for (int i = 0; i < lists.editionCount; ++i)
        if (lists.editions[size_t(i)] > 0) ofEdition[size_t(i)] = rs->value(column++).toInt();
    }
    rs->close();
  }
};

// The first line's count field, written again without its share.
QString EntriesField(int entries) {
  return RightField(entries == 0 ? QStringLiteral("-") : QString::number(entries), 5);
}

// The cycle and the author statistic are twins; cycles says which.
Result CountByValue(const Run& run, bool cycles) {
  const Lists& lists = run.lists;
  const int entries = run.figures.entries;
  const int L = int(run.figures.listKind.size());
  const int n = cycles ? lists.cycleCount : lists.authorCount;
  std::vector<int32_t> rowCounts(size_t(n) + 1, 0);
  // One pass gives every row's count; a count per row would pass over the
  // whole list for each of them.
  std::optional<TextCounts> counts;
  if (n > 0) counts.emplace(cycles ? CountsByCycle(run.db, QString()) : CountsByAuthor(run.db, QString()));
  const int k = cycles ? std::max(4 - L, 0) : std::max(18 - L, 0);
  QString r = QStringLiteral("Anzahl der ") + run.figures.listKind + QStringLiteral(" in Liste") + Blanks(k) +
              QLatin1Char(':') + EntriesField(entries) + kCrLf;
  Shares s;
  for (int i = 0; i < n; ++i) {
    run.progress.advance(i + 1);
    QString label;
    int32_t c = 0;
    if (cycles) {
      const QString& code = lists.cycles.at(size_t(i)).code;
      c = OfCycle(*counts, code);
      label = QStringLiteral("- davon Zyklus ") + LeftField(code, 9) + Blanks(L - 4);
    } else {
      const QString& name = lists.authors[i];
      c = counts->of(name);
      label = QStringLiteral("- davon ") + LeftField(name, 25) + QStringLiteral(" (") + lists.initials[i] +
              QLatin1Char(')') + Blanks(L - 18);
    }
    rowCounts[size_t(i)] = c;
    s.SetShare(c, entries);
    if (i == n - 1) s.CorrectLastRow();
    r += label + QLatin1Char(':') + s.CountField() + s.ShareField() + kCrLf;
  }
  ChopLineBreak(r);
  Result result{r, {}};
  if (n > 0) result.chart = cycles ? ZyklusPlot(lists, rowCounts, n) : AutorPlot(lists, rowCounts, n);
  run.progress.advance(n + 1);
  return result;
}

}  // namespace

Result Totals(const Run& run) {
  const Lists& lists = run.lists;
  const QString& kind = run.figures.listKind;
  const int entries = run.figures.entries;
  const int L = int(kind.size());
  std::vector<int32_t> rowCounts(size_t(lists.editionCount) + 1, 0);
  run.progress.advance(1);
  const EditionCounts counts(run.db, lists);
  const int32_t owned = counts.owned;
  run.progress.advance(2);
  const int32_t read = counts.read;
  run.progress.advance(3);

  QString r = QStringLiteral("Anzahl der ") + kind + QStringLiteral(" in Liste:") + EntriesField(entries) +
              QLatin1Char(' ') + kCrLf;
  Shares s;
  s.SetShare(entries - owned, entries);
  r += kind + QStringLiteral(" fehlend            :") + s.CountField() + s.ShareField() + kCrLf;
  r += kind + QStringLiteral(" vorhanden          :") + RightField(QString::number(owned), 5) + QStringLiteral(" [") +
       detail::P6(1 - s.share) + QStringLiteral("]") + kCrLf;
  s.shareSum = 0;
  for (int i = 0; i < lists.editionCount; ++i) {
    const int32_t edition = lists.editions[size_t(i)];
    if (edition <= 0) continue;
    const int32_t c = counts.ofEdition[size_t(i)];
    rowCounts[size_t(i)] = c;
    s.SetShare(c, owned);
    if (i == lists.editionCount - 1) s.CorrectLastRow();
    r += QStringLiteral("- davon %1. Auflage").arg(edition) + Blanks(L + 2) + QLatin1Char(':') + s.CountField() +
         s.ShareField() + kCrLf;
  }
  s.SetShare(read, entries);
  r += kind + QStringLiteral(" gelesen") + Blanks(12) + QLatin1Char(':') + s.CountField() + s.ShareField() + kCrLf;
  run.progress.advance(4);
  s.SetShare(lists.editionCount - lists.emptyEditions, 1);
  r += QStringLiteral("Anzahl der Auflagen") + Blanks(L + 1) + QLatin1Char(':') + s.CountField() +
       QStringLiteral(" [ von %1]").arg(run.figures.maxEdition) + kCrLf;
  s.SetShare(lists.cycleCount, 1);
  r += QStringLiteral("Anzahl der Zyklen") + Blanks(L + 3) + QLatin1Char(':') + s.CountField() + kCrLf;
  s.SetShare(lists.authorCount, 1);
  r += QStringLiteral("Anzahl der Autoren") + Blanks(L + 2) + QLatin1Char(':') + s.CountField();
  Result result{r, AuflagePlot(run, rowCounts, owned)};
  run.progress.advance(5);
  return result;
}

Result CycleCounts(const Run& run) { return CountByValue(run, true); }
Result AuthorCounts(const Run& run) { return CountByValue(run, false); }

Result AuthorByCycle(const Run& run, const QString& a) {
  const Lists& lists = run.lists;
  const QString& kind = run.figures.listKind;
  const int L = int(kind.size());
  std::vector<int32_t> rowCounts(size_t(lists.cycleCount) + 1, 0);
  const int N = int(a.size());
  // One pass gives every cycle's entries and the author's among them.
  const TextCounts byCycle = CountsByCycle(run.db, QString(), AuthorIs(a));
  const int32_t total = byCycle.total(1);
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
  const QString density = total > 0 ? PercentText(double(total) / double(last - first + 1)) : none;
  r += QStringLiteral("Romandichte im Nummernbereich") + Blanks(L + N - 24) + QLatin1Char(':') +
       RightField(density, 8) + kCrLf;
  Shares s;
  for (int i = 0; i < lists.cycleCount; ++i) {
    run.progress.advance(i + 1);
    const QString& z = lists.cycles.at(size_t(i)).code;
    const int32_t c = OfCycle(byCycle, z, 1);
    rowCounts[size_t(i)] = c;
    if (c <= 0) continue;
    s.SetShare(c, OfCycle(byCycle, z));
    r += QStringLiteral("- davon im Zyklus ") + LeftField(z, 8) + Blanks(std::max(L + N - 21, 2)) + QLatin1Char(':') +
         s.CountField() + s.ShareField() + kCrLf;
  }
  ChopLineBreak(r);
  Result result{r, {}};
  if (lists.cycleCount > 0) result.chart = AutorZyklenPlot(lists, rowCounts, lists.cycleCount);
  run.progress.advance(lists.cycleCount + 1);
  return result;
}

Result CycleByAuthor(const Run& run, const QString& z) {
  const Lists& lists = run.lists;
  const QString& kind = run.figures.listKind;
  const int L = int(kind.size());
  std::vector<int32_t> rowCounts(size_t(lists.authorCount) + 1, 0);
  // One pass gives the cycle's entries of every author.
  const TextCounts byAuthor = CountsByAuthor(run.db, CycleIs(z));
  const int32_t total = byAuthor.total();
  QString r = kind + QStringLiteral(" im Zyklus ") + LeftField(z, 8) + Blanks(19 - L) + QLatin1Char(':') +
              RightField(QString::number(total), 5) + kCrLf;
  Shares s;
  for (int i = 0; i < lists.authorCount; ++i) {
    run.progress.advance(i + 1);
    const int32_t c = byAuthor.of(lists.authors[i]);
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
  run.progress.advance(lists.authorCount + 1);
  return result;
}

}  // namespace statjob
