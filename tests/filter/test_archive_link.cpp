// "PR Archiv Link" of the main window: which page opens for the CD in the
// drive, the copy before the CD, the CD's range and the question for the
// CD.

#include "archive_fixture.h"
#include "core/status.h"
#include "platform/statusbar.h"

#include <QDir>

namespace {

using platform::mb::kCancel;
using platform::mb::kRetry;

const QString kReady = QStringLiteral("Fertig und Bereit.");
// These are compared with g_ListKind's text, so their spelling and umlauts matter.
const QString kHeft = QStringLiteral("Heftromane");
const QString kTabu = QStringLiteral("Taschenbücher");
const QString kSilber = QStringLiteral("Silberbände");

class ArchiveLinkTest : public ArchiveTest {
 protected:
  QString Status() const { return win()->sbar_stat->text(kPanelStatus); }
  // Lists the boxes since the last clear in the order shown, so comparing the whole list also
  // catches a box too many.
  QStringList Titles() const {
    QStringList titles;
    for (const platform::ShownMsgBox& box : env.boxes.shown()) titles << box.title;
    return titles;
  }
};

// The page that opens, by the CD in the drive, the list and the files there.
TEST_F(ArchiveLinkTest, OpensThePageOfTheCurrentRow) {
  // The order of the files counts, because the expected page is given by its index among them.
  struct File {
    Where where;
    const char* relative;
  };
  struct Case {
    const char* name;
    const char* cd;  // label of the CD in the drive; nullptr: none
    QString listKind;
    int nr;
    std::vector<File> files;
    int opened;  // index into files; -1: nothing opened
    const char* box = nullptr;     // title of the message shown
    const char* status = nullptr;  // while searching, as the question shows it
    bool emptyPages = false;
  };
  const Case cases[] = {
      {"CD I: the copy before the CD", "RHODAN_1", kHeft, 1850,
       {{Where::Cd, "HTML/SEITEN/H1800/1850.htm"}, {Where::Copy, "Archiv/SEITEN/H1800/1850.htm"}}, 1},
      {"CD I: from the CD, any case", "RHODAN_1", kHeft, 7, {{Where::Cd, "html/Seiten/h0/7.HTM"}}, 0},
      {"CD I: beyond its range", "RHODAN_1", kHeft, 1851, {{Where::Copy, "Archiv/SEITEN/H1800/1851.htm"}}, -1,
       "Info zum Datenumfang der Archiv CD"},
      {"CD I: one page for every paperback", "RHODAN_1", kTabu, 1851, {{Where::Cd, "HTML/SEITEN/BUECHER/TBs.htm"}},
       0, nullptr},
      {"CD I: silver volumes end at 56", "RHODAN_1", kSilber, 60, {{Where::Copy, "Archiv/SILBER/SILBER60.HTM"}}, -1,
       "Info zum Datenumfang der Archiv CD"},
      {"CD II: from the CD", "PR_ARCHIV_2", kHeft, 7, {{Where::Cd, "HEFTE/HEFT0007.HTM"}}, 0},
      {"CD II: beyond its range", "PR_ARCHIV_2", kHeft, 12345, {{Where::Cd, "HEFTE/HEFT12345.HTM"}}, -1,
       "Info zum Datenumfang der Archiv CD"},
      {"CD II: paperbacks", "PR_ARCHIV_2", kTabu, 5, {{Where::Cd, "TABUS/TABU005.HTM"}}, 0},
      {"CD II: the CD I copy does not count", "PR_ARCHIV_2", kHeft, 7, {{Where::Copy, "Archiv/SEITEN/H0/7.htm"}}, -1,
       "CD-Rom einlegen", "Suche Perry Rhodan Archiv CD II Infos ..."},
      {"no CD: the copy in CD II layout first", nullptr, kHeft, 12345,
       {{Where::Copy, "Archiv/SEITEN/H12300/12345.htm"}, {Where::Copy, "Archiv/HEFTE/HEFT12345.HTM"}}, 1},
      {"no CD: then in CD I layout, no range", nullptr, kHeft, 12345,
       {{Where::Copy, "Archiv/SEITEN/H12300/12345.htm"}}, 0},
      {"no CD: silver volumes from a CD II copy", nullptr, kSilber, 60, {{Where::Copy, "Archiv/SILBER/SILBER60.HTM"}},
       0, nullptr},
      {"another disc counts as none", "MUSIK", kHeft, 7, {{Where::Cd, "HEFTE/HEFT0007.HTM"}}, -1, "CD-Rom einlegen",
       "Suche Perry Rhodan Archiv Infos (HD) ..."},
      {"an empty page counts as none", nullptr, kHeft, 7, {{Where::Copy, "Archiv/HEFTE/HEFT0007.HTM"}}, 0,
       "CD-Rom einlegen", "Suche Perry Rhodan Archiv Infos (HD) ...", true},
      {"another list kind has no page", "RHODAN_1", QStringLiteral("Hörbücher"), 7,
       {{Where::Copy, "Archiv/SEITEN/H0/7.htm"}}, -1, "CD-Rom einlegen", "Suche Perry Rhodan Archiv CD I Infos ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both places are emptied for each case, as a page left from the one before could be found and
    // opened. The CD folder is made again because the drive list points to it.
    QDir(g_ArchiveFolder + QStringLiteral("/Archiv")).removeRecursively();
    QDir(cdRoot()).removeRecursively();
    QDir().mkpath(cdRoot());
    if (c.cd)
      InsertCd(c.cd);
    else
      RemoveCd();
    g_ListKind = c.listKind;
    QStringList paths;
    for (const File& f : c.files)
      paths << Put(f.where, QString::fromUtf8(f.relative), c.emptyPages ? QByteArray() : "<p>Seite</p>");
    // The list of opened files grows over the cases, so its length is noted and just the part
    // added by this click is compared.
    const qsizetype before = shell.opened().size();
    env.boxes.clear();
    // A text the command does not set itself shows afterwards whether it touched the panel.
    SetStatus(kPanelStatus, QStringLiteral("vorher"));
    QString statusAtQuestion;
    // The callback runs while the question is on the screen, which is the one moment the search
    // text can be read, since the panel has changed again by the time the click returns.
    if (c.status) env.boxes.queue(kCancel, [&] { statusAtQuestion = Status(); });
    Select(c.nr);

    win()->mnu_archiv_Click();

    const QStringList opened = shell.opened().mid(before);
    if (c.opened < 0) {
      EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(' ')).toStdString();
    } else {
      EXPECT_EQ(opened, QStringList{paths[c.opened]});
    }
    // An expected title stands for exactly one box, and no title for none at all.
    EXPECT_EQ(Titles(), c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList());
    if (c.status) {
      EXPECT_EQ(statusAtQuestion, QString::fromUtf8(c.status));
    }
    // After the limit message the status stays as it was.
    const bool limit = c.box && QString::fromUtf8(c.box).startsWith(QLatin1String("Info"));
    // The limit message is told from the question for the CD by its title, which begins with
    // "Info". In the other cases, a cancelled question included, the panel ends on the ready text.
    EXPECT_EQ(Status(), limit ? QStringLiteral("vorher") : kReady);
  }
}

TEST_F(ArchiveLinkTest, LimitMessagesNameTheRangeOfTheirCd) {
  // Each number is the first one past its CD's range, 1851 after 1850 and 2094 after 2093, so a
  // limit that is off by one shows up here. The lines of the message are parted by a lone carriage
  // return.
  const struct {
    const char* cd;
    int nr;
    const char* text;
  } cases[] = {
      {"RHODAN_1", 1851,
       "Die Perry Rhodan Archiv CD I\rbeinhaltet nur die Heftromane\rbis zur Ausgabe 1850 und die\r"
       "Silberbände bis zur Ausgabe 56."},
      {"PR_ARCHIV_2", 2094,
       "Die Perry Rhodan Archiv CD II\rbeinhaltet nur die Heftromane\rbis zur Ausgabe 2093 und die\r"
       "Silberbände bis zur Ausgabe 76."},
  };
  for (const auto& c : cases) {
    InsertCd(c.cd);
    env.boxes.clear();
    Select(c.nr);
    win()->mnu_archiv_Click();
    // The assertion guards the access to the first box below, which would read past the end of an
    // empty list.
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kOkOnly | platform::mb::kInformation);
  }
  // The list of opened files is not reset in the loop, so one check at the end covers both cases.
  EXPECT_TRUE(shell.opened().isEmpty());
}

