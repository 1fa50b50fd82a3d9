/*
 * Checks the search for an archive CD, the listing of CD-ROM drives and the reading of volume
 * labels against made-up drives. A fixture test hands its list to platform::SetTestDrives, calls
 * the core functions, which then see that list in place of the machine's drives, and TearDown
 * withdraws it. The last test works on the real drives and so expects only what holds on whatever
 * machine runs it.
 */
#include <gtest/gtest.h>

#include "core/archivecd.h"
#include "platform/drives.h"

namespace {

using platform::DriveInfo;

// Installs a drive list for one test and removes it after.
class ArchiveCdTest : public ::testing::Test {
 protected:
  void UseDrives(std::vector<DriveInfo> drives) { platform::SetTestDrives(std::move(drives)); }
  // The drive list is global to the platform layer. TearDown also runs after a failed assertion,
  // so no list leaks into the next test.
  void TearDown() override { platform::SetTestDrives(std::nullopt); }
};

TEST_F(ArchiveCdTest, FindsTheFirstCdWithEitherEdition) {
  struct Case {
    const char* name;
    std::vector<DriveInfo> drives;
    QString root;
    QString label;
  };
  // The label is that of the last CD-ROM drive looked at, even when the root stays empty: "EINS"
  // then "ZWEI" gives "ZWEI". The search stops at the first match, and disks that are no CD count
  // for neither result.
  const Case cases[] = {
      {"no drives", {}, "", ""},
      {"no CD-ROM drive", {{"/", false, "system"}, {"/home/", false, ""}}, "", ""},
      {"CD II first, CD I second",
       {{"/", false, ""}, {"/media/e/", true, "PR_ARCHIV_2"}, {"/media/f/", true, "RHODAN_1"}},
       "/media/e/", "PR_ARCHIV_2"},
      {"lower-case label", {{"/media/e/", true, "rhodan_1"}}, "", "rhodan_1"},
      {"other disc, then CD I",
       {{"/media/e/", true, "MUSIK"}, {"/media/f/", true, "RHODAN_1"}}, "/media/f/",
       "RHODAN_1"},
      {"empty drive, then CD II", {{"/media/e/", true, ""}, {"/media/f/", true, "PR_ARCHIV_2"}},
       "/media/f/", "PR_ARCHIV_2"},
      {"right label on a disk that is no CD",
       {{"/mnt/copy/", false, "RHODAN_1"}, {"/media/e/", true, "DATEN"}}, "", "DATEN"},
      {"last drive's label kept",
       {{"/media/e/", true, "EINS"}, {"/media/f/", true, "ZWEI"}}, "", "ZWEI"},
  };
  for (const Case& c : cases) {
    UseDrives(c.drives);
    // The old text shows that the label is overwritten even when there is no drive to read.
    QString label = QStringLiteral("vorher");
    EXPECT_EQ(FindArchiveCd(label), c.root) << c.name;
    EXPECT_EQ(label, c.label) << c.name;
  }
}

TEST_F(ArchiveCdTest, ListCdRomDrivesKeepsOrderAndReplacesTheList) {
  UseDrives({{"/", false, ""},
             {"/media/cd1/", true, "A"},
             {"/boot/", false, ""},
             {"/media/cd0/", true, ""}});
  // Three old entries against two results: a list that was not cleared would show a leftover.
  QStringList drives{"alt1", "alt2", "alt3"};
  EXPECT_EQ(ListCdRomDrives(drives), 2);
  EXPECT_EQ(drives, QStringList({"/media/cd1/", "/media/cd0/"}));
}

TEST_F(ArchiveCdTest, ListCdRomDrivesStopsAt26) {
  std::vector<DriveInfo> many;
  // Four drives more than the limit; cd0 to cd25 are kept, the rest dropped.
  for (int i = 0; i < 30; ++i)
    many.push_back({QStringLiteral("/media/cd%1/").arg(i), true, QString()});
  UseDrives(many);
  QStringList drives;
  EXPECT_EQ(ListCdRomDrives(drives), 26);
  ASSERT_EQ(drives.size(), 26);
  EXPECT_EQ(drives.last(), "/media/cd25/");
}

TEST_F(ArchiveCdTest, VolumeLabelOfAListedRoot) {
  UseDrives({{"/media/e/", true, "PR_ARCHIV_2"}});
  EXPECT_EQ(GetVolumeLabel("/media/e/"), "PR_ARCHIV_2");
  // A root is found without its closing slash too.
  EXPECT_EQ(GetVolumeLabel("/media/e"), "PR_ARCHIV_2");
  EXPECT_EQ(GetVolumeLabel("/media/x/"), "");
}

TEST(DrivesTest, RealVolumesHaveRootsEndingInSlash) {
  platform::SetTestDrives(std::nullopt);
  const std::vector<DriveInfo> drives = platform::ListDrives();
  for (const DriveInfo& d : drives) EXPECT_TRUE(d.root.endsWith('/')) << d.root.toStdString();
  QString label;
  FindArchiveCd(label);  // must not fail on whatever this machine mounts
  EXPECT_EQ(GetVolumeLabel(QStringLiteral("/no/such/mount/point")), "");
}

}  // namespace
