// The report texts of the eight statistics as the job writes them,
// character for character, on small collections.

#include "stat_jobfixture.h"

#include <QDate>

namespace {

// Missing, present and read counts are shares of all six entries (2/6 = 33,3%), while the edition
// lines are shares of the four present ones (3/4 = 75,0%). Only editions that occur get a line,
// and the same two are counted in "2 [ von 5]". The first line ends in a space that belongs to the
// text, so the comparison fails without it.
TEST_F(StatJobTest, TotalsReport) {
  Open(SixEntries());
  EXPECT_EQ(Report(statjob::kTotals), Joined({
                                          "Anzahl der Heftromane in Liste:    6 ",
                                          "Heftromane fehlend            :    2 [ 33,3%]",
                                          "Heftromane vorhanden          :    4 [ 66,7%]",
                                          "- davon 1. Auflage            :    3 [ 75,0%]",
                                          "- davon 2. Auflage            :    1 [ 25,0%]",
                                          "Heftromane gelesen            :    3 [ 50,0%]",
                                          "Anzahl der Auflagen           :    2 [ von 5]",
                                          "Anzahl der Zyklen             :    3",
                                          "Anzahl der Autoren            :    3",
                                      }));
}

TEST_F(StatJobTest, TotalsWithNothingMissing) {
  // Every entry owned: nothing missing, one hundred percent present.
  Open({{1, "A", 1, "I", false}, {2, "B", 1, "I", false}});
  // Both entries are edition 1, so there is a single edition line at index 3 and the read count
  // follows at index 4.
  QStringList lines = Lines(Report(statjob::kTotals));
  // A zero among the missing or read entries is written as a dash with a dashed share, not as 0
  // with 0,0%.
  EXPECT_EQ(lines.at(1), QStringLiteral("Heftromane fehlend            :    - [ -  - ]"));
  EXPECT_EQ(lines.at(2), QStringLiteral("Heftromane vorhanden          :    2 [100,0%]"));
  EXPECT_EQ(lines.at(4), QStringLiteral("Heftromane gelesen            :    - [ -  - ]"));
}

TEST_F(StatJobTest, TotalsWithNothingOwned) {
  // The digit 0, no edition lines, no edition counted.
  Open({{1, "A", 0, "I", false}, {2, "B", 0, "I", false}});
  // With no edition line between them, the read count moves up to index 3, right after the present
  // count, and the number of editions to index 4.
  const QStringList lines = Lines(Report(statjob::kTotals));
  EXPECT_EQ(lines.at(1), QStringLiteral("Heftromane fehlend            :    2 [100,0%]"));
  // The present count is the exception to the dashes: its zero stays a digit and its share is a
  // real 0,0%.
  EXPECT_EQ(lines.at(2), QStringLiteral("Heftromane vorhanden          :    0 [  0,0%]"));
  EXPECT_EQ(lines.at(3), QStringLiteral("Heftromane gelesen            :    - [ -  - ]"));
  EXPECT_EQ(lines.at(4), QStringLiteral("Anzahl der Auflagen           :    - [ von 5]"));
}

// Edition lines go by edition number, not by entry: 2 stands before 10 although entry 1 holds the
// 10. The blanks after the label are the same for both, so the second digit pushes the colon from
// column 31 to 32.
TEST_F(StatJobTest, TotalsEditionTenMovesItsColon) {
  Open({{1, "A", 10, "I", false}, {2, "B", 2, "I", false}});
  const QStringList lines = Lines(Report(statjob::kTotals));
  EXPECT_EQ(lines.at(3), QStringLiteral("- davon 2. Auflage            :    1 [ 50,0%]"));
  EXPECT_EQ(lines.at(4), QStringLiteral("- davon 10. Auflage            :    1 [ 50,0%]"));
}

TEST_F(StatJobTest, CycleReport) {
  Open(SixEntries());
  // Each share is taken of all six entries: 3/6, 2/6 and 1/6. The entry without a cycle gets its
  // own row "? ? ?", so the rows still add up to the total. Unlike in the totals report, the first
  // line has no trailing space.
  EXPECT_EQ(Report(statjob::kCycles), Joined({
                                          "Anzahl der Heftromane in Liste:    6",
                                          "- davon Zyklus I              :    3 [ 50,0%]",
                                          "- davon Zyklus II             :    2 [ 33,3%]",
                                          "- davon Zyklus ? ? ?          :    1 [ 16,7%]",
                                      }));
}

TEST_F(StatJobTest, AuthorReportComparesTrimmedNames) {
  // "Kurt Mahr " is Kurt Mahr: one author with two entries.
  Open(SixEntries());
  // Were the names compared untrimmed, Kurt Mahr would split into two rows of 1 [ 16,7%]. The
  // bracket holds the short form from the author list, and the colon stands behind it, so the
  // first line is padded to the same column.
  EXPECT_EQ(Report(statjob::kAuthors), Joined({
                                           "Anzahl der Heftromane in Liste        :    6",
                                           "- davon Anna Berg                 (AB):    3 [ 50,0%]",
                                           "- davon Bert O'Zorn               (BO):    1 [ 16,7%]",
                                           "- davon Kurt Mahr                 (KM):    2 [ 33,3%]",
                                       }));
}

TEST_F(StatJobTest, AuthorByCycleReport) {
  Open(SixEntries());
  // The window's first choice is the last author of the list.
  ASSERT_EQ(lists.authors.value(lists.authorCount - 1), QStringLiteral("Kurt Mahr"));
  // The density is the author's entries divided by the numbers from the first to the last of them,
  // both included: 2 / (5 - 3 + 1) = 66,7%. A cycle row gives the author's share of that cycle,
  // not of the author's own work: 1 of the 3 entries in I, 1 of the 2 in II. Cycles in which the
  // author has nothing get no row.
  EXPECT_EQ(Report(statjob::kAuthorByCycle), Joined({
                                                 "Heftromane von Kurt Mahr     :    2",
                                                 "Erster Roman mit Nummer      :    3",
                                                 "Letzter Roman mit Nummer     :    5",
                                                 "Romandichte im Nummernbereich:   66,7%",
                                                 "- davon im Zyklus I         :    1 [ 33,3%]",
                                                 "- davon im Zyklus II        :    1 [ 50,0%]",
                                             }));
  // The row "? ? ?" is a share of the entries without a cycle.
  EXPECT_EQ(Report(statjob::kAuthorByCycle, lists.authors[0]), Joined({
                                                                   "Heftromane von Anna Berg     :    3",
                                                                   "Erster Roman mit Nummer      :    1",
                                                                   "Letzter Roman mit Nummer     :    8",
                                                                   "Romandichte im Nummernbereich:   37,5%",
                                                                   "- davon im Zyklus I         :    2 [ 66,7%]",
                                                                   "- davon im Zyklus ? ? ?     :    1 [100,0%]",
                                                               }));
}

TEST_F(StatJobTest, AuthorByCycleOfAnAuthorWithoutEntriesDividesByNothing) {
  // A stored author that is null is the empty name of the author list.
  Open({{1, nullptr, 1, "I", false}, {4, "B", 1, "I", false}});
  // The null author sorts before "B", so index 0 is the empty name and index 1 is B. The rest of
  // the test relies on these two positions.
  ASSERT_EQ(lists.authors[0], QString());
  // Only the four header lines are compared, as a cycle row follows them. With one entry the range
  // runs from 1 to 1, a single number, and the density is 1/1 = 100,0%.
  EXPECT_EQ(Lines(Report(statjob::kAuthorByCycle, lists.authors[0])).mid(0, 4),
            QStringList({
                "Heftromane von               :    1",
                "Erster Roman mit Nummer      :    1",
                "Letzter Roman mit Nummer     :    1",
                "Romandichte im Nummernbereich:  100,0%",
            }));
  // An author whose entries are all gone counts 0 and has no range.
  RunSql(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=4;"));
  // The lists were loaded by Open and still name B after the row is deleted, which is how an
  // author without entries comes about. With no first and last number there is no range to divide
  // by, so those lines show dashes, and no cycle row follows.
  EXPECT_EQ(Report(statjob::kAuthorByCycle, lists.authors[1]), Joined({
                                                                   "Heftromane von B             :    0",
                                                                   "Erster Roman mit Nummer      :    -",
                                                                   "Letzter Roman mit Nummer     :    -",
                                                                   "Romandichte im Nummernbereich:       -",
                                                               }));
}

TEST_F(StatJobTest, AuthorByCycleCountsCycleCodesWithoutCase) {
  // "ii" and "II" are one cycle, as every comparison of the list takes them.
  Open({{1, "A", 1, "ii", false}, {2, "A", 1, "II", false}, {3, "B", 1, "II", false}});
  // The two spellings must already be merged in the value list; otherwise the report would have
  // two rows and the chart two bars.
  ASSERT_EQ(lists.cycleCount, 1);
  const statjob::Result result = RunKind(statjob::kAuthorByCycle, lists.authors[0]);
  // Index 4 is the first cycle row after the four header lines, and position 28 is its colon.
  // Cutting there leaves open which of the two spellings the list kept. Author A holds 2 of the
  // cycle's 3 entries, hence 66,7%.
  EXPECT_EQ(Lines(result.report).at(4).mid(28), QStringLiteral(":    2 [ 66,7%]"));
  EXPECT_EQ(PlanRow(result.chart), std::vector<double>({2}));
}

TEST_F(StatJobTest, CycleByAuthorReport) {
  Open(SixEntries());
  // The window's first choice is the first cycle in the order of the numbers.
  ASSERT_EQ(lists.cycles.front().code, QStringLiteral("I"));
  EXPECT_EQ(Report(statjob::kCycleByAuthor), Joined({
                                                 "Heftromane im Zyklus I                :    3",
                                                 "- davon Anna Berg                 (AB):    2 [ 66,7%]",
                                                 "- davon Kurt Mahr                 (KM):    1 [ 33,3%]",
                                             }));
  // Index 2 is the placeholder "? ? ?" for entries without a cycle. Choosing it has to find the
  // entry with no stored code, not one whose code is that text.
  EXPECT_EQ(Report(statjob::kCycleByAuthor, lists.cycles[2].code),
            Joined({
                "Heftromane im Zyklus ? ? ?            :    1",
                "- davon Anna Berg                 (AB):    1 [100,0%]",
            }));
}

// A single quote ends a text literal in SQL, so a code like L'X counts correctly only if it
// reaches the database whole. It is tried both as one row among all cycles and as the chosen
// cycle.
TEST_F(StatJobTest, CycleCodesWithAQuoteAreCounted) {
  Open({{1, "A", 1, "L'X", false}, {2, "B", 1, "I", false}});
  EXPECT_EQ(Lines(Report(statjob::kCycles)).at(2), QStringLiteral("- davon Zyklus L'X            :    1 [ 50,0%]"));
  EXPECT_EQ(Lines(Report(statjob::kCycleByAuthor, lists.cycles[1].code)).at(0),
            QStringLiteral("Heftromane im Zyklus L'X              :    1"));
}

TEST_F(StatJobTest, MissingNumbersAndJubileeReport) {
  Open(SixEntries());
  // The base is the highest number, 8, not the count of entries: 6/8 = 75,0% listed and 2/8 =
  // 25,0% missing. Up to 8 the only jubilee number is 1; it is owned and written as
  // number;edition, "1;1". A zero count of missing jubilees keeps its digit and is followed by
  // "Keine!".
  EXPECT_EQ(Report(statjob::kReport), Joined({
                                          "Anzahl der Heftromane in Liste:    6 [ 75,0%]",
                                          "Fehlende Heftromane in Liste  :    2 [ 25,0%]",
                                          " 4 7",
                                          "Jubelbände vorhanden          :    1 [100,0%]",
                                          " 1;1",
                                          "Jubelbände fehlend            :    0 [  0,0%]",
                                          " Keine!",
                                      }));
}

TEST_F(StatJobTest, MissingNumberLinesAndJubileeLists) {
  // Number 1 is listed but not owned; every even number up to 100, then
  // 200 and 300 (not owned); 100 is owned in edition 2.
  std::vector<StatEntry> entries = {{1, "A", 0, "I", false}};
  // These are 50 entries; with 1, 200 and 300 the list holds 53 of the 300 numbers.
  for (int nr = 2; nr <= 100; nr += 2) entries.push_back({nr, "A", nr == 100 ? 2 : 1, "I", false});
  entries.push_back({200, "A", 1, "I", false});
  entries.push_back({300, "A", 0, "I", false});
  Open(entries);
  const QStringList lines = Lines(Report(statjob::kReport));
  // 300 - 53 = 247 numbers are missing: the 49 odd ones from 3 to 99 and two runs of 99, each run
  // written as first-last. 247/300 gives 82,3%. The jubilee numbers up to 300 are 1, 100, 200 and
  // 300, two of them owned. Owned ones carry their edition, missing ones only the number. Number 1
  // is not among the missing numbers, because it is listed, yet counts as a missing jubilee,
  // because it is not owned.
  EXPECT_EQ(lines.mid(1), QStringList({
                              "Fehlende Heftromane in Liste  :  247 [ 82,3%]",
                              " 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31 33 35 37 39 41",
                              " 43 45 47 49 51 53 55 57 59 61 63 65 67 69 71 73 75 77",
                              " 79 81 83 85 87 89 91 93 95 97 99 101-199 201-299",
                              "Jubelbände vorhanden          :    2 [ 50,0%]",
                              " 100;2 200;1",
                              "Jubelbände fehlend            :    2 [ 50,0%]",
                              " 1 300",
                          }));
  // Number lists wrap between numbers, and each continuation starts with a space again. The first
  // list line has 4 * 2 + 16 * 3 = 56 characters; another " 43" would make it 59.
  for (const QString& line : lines) {
    EXPECT_LE(line.size(), 57) << line.toStdString();
    EXPECT_FALSE(line.endsWith(QLatin1Char(' '))) << line.toStdString();
  }
}

TEST_F(StatJobTest, NoJubileeOwnedAndNoNumberMissing) {
  Open({{1, "A", 0, "I", false}, {2, "B", 1, "I", false}});
  // The highest number is 2 and both numbers are listed, so nothing is missing. Here the owned
  // jubilees turn their zero into a dash, whereas a zero of missing jubilees is written as 0 [
  // 0,0%]. Number 1 is the only jubilee number in range and it is not owned.
  EXPECT_EQ(Lines(Report(statjob::kReport)).mid(1), QStringList({
                                                        "Fehlende Heftromane in Liste  :    - [ -  - ]",
                                                        " Keine!",
                                                        "Jubelbände vorhanden          :    - [ -  - ]",
                                                        " Keine!",
                                                        "Jubelbände fehlend            :    1 [100,0%]",
                                                        " 1",
                                                    }));
}

TEST_F(StatJobTest, MissingNumbersRunOnPastTheLastStoredNumber) {
  // The highest number may lie above every stored one: the numbers after
  // the last row have no entry.
  Open(SixEntries());
  // This replaces the 8 that belongs to the stored entries, and it has to come after Open, which
  // supplies the figures.
  figures.maxNr = 12;
  // The run 9-12 past the last row joins 4 and 7, giving 6 missing of 12. A walk that stopped at
  // the last stored row would report only two.
  EXPECT_EQ(Lines(Report(statjob::kReport)).mid(1, 2), QStringList({
                                                           "Fehlende Heftromane in Liste  :    6 [ 50,0%]",
                                                           " 4 7 9-12",
                                                       }));
}

TEST_F(StatJobTest, PriceAndValueReport) {
  // The rows hold an entry number, a kind and a text; kind 5 is counted as price and kind 6 as
  // value. The empty text and "abc" are no amounts and drop out of count, sum and minimum, which
  // leaves three prices: 12,50 + 3,00 + 12,50 = 28,00.
  Open(SixEntries(), {
                         "INSERT INTO Status VALUES (1, 5, '0012.50');",
                         "INSERT INTO Status VALUES (2, 5, '0003.00');",
                         "INSERT INTO Status VALUES (3, 5, '0012.50');",
                         "INSERT INTO Status VALUES (5, 5, '');",
                         "INSERT INTO Status VALUES (6, 5, 'abc');",
                         "INSERT INTO Status VALUES (1, 6, '0020.00');",
                         "INSERT INTO Status VALUES (3, 6, '0010.00');",
                         "INSERT INTO Status VALUES (6, 6, '0000000');",
                     });
  // The first of two equal highest prices is reported; a stored zero is an amount.
  EXPECT_EQ(Report(statjob::kPriceValue), Joined({
                                              "Anzahl der Heftromane mit Preisinfo:       3",
                                              "Maximaler Preis der Heftromane     :      12,50 [#1]",
                                              "Minimaler Preis der Heftromane     :       3,00 [#2]",
                                              "Summe der Preise der Heftromane    :      28,00",
                                              "Durchschnitts Preis der Heftromane :       9,33",
                                              "Anzahl der Heftromane mit Wertinfo :       3",
                                              "Maximaler Wert der Heftromane      :      20,00 [#1]",
                                              "Minimaler Wert der Heftromane      :       0,00 [#6]",
                                              "Summe der Werte der Heftromane     :      30,00",
                                              "Durchschnitts Wert der Heftromane  :      10,00",
                                          }));
  // The mean is kept rounded to cents, 28 / 3 = 9.33, and not only printed that way. The chart's
  // average line is drawn from this figure.
  EXPECT_DOUBLE_EQ(amounts.avgPrice, 9.33);
}

TEST_F(StatJobTest, AnAmountStoredWithADecimalCommaCountsAsWithAPoint) {
  // An imported details file brings its amounts as they stand, "12,50".
  const struct {
    // Number of the entry the amount belongs to.
    int nr;
    // 5 for a price, 6 for a value, as in the rows of the test above.
    int k;
    // Written with a point; the loop below swaps in the separator under test. The "3" has none and
    // is the same in both rounds.
    const char* amount;
  } rows[] = {{1, 5, "12.50"}, {2, 5, "3"}, {3, 5, "0001.25"}, {1, 6, "20.00"}, {6, 6, "0.5"}};
  Open(SixEntries());
  QStringList reports;
  for (const QChar point : {QLatin1Char('.'), QLatin1Char(',')}) {
    // Without this the second round would count the rows of the first as well, and the two reports
    // would differ for that reason alone.
    RunSql(QStringLiteral("DELETE FROM Status;"));
    for (const auto& r : rows)
      RunSql(QStringLiteral("INSERT INTO Status VALUES (%1, %2, '%3');")
                 .arg(r.nr)
                 .arg(r.k)
                 .arg(QString::fromLatin1(r.amount).replace(QLatin1Char('.'), point)));
    reports << Report(statjob::kPriceValue);
  }
  // The first report is checked in full, since comparing the two alone would also pass if both
  // were wrong in the same way. The prices add up to 12,50 + 3,00 + 1,25 = 16,75, with a mean of
  // 5,58; the values to 20,50, with a mean of 10,25.
  EXPECT_EQ(reports[0], Joined({
                            "Anzahl der Heftromane mit Preisinfo:       3",
                            "Maximaler Preis der Heftromane     :      12,50 [#1]",
                            "Minimaler Preis der Heftromane     :       1,25 [#3]",
                            "Summe der Preise der Heftromane    :      16,75",
                            "Durchschnitts Preis der Heftromane :       5,58",
                            "Anzahl der Heftromane mit Wertinfo :       2",
                            "Maximaler Wert der Heftromane      :      20,00 [#1]",
                            "Minimaler Wert der Heftromane      :       0,50 [#6]",
                            "Summe der Werte der Heftromane     :      20,50",
                            "Durchschnitts Wert der Heftromane  :      10,25",
                        }));
  EXPECT_EQ(reports[1], reports[0]);
}

TEST_F(StatJobTest, PriceReportWithoutPricesOrValues) {
  Open(SixEntries(), {"INSERT INTO Status VALUES (1, 6, '0020.00');"});
  // A part without amounts shrinks to its first line with "Keine"; the lines for maximum, minimum,
  // sum and mean are left out. Each part decides this for itself, so the value lines still follow
  // in full.
  EXPECT_EQ(Report(statjob::kPriceValue), Joined({
                                              "Anzahl der Heftromane mit Preisinfo: Keine",
                                              "Anzahl der Heftromane mit Wertinfo :       1",
                                              "Maximaler Wert der Heftromane      :      20,00 [#1]",
                                              "Minimaler Wert der Heftromane      :      20,00 [#1]",
                                              "Summe der Werte der Heftromane     :      20,00",
                                              "Durchschnitts Wert der Heftromane  :      20,00",
                                          }));
  RunSql(QStringLiteral("DELETE FROM Status;"));
  EXPECT_EQ(Report(statjob::kPriceValue), Joined({
                                              "Anzahl der Heftromane mit Preisinfo: Keine",
                                              "Anzahl der Heftromane mit Wertinfo : Keine",
                                          }));
}

TEST_F(StatJobTest, PriceSumOfThousandsOfAmountsKeepsItsCents) {
  // Ten thousand prices of 10 cents: a sum in single precision ends at 999,90.
  Open(SixEntries(), {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                      "INSERT INTO Status SELECT i, 5, '0000.10' FROM n;"});
  const QStringList lines = Lines(Report(statjob::kPriceValue));
  // The count goes by the amounts in Status: the collection has only six entries, yet all 10000
  // prices are counted.
  EXPECT_EQ(lines.at(0), QStringLiteral("Anzahl der Heftromane mit Preisinfo:   10000"));
  EXPECT_EQ(lines.at(3), QStringLiteral("Summe der Preise der Heftromane    :    1000,00"));
  EXPECT_EQ(lines.at(4), QStringLiteral("Durchschnitts Preis der Heftromane :       0,10"));
}

// The report gives the days lent up to the current date, so the expected text has to be worked out
// at run time rather than written as a fixed number.
QString Since(const QDate& date) { return QString::number(date.daysTo(QDate::currentDate())); }

TEST_F(StatJobTest, LendingReport) {
  Open(SixEntries(), {
                         "INSERT INTO Status VALUES (1, 18, '2003-05-17');",
                         "INSERT INTO Status VALUES (1, 17, 'Anna Weber');",
                         "INSERT INTO Status VALUES (2, 18, '2005-12-01');",
                         "INSERT INTO Status VALUES (2, 17, 'Anna Weber');",
                         // Lent without any date row, and with an empty date.
                         "INSERT INTO Status VALUES (3, 17, 'Bob O''Hara');",
                         "INSERT INTO Status VALUES (5, 17, 'Carla Zimmermann-Oberstein');",
                         "INSERT INTO Status VALUES (5, 18, '');",
                         // A date without a borrower.
                         "INSERT INTO Status VALUES (6, 18, '2004-01-10');",
                         "INSERT INTO Status VALUES (8, 17, '');",
                         "INSERT INTO Status VALUES (8, 18, '');",
                     });
  // An entry counts as lent if it has a borrower or a date: 1, 2, 3, 5 and 6, but not 8, where
  // both are empty. Entries without a date cannot be the longest or latest lent. Number 6 has a
  // date but no name and goes to "*** Unbekannt ***", the last row. Names are cut to 23
  // characters, as with Carla Zimmermann-Oberstein.
  EXPECT_EQ(Report(statjob::kLending),
            Joined({
                "Anzahl der verliehenen Heftromane   :     5",
                "Am längsten verliehene Ausgabe   :     1 [17-05-03/" + Since(QDate(2003, 5, 17)) + "T]",
                "Als letztes verliehene Ausgabe   :     2 [01-12-05/" + Since(QDate(2005, 12, 1)) + "T]",
                "- an Anna Weber              (AW):     2",
                "- an Bob O'Hara              (BO):     1",
                "- an Carla Zimmermann-Oberst (CZ):     1",
                "- an *** Unbekannt ***       (**):     1",
            }));
}

TEST_F(StatJobTest, LendingOfNothing) {
  Open(SixEntries(), {"INSERT INTO Status VALUES (1, 17, '');", "INSERT INTO Status VALUES (1, 18, 'kein Datum');"});
  // An empty name and a text that is no date make nothing lent. The three head lines stay, each
  // with "Keine", and no borrower row follows.
  EXPECT_EQ(Report(statjob::kLending), Joined({
                                           "Anzahl der verliehenen Heftromane   : Keine",
                                           "Am längsten verliehene Ausgabe   : Keine",
                                           "Als letztes verliehene Ausgabe   : Keine",
                                       }));
}

TEST_F(StatJobTest, LendingOnOneDayNamesTheLowerNumberTwice) {
  // Entry 6 is inserted before entry 3, so the expected 3 shows that the lower number wins a tie
  // and not the row stored first.
  Open(SixEntries(), {
                         "INSERT INTO Status VALUES (6, 18, '2010-03-04');",
                         "INSERT INTO Status VALUES (3, 18, '2010-03-04');",
                         "INSERT INTO Status VALUES (3, 17, 'Anna Weber');",
                         "INSERT INTO Status VALUES (6, 17, 'anna weber');",
                     });
  const QStringList lines = Lines(Report(statjob::kLending));
  EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(":     3 [04-03-10/") + Since(QDate(2010, 3, 4)) + "T]"));
  EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral(":     3 [04-03-10/") + Since(QDate(2010, 3, 4)) + "T]"));
  // One borrower, however the name was typed, holds both.
  ASSERT_EQ(lines.size(), 4);
  // The three head lines are followed by this one row. Only its end is compared, which leaves open
  // which spelling of the name is shown.
  EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral("):     2"))) << lines.at(3).toStdString();
}

