// Where the archive keeps an issue's page and cover on each CD and in the
// copy: the paths the page link, the keyword search and the picture popup
// look up.

#include "filter/archivelayout.h"

#include <gtest/gtest.h>

namespace {

// Checks the path functions by themselves, so it needs neither files nor a drive nor the main
// window.
TEST(ArchiveLayoutTest, PagesAndCoversOfBothEditions) {
  struct Case {
    ArchiveCd cd;
    ArchiveList list;
    int nr;
    const char* page;   // on the CD
    const char* copy;   // below g_ArchiveFolder
    const char* cover;  // on the CD; nullptr: none
  };
  const Case cases[] = {
      {ArchiveCd::I, ArchiveList::Heftromane, 7, "HTML/SEITEN/H0/7.htm", "Archiv/SEITEN/H0/7.htm",
       "HTML/SEITEN/PICS/H0/7tibi.jpg"},
      {ArchiveCd::I, ArchiveList::Heftromane, 1850, "HTML/SEITEN/H1800/1850.htm", "Archiv/SEITEN/H1800/1850.htm",
       "HTML/SEITEN/PICS/H1800/1850tibi.jpg"},
      {ArchiveCd::I, ArchiveList::Heftromane, 12345, "HTML/SEITEN/H12300/12345.htm",
       "Archiv/SEITEN/H12300/12345.htm", "HTML/SEITEN/PICS/H12300/12345tibi.jpg"},
      {ArchiveCd::II, ArchiveList::Heftromane, 7, "HEFTE/HEFT0007.HTM", "Archiv/HEFTE/HEFT0007.HTM",
       "PICS/TIBIS/tibi0007.JPG"},
      {ArchiveCd::II, ArchiveList::Heftromane, 12345, "HEFTE/HEFT12345.HTM", "Archiv/HEFTE/HEFT12345.HTM",
       "PICS/TIBIS/tibi12345.JPG"},
      {ArchiveCd::I, ArchiveList::Taschenbuecher, 5, "HTML/SEITEN/BUECHER/TBs.htm", "Archiv/SEITEN/BUECHER/TBs.htm",
       nullptr},
      {ArchiveCd::II, ArchiveList::Taschenbuecher, 5, "TABUS/TABU005.HTM", "Archiv/TABUS/TABU005.HTM",
       "PICS/TABUS/TABU005.JPG"},
      {ArchiveCd::I, ArchiveList::Silberbaende, 7, "HTML/SEITEN/BUECHER/Buch7.htm", "Archiv/SEITEN/BUECHER/Buch7.htm",
       nullptr},
      {ArchiveCd::II, ArchiveList::Silberbaende, 60, "SILBER/SILBER60.HTM", "Archiv/SILBER/SILBER60.HTM",
       "PICS/SILBER/SILBER60.JPG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const ArchiveFile page = ArchivePage(c.cd, c.list, c.nr);
    EXPECT_EQ(page.cdPath, QString::fromUtf8(c.page));
    EXPECT_EQ(page.copyPath, QString::fromUtf8(c.copy));
    EXPECT_EQ(page.allPaperbacks, c.cd == ArchiveCd::I && c.list == ArchiveList::Taschenbuecher);
    const std::optional<ArchiveFile> cover = ArchiveCover(c.cd, c.list, c.nr);
    EXPECT_EQ(cover.has_value(), c.cover != nullptr);
    // Both sides are tested so that a wrong answer fails at the check above and an empty optional
    // is not read here.
    if (cover && c.cover) {
      EXPECT_EQ(cover->cdPath, QString::fromUtf8(c.cover));
    }
  }
  // List kinds and disc labels are compared with regard to case. A known label does not help when
  // the first argument, the drive's root, is empty.
  EXPECT_FALSE(ArchiveListOf(QStringLiteral("heftromane")).has_value());
  EXPECT_FALSE(ArchiveCdOf(QString(), QStringLiteral("RHODAN_1")).has_value());
  EXPECT_FALSE(ArchiveCdOf(QStringLiteral("/media/cd/"), QStringLiteral("rhodan_1")).has_value());
}

}  // namespace