TEST_F(ArchiveLinkTest, RetryAfterInsertingTheCdOpensItsPage) {
  // Just the path is built here. The file is written later, from the callback of the second
  // question.
  const QString page = cdRoot() + QStringLiteral("/HEFTE/HEFT0056.HTM");
  Select(56);
  // Asked twice: the first Retry finds no CD yet, the second finds it.
  env.boxes.queue(kRetry);
  // The callback runs before the answer is handed back, so the search that follows this Retry
  // already finds the disc and its page.
  env.boxes.queue(kRetry, [&] {
    Put(Where::Cd, QStringLiteral("HEFTE/HEFT0056.HTM"));
    InsertCd("PR_ARCHIV_2");
  });
  win()->mnu_archiv_Click();
  // One box comes from the first search and one from the search after the first Retry. The third
  // search succeeds and asks nothing.
  ASSERT_EQ(env.boxes.shown().size(), 2u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("CD-Rom einlegen"));
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Bitte Perry Rhodan\rArchiv CD I oder II einlegen."));
  EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kRetryCancel | platform::mb::kQuestion);
  EXPECT_EQ(shell.opened(), QStringList{page});
  EXPECT_EQ(Status(), kReady);
}

TEST_F(ArchiveLinkTest, TheFilterResultsRowOpensWhileTheFilterIsOn) {
  // A page is laid out for the first row of both grids, 1850 in the filter's and 1 in the list's.
  // Taking the row from the wrong grid would open HEFT0001.HTM and fail the test.
  Put(Where::Copy, QStringLiteral("Archiv/HEFTE/HEFT1850.HTM"));
  Put(Where::Copy, QStringLiteral("Archiv/HEFTE/HEFT0001.HTM"));
  // The false keeps the filter on after the run, as the click below must meet it.
  const FilterOutcome out = Run({{fNr, GROESSER, "1000"}}, false);
  ASSERT_TRUE(out.shown);
  ASSERT_EQ(out.numbers, QStringList({"1850", "1851", "2093", "2094", "12345"}));
  filter()->setRow(1);
  win()->mnu_archiv_Click();
  EXPECT_EQ(shell.opened(), QStringList{g_ArchiveFolder + QStringLiteral("/Archiv/HEFTE/HEFT1850.HTM")});
}

}  // namespace
