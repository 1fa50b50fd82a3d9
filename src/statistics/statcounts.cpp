// The count statistics: totals, entries per cycle and per author, one
// author across the cycles and one cycle across the authors, and the report
// of missing numbers and jubilee volumes.

#include "core/fieldformat.h"
#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/store.h"
#include "core/textutil.h"
#include "platform/database.h"
#include "platform/flexgrid.h"
#include "statistics/frm_stat.h"

#include <QComboBox>
#include <QHash>
#include <QProgressBar>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoCycle = QStringLiteral("? ? ?");

// A negative count gives no blanks. The report lines rely on this when they pass plain differences
// such as L - 4, which fall below zero for a short list noun.
QString Blanks(int k) { return QString(std::max(0, k), QLatin1Char(' ')); }

QString P6(double fraction) { return RightField(PercentText(fraction), 6); }

void SetProgress(int value) {
  if (QProgressBar* bar = ProgressTarget()) bar->setValue(value);
}

// Takes off one line break at the end, so that a report built row by row does not close with an
// empty line.
void ChopLineBreak(QString& report) {
  if (report.endsWith(kCrLf)) report.chop(2);
}

// Authors are compared by their trimmed names, as the author list holds
// them; an entry without an author has the empty name.
const QString kAuthorField = QStringLiteral("COALESCE(TRIM(Autor), '')");

// The name goes through SqlQuote because it stands inside a quoted SQL text. The comparison
// ignores case, like the list of authors, which is made distinct in the same way.
QString AuthorIs(const QString& name) {
  return kAuthorField + QStringLiteral("='") + SqlQuote(name) + QStringLiteral("' COLLATE NOCASE");
}

// "? ? ?" stands for the entries without a cycle.
QString CycleIs(const QString& code) {
  // A missing cycle needs IS NULL, since in SQL a comparison with = never matches NULL.
  return code == kNoCycle ? QStringLiteral("Zyklus IS NULL")
                          : QStringLiteral("Zyklus='") + SqlQuote(code) + QLatin1Char('\'');
}

// Cycle codes compare without case, as the database compares them.
QString CycleKey(const QString& code) { return code.toCaseFolded(); }

// The entries of every cycle among the rows of the condition (none: all),
// by CycleKey; the entries without a cycle under "? ? ?".
QHash<QString, int32_t> CountsByCycle(const QString& condition) {
  const QString sql = QStringLiteral("SELECT Zyklus, COUNT(*) FROM HEFTLIST ") +
                      (condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition + QLatin1Char(' ')) +
                      QStringLiteral("GROUP BY Zyklus;");
  QHash<QString, int32_t> counts;
  auto rs = OpenRecordset(*g_CollectionDb, sql);
  // Counts are added, not set: codes that the database groups apart but that fold to the same key
  // end up in one sum.
  for (; !rs->eof(); rs->moveNext())
    counts[rs->isNull(0) ? CycleKey(kNoCycle) : CycleKey(rs->value(0).toString())] += rs->value(1).toInt();
  rs->close();
  return counts;
}

// The first line's count field, written again without its share.
QString EntriesField(int entries) {
  return RightField(entries == 0 ? QStringLiteral("-") : QString::number(entries), 5);
}

}  // namespace