// The colon of every labelled line stands in the column its statistic
// gives, for a short, a middling and a long list kind.
TEST_F(StatJobTest, ColonsStandInTheirColumns) {
  // Both a price and a value are needed to get the full price report, and the dated entry 2
  // without a borrower adds the unknown row to the lending report.
  Open(SixEntries(),
       {"INSERT INTO Status VALUES (1, 5, '0012.50');", "INSERT INTO Status VALUES (1, 6, '0012.50');",
        "INSERT INTO Status VALUES (1, 18, '2003-05-17');", "INSERT INTO Status VALUES (1, 17, 'Anna Weber');",
        "INSERT INTO Status VALUES (2, 18, '2003-05-17');"});
  struct Case {
    statjob::Kind kind;
    // L is the length of the list kind in characters. The functions give one column for the whole
    // report, so header and rows must agree.
    int (*column)(int L);  // 1-based, for the lines with a colon
  };
  // The maxima matter for short kinds, where the rows are wider than the header. For the cycles
  // and "Hef", L + 21 is 24 and the rows push the colon to 25; for the authors the rows hold it at
  // 39 until L passes 18.
  const Case cases[] = {
      {statjob::kTotals, [](int L) { return L + 21; }},
      {statjob::kCycles, [](int L) { return std::max(L + 21, 25); }},
      {statjob::kAuthors, [](int L) { return std::max(L + 21, 39); }},
      {statjob::kCycleByAuthor, [](int L) { return std::max(L + 20, 39); }},
      {statjob::kReport, [](int L) { return L + 21; }},
      {statjob::kPriceValue, [](int L) { return L + 26; }},
  };
  for (const char* kind : {"Hef", "Heftromane", "Sammlerstücke-Ausgaben"}) {
    // The list kind is changed in the figures only; each report run below takes its wording from
    // there, so the collection need not be opened again.
    figures.listKind = QString::fromUtf8(kind);
    // QString counts the ü as one character although it takes two bytes in UTF-8: the longest kind
    // has 22.
    const int L = int(figures.listKind.size());
    for (const Case& c : cases) {
      for (const QString& line : Lines(Report(c.kind))) {
        // The number lists of the missing and jubilee numbers have no colon and no column to keep.
        if (!line.contains(QLatin1Char(':'))) continue;
        EXPECT_EQ(line.indexOf(QLatin1Char(':')) + 1, c.column(L)) << kind << ": " << line.toStdString();
      }
    }
    // Author by cycle: header and cycle rows apart while L + N is below 24.
    ASSERT_EQ(lists.authors[0], QStringLiteral("Anna Berg"));  // N = 9
    for (const QString& line : Lines(Report(statjob::kAuthorByCycle, lists.authors[0]))) {
      // The 9 is the length of the name. "Hef" gives 3 + 9 + 6 = 18, so both minimums apply and
      // the rows stand at 29 against 30 in the header; with 22 characters both stand at 37.
      const int expected =
          line.startsWith(QLatin1String("- davon")) ? std::max(L + 9 + 6, 29) : std::max(L + 9 + 6, 30);
      EXPECT_EQ(line.indexOf(QLatin1Char(':')) + 1, expected) << kind << ": " << line.toStdString();
    }
    // Lending: the first line, then the later lines together.
    const QStringList lines = Lines(Report(statjob::kLending));
    EXPECT_EQ(lines.at(0).indexOf(QLatin1Char(':')) + 1, 24 + L + std::max(0, L - 7)) << kind;
    for (int i = 1; i < lines.size(); ++i) {
      // Only the named borrower takes the first formula; the unknown row goes with the date lines.
      // For "Hef" that means column 34 for Anna Weber and 31 for the others. From ten characters
      // on both formulas give L + 24 and the colons line up.
      const int expected =
          lines.at(i).startsWith(QLatin1String("- an A")) ? 32 + std::max(0, L - 10) + 2 : 31 + std::max(0, L - 7);
      EXPECT_EQ(lines.at(i).indexOf(QLatin1Char(':')) + 1, expected) << kind << ": " << lines.at(i).toStdString();
    }
  }
}

}  // namespace
