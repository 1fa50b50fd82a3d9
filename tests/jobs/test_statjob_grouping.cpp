// The counts of the statistics against a count per value with the
// database's own comparison: texts equal without case, umlauts and "ß" as
// German readers take them, trailing blanks of authors trimmed. A grouped
// pass over the list must find every entry that count finds.

#include "core/globals.h"
#include "core/sqlexec.h"
#include "jobs/statlines.h"
#include "platform/database.h"
#include "stat_jobfixture.h"

namespace {

using statjob::detail::AuthorIs;
using statjob::detail::CycleIs;

int32_t CountOf(const QString& condition) { return statjob::CountDBEntries(*g_CollectionDb, condition, QString()); }

// The count field and share field a report row of count c in total shows.
QString Fields(int32_t c, int32_t total) {
  statjob::Shares s;
  s.SetShare(c, total);
  return QLatin1Char(':') + s.CountField() + s.ShareField();
}

// Names and codes that the database takes as one though they differ in
// their letters: by case, by "ß" and "ss", an umlaut composed or written
// as a letter with its two dots, and a trailing blank.
std::vector<StatEntry> LookAlikes() {
  return {
      {1, "Kurt Mahr", 1, "I", false},
      {2, "kurt mahr", 1, "i", false},
      {3, "Kurt Mahr ", 1, "II", false},
      {4, "Hans Müller", 1, "II", false},
      {5, "HANS MÜLLER", 1, "STRASSE", false},
      {6, "Hans Mueller", 1, "STRAßE", false},
      {7, "Franz Strauß", 1, "straße", false},
      {8, "Franz Strauss", 1, "ÄRA", false},
      {9, "A\xcc\x88rne Berg", 1, "A\xcc\x88RA", false},
      {10, "Ärne Berg", 2, "ära", false},
      {11, "Franz Strauss", 2, nullptr, false},
      {12, "Anna Berg", 2, "STRASSE", false},
  };
}

TEST_F(StatJobTest, CycleAndAuthorCountsAreThoseOfACountPerValue) {
  Open(LookAlikes());
  const int32_t entries = figures.entries;
  const statjob::Result cycles = RunKind(statjob::kCycles);
  const statjob::Result authors = RunKind(statjob::kAuthors);
  const QStringList cycleLines = Lines(cycles.report);
  const QStringList authorLines = Lines(authors.report);
  for (int i = 0; i < lists.cycleCount; ++i) {
    const QString& z = lists.cycles[size_t(i)].code;
    SCOPED_TRACE(z.toStdString());
    EXPECT_EQ(PlanRow(cycles.chart).at(size_t(i)), CountOf(CycleIs(z)));
    // The last row takes the rest of the shares.
    if (i < lists.cycleCount - 1) {
      EXPECT_TRUE(cycleLines.at(i + 1).endsWith(Fields(CountOf(CycleIs(z)), entries)));
    }
  }
  for (int i = 0; i < lists.authorCount; ++i) {
    const QString& a = lists.authors[i];
    SCOPED_TRACE(a.toStdString());
    EXPECT_EQ(PlanRow(authors.chart).at(size_t(i)), CountOf(AuthorIs(a)));
    if (i < lists.authorCount - 1) {
      EXPECT_TRUE(authorLines.at(i + 1).endsWith(Fields(CountOf(AuthorIs(a)), entries)));
    }
  }
}

TEST_F(StatJobTest, CrossedCountsAreThoseOfACountPerValue) {
  Open(LookAlikes());
  for (int k = 0; k < lists.authorCount; ++k) {
    const QString& a = lists.authors[k];
    SCOPED_TRACE(a.toStdString());
    const statjob::Result r = RunKind(statjob::kAuthorByCycle, a);
    const QStringList lines = Lines(r.report);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("%1").arg(CountOf(AuthorIs(a)), 5)));
    int line = 4;
    for (int i = 0; i < lists.cycleCount; ++i) {
      const QString& z = lists.cycles[size_t(i)].code;
      const int32_t c = CountOf(AuthorIs(a) + QStringLiteral(" AND ") + CycleIs(z));
      EXPECT_EQ(PlanRow(r.chart).at(size_t(i)), c) << z.toStdString();
      if (c > 0) {
        EXPECT_TRUE(lines.value(line++).endsWith(Fields(c, CountOf(CycleIs(z))))) << z.toStdString();
      }
    }
    EXPECT_EQ(line, lines.size());
  }
  for (const statjob::Cycle& cycle : lists.cycles) {
    const QString& z = cycle.code;
    SCOPED_TRACE(z.toStdString());
    const statjob::Result r = RunKind(statjob::kCycleByAuthor, z);
    const QStringList lines = Lines(r.report);
    const int32_t total = CountOf(CycleIs(z));
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("%1").arg(total, 5)));
    std::vector<double> drawn;
    int line = 1;
    for (int i = 0; i < lists.authorCount; ++i) {
      const int32_t c = CountOf(CycleIs(z) + QStringLiteral(" AND ") + AuthorIs(lists.authors[i]));
      if (c == 0) continue;
      drawn.push_back(c);
      if (i < lists.authorCount - 1) {
        EXPECT_TRUE(lines.value(line).endsWith(Fields(c, total)));
      }
      ++line;
    }
    EXPECT_EQ(PlanRow(r.chart), drawn);
    EXPECT_EQ(line, lines.size());
  }
}

TEST_F(StatJobTest, BorrowerCountsAreThoseOfACountPerName) {
  Open(SixEntries(), {
                         "INSERT INTO Status VALUES (1, 17, 'Franz Strauß');",
                         "INSERT INTO Status VALUES (2, 17, 'Franz Strauss');",
                         "INSERT INTO Status VALUES (3, 17, 'franz strauss');",
                         "INSERT INTO Status VALUES (5, 17, 'Ärne Berg');",
                         "INSERT INTO Status VALUES (6, 17, 'A\xcc\x88rne Berg');",
                         "INSERT INTO Status VALUES (8, 17, 'Bob');",
                         "INSERT INTO Status VALUES (6, 18, '2004-01-10');",
                         // Two date rows: the first one, empty, is the entry's date.
                         "INSERT INTO Status VALUES (3, 18, '');",
                         "INSERT INTO Status VALUES (3, 18, '2004-02-02');",
                     });
  const QStringList lines = Lines(Report(statjob::kLending));
  // Two dated rows, and five of the six borrowed copies without a date;
  // the one more than the borrowed copies is the unknown borrower's.
  EXPECT_EQ(lines.at(0), QStringLiteral("Anzahl der verliehenen Heftromane   :     7"));
  ASSERT_GT(lines.size(), 4);
  EXPECT_EQ(lines.back(), QStringLiteral("- an *** Unbekannt ***       (**):     1"));
  for (const QString& line : lines.mid(3, lines.size() - 4)) {
    SCOPED_TRACE(line.toStdString());
    const QString name = line.mid(5, 23).trimmed();
    const int32_t c =
        QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status WHERE ENum=17 AND StatusWert='%1';").arg(SqlQuote(name)));
    EXPECT_TRUE(line.endsWith(QStringLiteral("): %1").arg(c, 5)));
  }
}

}  // namespace