void frm_stat::TotalsStatistic() {
  const int entries = EntryCount();
  const int L = int(g_ListKind.size());
  m_RowCounts.assign(size_t(m_EditionCount) + 1, 0);
  SetProgress(1);
  const int32_t owned = CountDBEntries(QStringLiteral("AUFLAGE"), QStringLiteral("<>0"));
  SetProgress(2);
  const int32_t read = CountDBEntries(QStringLiteral("GL"), QStringLiteral("<>0"));
  SetProgress(3);

  QString r = QStringLiteral("Anzahl der ") + g_ListKind + QStringLiteral(" in Liste:") + EntriesField(entries) +
              QLatin1Char(' ') + kCrLf;
  // SetShare comes before the fields of its line, because CountField and ShareField take no
  // arguments and write what it has set.
  SetShare(entries - owned, entries);
  r += g_ListKind + QStringLiteral(" fehlend            :") + CountField() + ShareField() + kCrLf;
  // The owned share is the complement of the missing share still held in m_Share: with 80 of 100
  // entries owned, the line above sets 0.2 and this one prints 1 - 0.2.
  r += g_ListKind + QStringLiteral(" vorhanden          :") + RightField(QString::number(owned), 5) +
       QStringLiteral(" [") + P6(1 - m_Share) + QStringLiteral("]") + kCrLf;
  m_ShareSum = 0;
  for (int i = 0; i < m_EditionCount; ++i) {
    const int32_t edition = m_EditionList[size_t(i)];
    // Edition 0 also stands for an empty field and is not an owned copy, so it gets no line; its
    // place in m_RowCounts keeps the 0 from the assign above. The list is sorted ascending, so
    // such values come first.
    if (edition <= 0) continue;
    const int32_t c = CountDBEntries(QStringLiteral("AUFLAGE"), QStringLiteral("=%1").arg(edition));
    m_RowCounts[size_t(i)] = c;
    // Edition shares are parts of the owned entries, not of the whole list, as the lines are a
    // breakdown of the owned count.
    SetShare(c, owned);
    if (i == m_EditionCount - 1) CorrectLastRow();
    r += QStringLiteral("- davon %1. Auflage").arg(edition) + Blanks(L + 2) + QLatin1Char(':') + CountField() +
         ShareField() + kCrLf;
  }
  SetShare(read, entries);
  r += g_ListKind + QStringLiteral(" gelesen") + Blanks(12) + QLatin1Char(':') + CountField() + ShareField() + kCrLf;
  SetProgress(4);
  // The total of 1 only serves to bring the number into CountField; no share is printed on this
  // line. NULL and 0 can both be in the edition list, so a list of NULL, 0, 1 and 2 counts 4 - 2 =
  // 2 editions.
  SetShare(m_EditionCount - m_EmptyEditions, 1);
  r += QStringLiteral("Anzahl der Auflagen") + Blanks(L + 1) + QLatin1Char(':') + CountField() +
       QStringLiteral(" [ von %1]").arg(g_MaxEdition) + kCrLf;
  SetShare(m_CycleCount, 1);
  r += QStringLiteral("Anzahl der Zyklen") + Blanks(L + 3) + QLatin1Char(':') + CountField() + kCrLf;
  SetShare(m_AuthorCount, 1);
  r += QStringLiteral("Anzahl der Autoren") + Blanks(L + 2) + QLatin1Char(':') + CountField();
  report_ = r;
  ShowReport();
  AuflagePlot(owned);
  SetProgress(5);
}

void frm_stat::CycleStatistic() { CountByValue(true); }
void frm_stat::AuthorStatistic() { CountByValue(false); }

// The cycle and the author statistic are twins; cycles says which.
void frm_stat::CountByValue(bool cycles) {
  const int entries = EntryCount();
  const int L = int(g_ListKind.size());
  const int n = cycles ? m_CycleCount : m_AuthorCount;
  m_RowCounts.assign(size_t(n) + 1, 0);
  // Pads the heading to the colon of the rows below. For cycles and a noun of 6 letters the
  // heading takes 11 + 6 + 9 = 26 characters and a row 15 + 9 + 2 = 26. The 18 for authors allows
  // for the wider name and two initials.
  const int k = cycles ? std::max(4 - L, 0) : std::max(18 - L, 0);
  QString r = QStringLiteral("Anzahl der ") + g_ListKind + QStringLiteral(" in Liste") + Blanks(k) + QLatin1Char(':') +
              EntriesField(entries) + kCrLf;
  m_ShareSum = 0;
  for (int i = 0; i < n; ++i) {
    SetProgress(i + 1);
    QString label;
    int32_t c = 0;
    if (cycles) {
      const QString code = fg_zyklus->textMatrix(i, 0);
      c = CountDBEntries(CycleIs(code), QString());
      label = QStringLiteral("- davon Zyklus ") + LeftField(code, 9) + Blanks(L - 4);
    } else {
      const QString& name = m_AuthorList[i];
      c = CountDBEntries(AuthorIs(name), QString());
      label = QStringLiteral("- davon ") + LeftField(name, 25) + QStringLiteral(" (") + m_AuthorInitials[i] +
              QLatin1Char(')') + Blanks(L - 18);
    }
    // Rows and counts share the index i, so the count of a value stays at its place in the list
    // for the chart.
    m_RowCounts[size_t(i)] = c;
    SetShare(c, entries);
    if (i == n - 1) CorrectLastRow();
    r += label + QLatin1Char(':') + CountField() + ShareField() + kCrLf;
  }
  ChopLineBreak(r);
  report_ = r;
  ShowReport();
  if (n > 0) {
    if (cycles)
      ZyklusPlot(n);
    else
      AutorPlot(n);
  }
  SetProgress(n + 1);
}

