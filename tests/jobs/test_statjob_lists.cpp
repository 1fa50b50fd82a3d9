// The value lists the statistics count by: authors, cycles and editions as
// the window loads them, the cycles in the grid's order, the authors' short
// forms and the edition of one entry.

#include "core/globals.h"
#include "platform/database.h"
#include "platform/flexgrid.h"
#include "stat_jobfixture.h"

namespace {

QStringList Codes(const statjob::Lists& lists) {
  QStringList codes;
  for (const statjob::Cycle& c : lists.cycles) codes << c.code;
  return codes;
}

TEST_F(StatJobTest, ValueLists) {
  Open(
      {
          {1, nullptr, 0, "X", false},
          {2, "Anna Berg", 1, "IV", false},
          {3, "anna berg ", 2, "IX", false},
          {4, "A. Berg/C. Dorn", 2, "V", false},
          {5, "Berg/Dorn", 1, "- - -", false},
          {6, "X", 0, nullptr, false},
      },
      {"UPDATE HEFTLIST SET Auflage=NULL WHERE Nr=6;"});
  // Authors by their trimmed names, one slot more than names; the null
  // author first, as the empty name.
  EXPECT_EQ(lists.authorCount, 5);
  EXPECT_EQ(lists.authors, QStringList({"", "A. Berg/C. Dorn", "Anna Berg", "Berg/Dorn", "X", ""}));
  EXPECT_EQ(lists.initials, QStringList({"", "AD", "AB", "BD", "XX", ""}));
  // Cycles by their numbers; the codes without one after them.
  EXPECT_EQ(lists.cycleCount, 6);
  EXPECT_EQ(Codes(lists), QStringList({"IV", "V", "IX", "X", "- - -", "? ? ?"}));
  EXPECT_EQ(lists.cycles[2].label, QStringLiteral("9"));
  EXPECT_EQ(lists.cycles[5].label, QStringLiteral("? ? ?"));
  // Editions null, 0, 1 and 2.
  EXPECT_EQ(lists.editionCount, 4);
  EXPECT_EQ(lists.editions, std::vector<int32_t>({0, 0, 1, 2, 0}));
  EXPECT_EQ(lists.emptyEditions, 2);
  platform::Database& db = *g_CollectionDb;
  EXPECT_EQ(statjob::GetAuflage(db, 3), 2);
  EXPECT_EQ(statjob::GetAuflage(db, 6), 0);
  EXPECT_EQ(statjob::GetAuflage(db, 77), 0);

  struct Case {
    const char* name;
    const char* initials;
  };
  const Case cases[] = {
      {"Anna Berg", "AB"},   {"A. Berg/C. Dorn", "AD"}, {"Berg/Dorn", "BD"}, {"Berg", "Be"}, {"X", "XX"}, {"", ""},
      {"Ölmann Ärger", "ÖÄ"}};
  for (const Case& c : cases)
    EXPECT_EQ(statjob::AuthorInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST_F(StatJobTest, CyclesWithoutANumberRepeatTheirCode) {
  Open({{1, "A", 1, nullptr, false}, {2, "B", 1, "- - -", false}});
  ASSERT_EQ(lists.cycleCount, 2);
  for (const statjob::Cycle& c : lists.cycles) EXPECT_EQ(c.label, c.code);
}

// The cycle list stands in the order the hidden grid gave it: a generic
// ascending sort of the labels, numbers by value, texts in German order
// without case, equal labels in the query's order.
TEST_F(StatJobTest, CyclesStandInTheOrderOfTheGridsSort) {
  std::vector<StatEntry> entries;
  const char* codes[] = {"XX",  "IX", "ii",     "IIII", "IV", "- - -", "ATLAN", "Ärger",  "zebra",
                         "L'X", "12", "MMXXIV", "C",    "2b", "b2",    "#7",    "Mythos", nullptr};
  int nr = 1;
  for (const char* code : codes) entries.push_back({nr++, "A", 1, code, false});
  Open(entries);

  // As the query gave them, before SortCycles.
  statjob::Lists queried;
  queried.cycleCount = statjob::FetchDBList(*g_CollectionDb, QStringLiteral("ZYKLUS"), queried);
  ASSERT_EQ(queried.cycleCount, int(std::size(codes)));
  platform::FlexGrid grid(nullptr, false);
  grid.setFixedRows(0);
  grid.setFixedCols(0);
  grid.setCols(2);
  grid.setRows(queried.cycleCount);
  for (int r = 0; r < queried.cycleCount; ++r) {
    grid.setTextMatrix(r, 0, queried.cycles[size_t(r)].code);
    grid.setTextMatrix(r, 1, queried.cycles[size_t(r)].label);
  }
  grid.setCol(1);
  grid.setColSel(1);
  grid.sort(platform::FlexGrid::kSortGenericAscending);
  QStringList sortedByGrid;
  for (int r = 0; r < grid.rows(); ++r) sortedByGrid << grid.textMatrix(r, 0);

  EXPECT_EQ(Codes(lists), sortedByGrid);
  // IIII and IV are both 4 and keep the query's order.
  EXPECT_EQ(Codes(lists).mid(0, 6), QStringList({"ii", "IIII", "IV", "IX", "12", "XX"}));
}

TEST_F(StatJobTest, AValueListThatCannotBeReadIsEmptyAndLogged) {
  Open(SixEntries());
  statjob::Lists none;
  EXPECT_EQ(statjob::FetchDBList(*g_CollectionDb, QStringLiteral("NICHTDA"), none), 0);
  EXPECT_TRUE(none.authors.isEmpty());
  EXPECT_TRUE(none.cycles.empty());
  bool logged = false;
  for (const QString& line : env.logLines()) logged = logged || line.startsWith(QStringLiteral("[Fehler "));
  EXPECT_TRUE(logged) << env.logLines().join(QStringLiteral("\n")).toStdString();
}

}  // namespace
