/*
 * Looks up relative paths whose letters differ in case from what is on disk, each test inside a
 * temporary folder of its own. File lookups must return the spelling on disk, or an empty string
 * when nothing matches. For folders, a plain lookup that returns empty for a missing folder is set
 * against a resolving call that still returns a path to create or use.
 */
#include "platform/nocasepath.h"
#include "testenv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using platform::FindFileNoCase;
using platform::FindFolderNoCase;
using platform::ResolveFolderNoCase;

TEST(NoCasePathTest, FindFileMatchesEveryComponent) {
  TempFolder temp;
  const QString base = temp.path();
  temp.write(QStringLiteral("Archiv/pics/Tibis/TIBI0056.jpg"), "x");
  EXPECT_EQ(FindFileNoCase(base, QStringLiteral("Archiv/PICS/TIBIS/tibi0056.JPG")),
            base + QStringLiteral("/Archiv/pics/Tibis/TIBI0056.jpg"));
  // A drive root ends in "/".
  EXPECT_EQ(FindFileNoCase(base + QLatin1Char('/'), QStringLiteral("archiv/PICS/tibis/TIBI0056.JPG")),
            base + QStringLiteral("/Archiv/pics/Tibis/TIBI0056.jpg"));

  // Two folders differ only in case: the file is found in either.
  temp.write(QStringLiteral("H/a/1.jpg"), "x");
  // H/a and H/A have to be two folders, so the test needs a file system that tells upper from
  // lower case.
  temp.write(QStringLiteral("H/A/2.jpg"), "x");
  EXPECT_EQ(FindFileNoCase(base, QStringLiteral("h/a/1.JPG")), base + QStringLiteral("/H/a/1.jpg"));
  EXPECT_EQ(FindFileNoCase(base, QStringLiteral("h/a/2.JPG")), base + QStringLiteral("/H/A/2.jpg"));
  // The exact name wins over another spelling.
  temp.write(QStringLiteral("H/a/X.jpg"), "x");
  temp.write(QStringLiteral("H/a/x.jpg"), "x");
  EXPECT_EQ(FindFileNoCase(base, QStringLiteral("H/a/x.jpg")), base + QStringLiteral("/H/a/x.jpg"));

  // Only files count; missing parts find nothing.
  QDir().mkpath(base + QStringLiteral("/H/dir.jpg"));
  // The folder bears a picture's name, so a match by name alone would wrongly return it.
  EXPECT_TRUE(FindFileNoCase(base, QStringLiteral("H/dir.jpg")).isEmpty());
  EXPECT_TRUE(FindFileNoCase(base, QStringLiteral("Archiv/PICS/TABUS/TABU007.JPG")).isEmpty());
  EXPECT_TRUE(FindFileNoCase(base + QStringLiteral("/none"), QStringLiteral("x.jpg")).isEmpty());
  EXPECT_TRUE(FindFileNoCase(QString(), QStringLiteral("x.jpg")).isEmpty());
}

TEST(NoCasePathTest, FoldersAreFoundAndReused) {
  TempFolder temp;
  const QString base = temp.path();
  QDir().mkpath(base + QStringLiteral("/TIBIS/perry rhodan (HEFTROMANE)"));
  EXPECT_EQ(FindFolderNoCase(base, QStringLiteral("tibis/Perry Rhodan (Heftromane)")),
            base + QStringLiteral("/TIBIS/perry rhodan (HEFTROMANE)"));
  // The first component already has no match, so the lookup gives nothing instead of the part it
  // could resolve.
  EXPECT_TRUE(FindFolderNoCase(base, QStringLiteral("illus/Perry Rhodan (Heftromane)")).isEmpty());
  // What exists is taken as spelt there, the rest as asked.
  EXPECT_EQ(ResolveFolderNoCase(base, QStringLiteral("tibis/Perry Rhodan (Silberbände)")),
            base + QStringLiteral("/TIBIS/Perry Rhodan (Silberbände)"));
}

}  // namespace