void frm_stat::AuthorByCycleStatistic() {
  const int L = int(g_ListKind.size());
  m_RowCounts.assign(size_t(m_CycleCount) + 1, 0);
  const QString a = cmb_autoren->currentText();
  const int N = int(a.size());
  const int32_t total = CountDBEntries(AuthorIs(a), QString());
  QString r = g_ListKind + QStringLiteral(" von ") + a + Blanks(24 - L - N) + QLatin1Char(':') +
              RightField(QString::number(total), 5) + kCrLf;
  int first = 0, last = 0;
  GetNrRange(QStringLiteral("WHERE ") + AuthorIs(a) + QLatin1Char(';'), first, last);
  // An author without entries has no range to fill.
  const QString none = QStringLiteral("-");
  // The minimum of 6 keeps the colon under the one in the first line. With L + N = 14 both lines
  // have 29 characters before it; with L + N = 30 both have 35.
  r += QStringLiteral("Erster Roman mit Nummer") + Blanks(std::max(L + N - 18, 6)) + QLatin1Char(':') +
       RightField(total > 0 ? QString::number(first) : none, 5) + kCrLf;
  r += QStringLiteral("Letzter Roman mit Nummer") + Blanks(std::max(L + N - 19, 5)) + QLatin1Char(':') +
       RightField(total > 0 ? QString::number(last) : none, 5) + kCrLf;
  // Entries per number of the range, both ends included: 5 entries between 10 and 29 give 5 / 20,
  // a quarter. The +1 also keeps the divisor at 1 for a single entry, and the test of total avoids
  // a range that does not exist.
  const QString density = total > 0 ? PercentText(double(total) / double(last - first + 1)) : none;
  r += QStringLiteral("Romandichte im Nummernbereich") + Blanks(L + N - 24) + QLatin1Char(':') +
       RightField(density, 8) + kCrLf;
  // Two passes over the list give every cycle's count: a count per cycle
  // and row would pass over it twice per cycle.
  const QHash<QString, int32_t> ofAuthor = CountsByCycle(AuthorIs(a));
  const QHash<QString, int32_t> ofCycle = CountsByCycle(QString());
  for (int i = 0; i < m_CycleCount; ++i) {
    SetProgress(i + 1);
    const QString z = fg_zyklus->textMatrix(i, 0);
    // A cycle in which the author has no entry is not in the hash and gives 0. The key must be
    // folded as in CountsByCycle, or the lookup misses.
    const int32_t c = ofAuthor.value(CycleKey(z));
    m_RowCounts[size_t(i)] = c;
    // The count is stored before the row is skipped, so a cycle without entries still has its 0 at
    // index i.
    if (c <= 0) continue;
    // The share is of the cycle's own entries: 30 of a cycle's 100 give 30 percent, however many
    // the author wrote elsewhere. These shares do not add up to a whole, so no last row is
    // corrected.
    SetShare(c, ofCycle.value(CycleKey(z)));
    r += QStringLiteral("- davon im Zyklus ") + LeftField(z, 8) + Blanks(std::max(L + N - 21, 2)) + QLatin1Char(':') +
         CountField() + ShareField() + kCrLf;
  }
  ChopLineBreak(r);
  report_ = r;
  ShowReport();
  if (m_CycleCount > 0) AutorZyklenPlot(m_CycleCount);
  SetProgress(m_CycleCount + 1);
}

void frm_stat::CycleByAuthorStatistic() {
  const int L = int(g_ListKind.size());
  m_RowCounts.assign(size_t(m_AuthorCount) + 1, 0);
  const QString z = cmb_zyklen->currentText();
  const int32_t total = CountDBEntries(CycleIs(z), QString());
  // With a noun of up to 19 letters the colon stands after 38 characters, as in the author rows: 8
  // + 25 + 2 + 2 + 1 with two initials.
  QString r = g_ListKind + QStringLiteral(" im Zyklus ") + LeftField(z, 8) + Blanks(19 - L) + QLatin1Char(':') +
              RightField(QString::number(total), 5) + kCrLf;
  m_ShareSum = 0;
  for (int i = 0; i < m_AuthorCount; ++i) {
    SetProgress(i + 1);
    // The two arguments together form one condition, first the cycle and then the author.
    const int32_t c = CountDBEntries(CycleIs(z) + QStringLiteral(" AND "), AuthorIs(m_AuthorList[i]));
    m_RowCounts[size_t(i)] = c;
    if (c <= 0) continue;
    SetShare(c, total);
    if (i == m_AuthorCount - 1) CorrectLastRow();
    r += QStringLiteral("- davon ") + LeftField(m_AuthorList[i], 25) + QStringLiteral(" (") + m_AuthorInitials[i] +
         QLatin1Char(')') + Blanks(L - 19) + QLatin1Char(':') + CountField() + ShareField() + kCrLf;
  }
  ChopLineBreak(r);
  report_ = r;
  ShowReport();
  if (m_AuthorCount > 0) ZyklusAutorenPlot(m_AuthorCount);
  SetProgress(m_AuthorCount + 1);
}

