/*
 * Checks the lists of values already used in a collection, such as artists, persons and status
 * texts. A fixture fills a fresh collection with rows that hold duplicates, stray blanks, nulls
 * and names differing in case, and the tests read the lists back. The second test follows a list
 * through its life: the first read loads it, notes change it in memory, and opening or closing the
 * collection discards it.
 */
#include "core/databases.h"
#include "core/globals.h"
#include "core/knownvalues.h"
#include "coreenv.h"

#include <gtest/gtest.h>

namespace {

class KnownValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.openCollection();
    RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner) VALUES (1, 'Zeno', NULL);"));
    // The trailing blank must be trimmed from the listed name, and the empty text, like the NULL
    // in row 1, must give no entry.
    RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner) VALUES (2, 'Ärger ', '');"));
    RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner) VALUES (3, 'apfel', 'Voltz');"));
    RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner) VALUES (4, 'Zeno', 'Voltz');"));
    // Persons are gathered from several numbered columns into one list: Person1 and Person9 here,
    // Person2 in the next row, where gucky differs from Gucky only in case.
    RunSql(QStringLiteral("INSERT INTO Details (Nr, Person1, Person9) VALUES (1, 'Gucky', 'Atlan');"));
    RunSql(QStringLiteral("INSERT INTO Details (Nr, Person2) VALUES (2, 'gucky');"));
    // The second number of each row picks the list: 3 holds gut twice and neu once, which makes
    // two values, and 7 holds only Keller.
    RunSql(QStringLiteral("INSERT INTO Status VALUES (1, 3, 'gut'), (2, 3, 'neu'), (3, 3, 'gut'), (1, 7, 'Keller');"));
  }
  CoreEnv env;
};

TEST_F(KnownValuesTest, ListsHoldTheCollectionsValuesInItsOrder) {
  // The order ignores case and sorts Ä with A, so apfel comes before Ärger; by character code Zeno
  // would come first.
  EXPECT_EQ(KnownValues(KnownList::TiBiArtists), QStringList({"apfel", "Ärger", "Zeno"}));
  EXPECT_EQ(KnownValues(KnownList::IlluArtists), QStringList({"Voltz"}));
  EXPECT_EQ(KnownValues(KnownList::RizeArtists), QStringList());
  // Names equal but for case count once, as the collection compares them.
  EXPECT_EQ(KnownValues(KnownList::Persons).size(), 2);
  EXPECT_EQ(KnownValues(KnownList::Persons).first(), QStringLiteral("Atlan"));
  EXPECT_EQ(KnownStatusValues(3), QStringList({"gut", "neu"}));
  EXPECT_EQ(KnownStatusValues(7), QStringList({"Keller"}));
  EXPECT_EQ(KnownStatusValues(9), QStringList());
}

// Read once per open collection: what a save notes is added in its place,
// other writes show only after the collection is opened again.
TEST_F(KnownValuesTest, SavesKeepTheListsCurrentUntilTheCollectionCloses) {
  // These reads matter beyond their counts: they load both lists, and a note only adds to a list
  // that has been loaded.
  ASSERT_EQ(KnownValues(KnownList::TiBiArtists).size(), 3);
  ASSERT_EQ(KnownStatusValues(3).size(), 2);
  const struct {
    const char* value;
    QStringList after;
  } notes[] = {
      {"Bauer", {"apfel", "Ärger", "Bauer", "Zeno"}},
      {" ", {"apfel", "Ärger", "Bauer", "Zeno"}},
      {"ZENO", {"apfel", "Ärger", "Bauer", "Zeno"}},
      {" Aal ", {"Aal", "apfel", "Ärger", "Bauer", "Zeno"}},
      {"Zz", {"Aal", "apfel", "Ärger", "Bauer", "Zeno", "Zz"}},
  };
  // The cases build on each other, so their order counts: Bauer stays in the list for the rest. A
  // blank value and ZENO, already present as Zeno, change nothing, and Aal is trimmed before it is
  // sorted in.
  for (const auto& n : notes) {
    NoteKnownValue(KnownList::TiBiArtists, QString::fromUtf8(n.value));
    EXPECT_EQ(KnownValues(KnownList::TiBiArtists), n.after) << n.value;
  }
  NoteKnownStatusValue(3, QStringLiteral("mäßig"));
  NoteKnownStatusValue(8, QStringLiteral("nie gelesen"));  // a list not read yet reads the file later
  EXPECT_EQ(KnownStatusValues(3), QStringList({"gut", "mäßig", "neu"}));
  EXPECT_EQ(KnownStatusValues(8), QStringList());

  RunSql(QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner) VALUES (5, 'Direkt');"));
  EXPECT_FALSE(KnownValues(KnownList::TiBiArtists).contains(QStringLiteral("Direkt")));
  const QString path = g_CollectionDb->path();
  OpenCollectionDb(path);
  // Bauer, Aal and Zz are gone because notes never reach the tables, while Direkt, written
  // straight to the table, now appears.
  EXPECT_EQ(KnownValues(KnownList::TiBiArtists), QStringList({"apfel", "Ärger", "Direkt", "Zeno"}));
  EXPECT_EQ(KnownStatusValues(3), QStringList({"gut", "neu"}));
  CloseDatabases();
  EXPECT_EQ(KnownValues(KnownList::TiBiArtists), QStringList()) << "no collection, no values";
}

}  // namespace