namespace {

// A list of numbers in lines of at most 57 characters, each line beginning
// with one blank and its items separated by single blanks.
class NumberList {
 public:
  // A piece must end with one blank, which separates it from the next and is cut off when its line
  // is closed. With 54 characters pending, a piece of 5 would make 59, so the line is closed and
  // the piece opens a new one after a leading blank.
  void append(const QString& piece) {
    if (pending_.size() + piece.size() > 57) {
      text_ += pending_.chopped(1) + kCrLf;
      pending_ = QLatin1Char(' ') + piece;
    } else {
      pending_ += piece;
    }
  }
  // Counts the closed lines only; the pending line is not included, so a limit on the size takes
  // effect line by line.
  qsizetype size() const { return text_.size(); }
  // After an append the text ends with the blank of the last piece, which is removed. With nothing
  // appended it is the single leading blank, and "Keine!" follows it.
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

void frm_stat::MissingReport() {
  const int L = int(g_ListKind.size());
  // The missing numbers, in one ordered pass beside the stored ones; after
  // 20000 characters they are only counted.
  NumberList missingList;
  // previous is the last missing number and runStart the first of its run; -1 says that no run is
  // open. With 3, 4, 5 and 9 missing, 9 lies beyond 5 + 1, so "3-5 " is written and a new run
  // starts at 9.
  int32_t previous = -1, runStart = 0, missing = 0;
  auto writeRun = [&] {
    if (previous <= 0) return;
    missingList.append(runStart != previous ? QStringLiteral("%1-%2 ").arg(runStart).arg(previous)
                                            : QStringLiteral("%1 ").arg(previous));
  };
  // The pass moves on by one row per match, so it needs the numbers ascending, each once, and none
  // below 1; a row that i has already passed would hold it up.
  g_Recordset = OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT Nr FROM HEFTLIST WHERE Nr>0 ORDER BY Nr;"));
  for (int32_t i = 1; i <= g_MaxNr; ++i) {
    // Past the last row, no number has an entry.
    const bool stored = !g_Recordset->eof() && g_Recordset->value(0).toInt() == i;
    if (stored) {
      g_Recordset->moveNext();
    } else {
      // Once the list is full the runs are no longer followed, and the one still open is not
      // written; missing goes on counting, so the total stays complete.
      if (missingList.size() < 20000) {
        if (i > previous + 1) {
          writeRun();
          runStart = i;
        }
        previous = i;
      }
      ++missing;
    }
    if (i % 10 == 0) SetProgress(i);
  }
  // A run is written only when the next one begins, so the last one is still open here.
  if (missingList.size() < 20000) writeRun();
  g_Recordset->close();
  // The recordset is a global, so it would outlive this method if it were not released here.
  g_Recordset.reset();

  // The lines are added to the text report_ already holds, while the other statistics here begin a
  // new one.
  QString r = report_;
  SetShare(missing, g_MaxNr);
  r += QStringLiteral("Fehlende ") + g_ListKind + QStringLiteral(" in Liste  :") + CountField() + ShareField() + kCrLf;
  r += missingList.finished() + kCrLf;

  // The loop reports only each tenth number, so this closes the first half of the bar; the jubilee
  // volumes count on from g_MaxNr.
  SetProgress(g_MaxNr);
  SetStatus(kPanelStatus, QStringLiteral("Erzeuge Report (Jubelbände)..."));
  NumberList present, absent;
  int32_t presentCount = 0, absentCount = 0;
  // Number 1 and every hundred.
  for (int32_t i = 1; i == 1 || i <= g_MaxNr; i = i == 1 ? 100 : i + 100) {
    // With a highest number of 350 the loop visits 1, 100, 200 and 300. GetAuflage gives 0 both
    // for a number without an entry and for an empty edition, so either counts as absent.
    const int32_t edition = GetAuflage(i);
    if (edition > 0) {
      present.append(QStringLiteral("%1;%2 ").arg(i).arg(edition));
      ++presentCount;
    } else {
      absent.append(QStringLiteral("%1 ").arg(i));
      ++absentCount;
    }
    if (i >= 100) SetProgress(g_MaxNr + i);
  }
  // The total is at least 1, because number 1 is visited whatever g_MaxNr is.
  SetShare(presentCount, presentCount + absentCount);
  r += QStringLiteral("Jubelbände vorhanden") + Blanks(L) + QLatin1Char(':') + CountField() + ShareField() + kCrLf;
  r += present.finished() + kCrLf;
  // The absent share is again 1 - m_Share, so no other SetShare may come between the line of the
  // present volumes and this one.
  r += QStringLiteral("Jubelbände fehlend") + Blanks(L + 2) + QLatin1Char(':') +
       RightField(QString::number(absentCount), 5) + QStringLiteral(" [") + P6(1 - m_Share) + QLatin1Char(']') + kCrLf;
  r += absent.finished();
  report_ = r;
  ShowReport();
  if (QProgressBar* bar = ProgressTarget()) bar->setValue(bar->maximum());
  ReportPlot(presentCount, absentCount);
}
