// The keyword search in the archive pages as the filter's last step: rows
// coloured or removed, the texts that describe it, the CD's ranges, CD I's
// paperback page, the question for the CD, and the dialog while it runs.

#include "archive_fixture.h"
#include "filter/archivesearch.h"
#include "listgrids/listgrids.h"
#include "core/status.h"
#include "platform/flexgrid.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

namespace {

using platform::mb::kCancel;
using platform::mb::kRetry;

// The dialog's search kinds and keyword links by their index.
enum { kFarbe = 1, kFilter = 2 };
enum { kUnd = 0, kOder = 1, kExor = 2 };

// The title of the box for a search without a result, which also follows a cancelled question for
// the CD.
const QString kNoKeywords = QStringLiteral("Keine Stichwörter im PR Archiv gefunden");

// The grid's values are filled in just when the filter is shown. Otherwise the lists stay empty
// and currentRow stays -1.
struct SearchOutcome {
  bool shown = false;    // the filter grid shown and current
  QStringList numbers;   // the filter grid's rows
  QStringList green;     // the numbers whose cell is green
  QStringList boxTitles;
  bool dialogOpen = false;  // after "&Ausführen"
  int currentRow = -1;      // of the filter grid
};

class ArchiveSearchTest : public ArchiveTest {
 protected:
  // The page in CD II's layout in the copy.
  void PutPage(int nr, const QByteArray& text) {
    // The number is padded to four digits, so 7 goes to HEFT0007.HTM. Without a CD in the drive
    // this layout of the copy is found first.
    Put(Where::Copy, QStringLiteral("Archiv/HEFTE/HEFT%1.HTM").arg(nr, 4, 10, QLatin1Char('0')), text);
  }

  // Runs the filter rows with the search set up; after() runs inside the
  // dialog once "&Ausführen" has returned. dialog is the dialog meanwhile.
  SearchOutcome Search(const std::vector<Criterion>& rows, int kind, const char* k1, int link = kUnd,
                       const char* k2 = "", const std::function<void(frm_filter*)>& after = {}) {
    SearchOutcome out;
    env.boxes.clear();
    WithDialog([&](frm_filter* d) {
      // Callbacks queued for message boxes run inside the click below and have no other way to
      // reach the dialog. The pointer is cleared before the work ends, so it does not outlast the
      // dialog.
      dialog = d;
      for (size_t r = 0; r < rows.size(); ++r) SetRow(d, int(r), rows[r]);
      d->cmb_aftype->setCurrentIndex(kind);
      d->txt_archiv1->setText(QString::fromUtf8(k1));
      d->cmb_archiv->setCurrentIndex(link);
      d->txt_archiv2->setText(QString::fromUtf8(k2));
      // The search runs within this click, with its message boxes, so the next line sees whether
      // the dialog stayed open after it.
      d->btn_ausf->click();
      out.dialogOpen = d->isVisible();
      if (after) after(d);
      dialog = nullptr;
    });
    out.shown = FilterShown();
    if (out.shown) {
      out.numbers = Cells(filter(), 0);
      // Read before the loop, which moves the current row to the end of the grid.
      out.currentRow = filter()->row();
      for (int r = 1; r < filter()->rows(); ++r) {
        // The back colour is that of the current cell, so row and column have to be set before it
        // is asked for.
        filter()->setRow(r);
        filter()->setCol(0);
        if (filter()->cellBackColor() == kGreen) out.green << filter()->textMatrix(r, 0);
      }
    }
    for (const platform::ShownMsgBox& box : env.boxes.shown()) out.boxTitles << box.title;
    return out;
  }
  // Nr KLEINER below.
  SearchOutcome SearchBelow(int below, int kind, const char* k1, int link = kUnd, const char* k2 = "") {
    // Criterion keeps a bare pointer into the temporary byte array. The array lives until the end
    // of this full expression, and so until Search has returned. Storing the criteria in a
    // variable first would leave the pointer dangling.
    return Search({{fNr, KLEINER, QByteArray::number(below).constData()}}, kind, k1, link, k2);
  }
  void SwitchOff() {
    // With no filter shown the same command would open the dialog, hence the test.
    if (FilterShown()) win()->mnu_filter_Click();
  }
  frm_filter* dialog = nullptr;

  static QStringList Numbers(std::initializer_list<int> nrs) {
    QStringList texts;
    for (int nr : nrs) texts << QString::number(nr);
    return texts;
  }
  // Gives the numbers from 1 to below - 1 without those in gone. It matches the list's rows up to
  // a below of 13, as the numbers in the list have gaps after 12.
  static QStringList Except(int below, std::initializer_list<int> gone) {
    QStringList texts;
    for (int nr = 1; nr < below; ++nr)
      if (std::find(gone.begin(), gone.end(), nr) == gone.end()) texts << QString::number(nr);
    return texts;
  }
};

TEST(KeywordMatchTest, TheLinkDecidesAndCaseCounts) {
  const QString page = QStringLiteral("<p>Perry Rhodan trifft Atlan</p>");
  // The value is the count of keywords found when the link is met, and 0 when it is not. With both
  // on the page, And and Or give 2 and Xor gives 0. With one of two, Or and Xor give 1 and And
  // gives 0. An empty second keyword leaves the first to decide, even under Xor.
  const struct {
    const char* first;
    const char* second;
    KeywordLink link;
    int value;
  } cases[] = {
      {"Atlan", "", KeywordLink::And, 1},       {"atlan", "", KeywordLink::And, 0},
      {"</p>", "", KeywordLink::Xor, 1},        {"Atlan", "Perry", KeywordLink::And, 2},
      {"Atlan", "Gucky", KeywordLink::And, 0},  {"Atlan", "Gucky", KeywordLink::Or, 1},
      {"Atlan", "Perry", KeywordLink::Or, 2},   {"Bully", "Gucky", KeywordLink::Or, 0},
      {"Atlan", "Gucky", KeywordLink::Xor, 1},  {"Gucky", "Atlan", KeywordLink::Xor, 1},
      {"Atlan", "Perry", KeywordLink::Xor, 0},  {"Bully", "Gucky", KeywordLink::Xor, 0},
  };
  for (const auto& c : cases) {
    const ArchiveKeywords keys{QString::fromUtf8(c.first), QString::fromUtf8(c.second), c.link};
    EXPECT_EQ(KeywordMatch(page, keys), c.value) << c.first << " " << int(c.link) << " " << c.second;
  }
}

// CD I's one page for every paperback, cut for one of them. Markers are
// found without regard to case; "1" is not the start of "12", and the last
// paperback on the page runs to its end.
TEST(PaperbackPartTest, FromItsMarkerToTheNextOrTheEnd) {
  const QString m = QStringLiteral("<FONT COLOR=\"White\" SIZE=\"4\">");
  // The parts for 12 and 13 stand before the one for 1, so matching just the first digit would
  // return "12 Gucky". The marker before 2 is in lower case, and it still has to end the part of
  // 1.
  const QString page = QStringLiteral("<html>") + m + QStringLiteral("12 Gucky ") + m + QStringLiteral("13 Mond ") +
                       m + QStringLiteral("1 Arkon ") + m.toLower() + QStringLiteral("2 Terra</html>");
  // A part begins with its own marker, kept as written on the page, and stops short of the next
  // one. A number that is not on the page, here 3, gives an empty string.
  const struct {
    int nr;
    QString part;
  } cases[] = {
      {12, m + QStringLiteral("12 Gucky ")},
      {13, m + QStringLiteral("13 Mond ")},
      {1, m + QStringLiteral("1 Arkon ")},
      {2, m.toLower() + QStringLiteral("2 Terra</html>")},
      {3, QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(PaperbackPart(page, c.nr), c.part) << c.nr;
  // A marker without a number after it does not end a part.
  EXPECT_EQ(PaperbackPart(m + QStringLiteral("7 Eins ") + m + QStringLiteral("Bild ") + m + QStringLiteral("8"), 7),
            m + QStringLiteral("7 Eins ") + m + QStringLiteral("Bild "));
}

TEST_F(ArchiveSearchTest, ColoursOrRemovesRowsAndDescribesTheSearch) {
  // The pages fix the counts below. Nine hold Terra (1, 2, 3, 6 to 11), three hold Arkon (3, 5,
  // 9), two of these hold both (3, 9), and 4 and 12 hold neither.
  for (int nr : {1, 2, 6, 7, 8, 10, 11}) PutPage(nr, "<p>Terra</p>");
  for (int nr : {3, 9}) PutPage(nr, "<p>Arkon Terra</p>");
  // Put turns the text into windows-1252, so the keyword with the umlaut is found just when the
  // search decodes the page the same way.
  PutPage(4, "<p>Mond Gänsehaut</p>");  // written in windows-1252
  PutPage(5, "<p>Arkon</p>");
  // The file exists but has no content. The search goes on past it and counts the row as not
  // matching.
  PutPage(12, "");

  const QString head = QStringLiteral("\r\n\r\nStichwortsuche im Perry Rhodan Archiv nach:\r\n");
  struct Case {
    int kind;
    const char* k1;
    int link;
    const char* k2;
    int below;            // the filter: Nr KLEINER below
    QStringList numbers;  // left in the grid
    QStringList green;
    const char* text;  // after the head
    const char* note;
  };
  // Colouring reports the rows marked, filtering the rows removed. Filtering for Terra keeps 9 of
  // 12 and so reports 3, namely 4, 5 and 12. One and none have wordings of their own. The note for
  // the filter is set by filtering and stays empty for colouring. Blanks around a keyword are cut
  // off before it is searched and shown.
  const Case cases[] = {
      {kFarbe, "Arkon", kUnd, "", 13, Except(13, {}), Numbers({3, 5, 9}), "'Arkon'  (3 von 12 Einträgen markiert)",
       ""},
      {kFarbe, "arkon", kUnd, "", 13, Except(13, {}), {}, "'arkon'  (Kein Eintrag markiert)", ""},
      {kFarbe, "Gänsehaut", kUnd, "", 13, Except(13, {}), Numbers({4}), "'Gänsehaut'  (1 Eintrag markiert)", ""},
      {kFarbe, "Gänsehaut", kOder, "Arkon", 13, Except(13, {}), Numbers({3, 4, 5, 9}),
       "'Gänsehaut' ODER 'Arkon'  (4 von 12 Einträgen markiert)", ""},
      {kFilter, "Terra", kUnd, "", 13, Except(13, {4, 5, 12}), {}, "'Terra'  (3 von 12 Einträgen gefiltert)",
       "(Archivfilter:'Terra')"},
      {kFilter, "Arkon", kOder, "Terra", 13, Except(13, {4, 12}), {},
       "'Arkon' ODER 'Terra'  (2 von 12 Einträgen gefiltert)", "(Archivfilter:'Arkon' ODER 'Terra')"},
      {kFilter, " Arkon ", kUnd, "Terra ", 13, Numbers({3, 9}), {},
       "'Arkon' UND 'Terra'  (10 von 12 Einträgen gefiltert)", "(Archivfilter:'Arkon' UND 'Terra')"},
      {kFilter, "Arkon", kExor, "Terra", 13, Except(13, {3, 4, 9, 12}), {},
       "'Arkon' ENTWEDER ODER 'Terra'  (4 von 12 Einträgen gefiltert)",
       "(Archivfilter:'Arkon' ENTWEDER ODER 'Terra')"},
      // A second keyword of blanks takes no part, whatever the link.
      {kFilter, "Mond", kUnd, "   ", 13, Numbers({4}), {}, "'Mond'  (11 von 12 Einträgen gefiltert)",
       "(Archivfilter:'Mond')"},
      // The markup is searched too; every row matches.
      {kFilter, "</p>", kUnd, "", 12, Except(12, {}), {}, "'</p>'  (Kein Eintrag gefiltert)",
       "(Archivfilter:'</p>')"},
      // Only the empty page lacks it.
      {kFilter, "</p>", kUnd, "", 13, Except(13, {12}), {}, "'</p>'  (1 Eintrag gefiltert)",
       "(Archivfilter:'</p>')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.k1) + (c.kind == kFarbe ? " Farbe " : " Filter ") + c.k2);
    const SearchOutcome out = SearchBelow(c.below, c.kind, c.k1, c.link, c.k2);
    ASSERT_TRUE(out.shown);
    EXPECT_EQ(out.numbers, c.numbers);
    EXPECT_EQ(out.green, c.green);
    EXPECT_EQ(out.boxTitles, QStringList());
    EXPECT_EQ(g_ArchiveSearchText, head + QString::fromUtf8(c.text));
    EXPECT_EQ(g_ArchiveFilterNote, QString::fromUtf8(c.note));
    EXPECT_EQ(out.currentRow, 1);
    // A filter left on would make the next case's menu click switch it off, and the dialog would
    // not open.
    SwitchOff();
  }
}

TEST_F(ArchiveSearchTest, WhenNoRowMatchesTheDialogStaysWithTheWholeList) {
  // With the same word on the twelve pages, "Gucky" matches no row and "Terra" matches them all,
  // which gives the two extremes for the two kinds.
  for (int nr = 1; nr <= 12; ++nr) PutPage(nr, "<p>Terra</p>");
  for (int kind : {kFilter, kFarbe}) {
    SCOPED_TRACE(kind);
    // Emptied so that a text from an earlier search cannot be taken for one set by this one.
    g_ArchiveSearchText.clear();
    bool commandsBack = false;
    const SearchOutcome out =
        Search({{fNr, KLEINER, "13"}}, kind, kind == kFilter ? "Gucky" : "Terra", kUnd, "", [&](frm_filter* d) {
          // Read inside the dialog after the click has returned, to show that the controls locked
          // during the search are usable again.
          commandsBack = d->btn_ausf->isEnabled() && d->frm_such->isEnabled() && d->frm_archiv->isEnabled() &&
                         d->cmb_aftype->isEnabled();
        });
    if (kind == kFarbe) {
      // Colouring has a result even when it colours every row.
      EXPECT_TRUE(out.shown);
      EXPECT_EQ(out.green.size(), 12);
      SwitchOff();
      continue;
    }
    EXPECT_FALSE(out.shown);
    EXPECT_TRUE(out.dialogOpen);
    EXPECT_TRUE(commandsBack);
    EXPECT_EQ(out.boxTitles, QStringList{kNoKeywords});
    EXPECT_EQ(env.boxes.shown()[0].text,
              QStringLiteral("Zu den gegebenen Filter-Kriterien konnten\rkeine Einträge im Archiv gefunden werden."));
    // A search without a result leaves the window as it was: the list is current and visible, and
    // the filter button is not pressed in.
    EXPECT_EQ(g_CurrentGrid, list());
    EXPECT_TRUE(list()->visible());
    EXPECT_EQ(g_ArchiveSearchText, QString());
    EXPECT_EQ(g_ArchiveFilterNote, QString());
    EXPECT_FALSE(win()->button(QStringLiteral("filter"))->isChecked());
  }
}

TEST_F(ArchiveSearchTest, EachCdIsSearchedUpToItsRange) {
  // The hundreds folder comes from whole-number division, so 1851 / 100 * 100 gives 1800 and 12345
  // gives 12300.
  const struct {
    const char* cd;
    const char* pattern;  // {N} the number, {N4} in four digits, {H} its hundreds folder
    QStringList green;
  } cases[] = {
      {"RHODAN_1", "HTML/SEITEN/H{H}/{N}.htm", Numbers({1850})},
      {"PR_ARCHIV_2", "HEFTE/HEFT{N4}.HTM", Numbers({1850, 1851, 2093})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    InsertCd(c.cd);
    // Pages with the keyword are written for numbers past the range too. A row that stays
    // uncoloured is therefore left out because of the range and not for want of a page.
    for (int nr : {1850, 1851, 2093, 2094, 12345})
      Put(Where::Cd,
          QString::fromUtf8(c.pattern)
              .replace(QLatin1String("{N4}"), QStringLiteral("%1").arg(nr, 4, 10, QLatin1Char('0')))
              .replace(QLatin1String("{N}"), QString::number(nr))
              .replace(QLatin1String("{H}"), QString::number(nr / 100 * 100)),
          "<p>Arkon</p>");
    const SearchOutcome out = Search({{fNr, GROESSER, "1000"}}, kFarbe, "Arkon");
    ASSERT_TRUE(out.shown);
    EXPECT_EQ(out.green, c.green);
    SwitchOff();
  }
}

TEST_F(ArchiveSearchTest, APaperbackIsSearchedInItsPartOfTheCommonPage) {
  const QString m = QStringLiteral("<FONT COLOR=\"White\" SIZE=\"4\">");
  // The part of 12 comes first and that of 2 last, so the page is not in the order of the numbers.
  // Paperbacks 3 to 11 have no part on it.
  const QString page = m + QStringLiteral("12 Gucky ") + m + QStringLiteral("1 Arkon ") + m + QStringLiteral("2 Terra");
  g_ListKind = QStringLiteral("Taschenbücher");
  const struct {
    const char* name;
    const char* cd;  // nullptr: the copy alone
    Where where;
    const char* relative;
  } cases[] = {
      {"CD I in a drive", "RHODAN_1", Where::Cd, "HTML/SEITEN/BUECHER/TBs.htm"},
      {"the copy of CD I, after CD II's layout", nullptr, Where::Copy, "archiv/seiten/buecher/TBS.HTM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.cd)
      InsertCd(c.cd);
    else
      RemoveCd();
    // Put expects UTF-8 and converts it itself. In the second case the path differs in case from
    // the layout's, so the lookup has to ignore case.
    const QString path = Put(c.where, QString::fromUtf8(c.relative), page.toUtf8());
    // The rows share one page, so searching the whole of it would colour all twelve. Just 12 is
    // green because the word stands in its part.
    EXPECT_EQ(SearchBelow(13, kFarbe, "Gucky").green, Numbers({12}));
    SwitchOff();
    // The highest paperback's part runs to the page's end.
    EXPECT_EQ(SearchBelow(13, kFilter, "Terra").numbers, Numbers({2}));
    SwitchOff();
    QFile::remove(path);
  }
}

TEST_F(ArchiveSearchTest, APageMissingOnTheCdInTheDriveEndsTheSearch) {
  InsertCd("PR_ARCHIV_2");
  // Page 7 lies within the CD's range but is left out. The other eleven hold the keyword, yet
  // their matches are dropped, since the missing page ends the search without a result.
  for (int nr = 1; nr <= 12; ++nr)
    if (nr != 7) Put(Where::Cd, QStringLiteral("HEFTE/HEFT%1.HTM").arg(nr, 4, 10, QLatin1Char('0')), "Terra");
  const SearchOutcome out = SearchBelow(13, kFarbe, "Terra");
  EXPECT_FALSE(out.shown);
  EXPECT_EQ(out.boxTitles, QStringList{kNoKeywords});  // no question for the CD
  EXPECT_EQ(g_ArchiveSearchText, QString());
}

TEST_F(ArchiveSearchTest, WithoutCdOrCopyItAsksForTheCd) {
  // 12345 lies beyond both ranges and is never asked for.
  const std::vector<Criterion> rows = {{fNr, GROESSER, "2000"}};
  QString statusAtQuestion;
  // The status is read while the question is shown, as the search text stands in the panel just
  // then.
  env.boxes.queue(kCancel, [&] { statusAtQuestion = win()->sbar_stat->text(kPanelStatus); });
  SearchOutcome out = Search(rows, kFilter, "Arkon");
  EXPECT_FALSE(out.shown);
  EXPECT_TRUE(out.dialogOpen);
  // Cancelling ends the search without a result, so the message about missing keywords follows the
  // question.
  EXPECT_EQ(out.boxTitles, QStringList({QStringLiteral("CD-Rom einlegen"), kNoKeywords}));
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Bitte Perry Rhodan\rArchiv CD I/II einlegen."));
  EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kRetryCancel | platform::mb::kQuestion);
  EXPECT_EQ(statusAtQuestion, QStringLiteral("Durchsuche Archiv CD ..."));

  // Retry after inserting CD II searches every row again, on the CD.
  env.boxes.queue(kRetry, [&] {
    // The disc and its pages appear while the question is still open, so the new search after
    // Retry finds them.
    InsertCd("PR_ARCHIV_2");
    Put(Where::Cd, QStringLiteral("HEFTE/HEFT2093.HTM"), "<p>Arkon</p>");
    Put(Where::Cd, QStringLiteral("HEFTE/HEFT2094.HTM"), "<p>Terra</p>");
  });
  out = Search(rows, kFilter, "Arkon");
  ASSERT_TRUE(out.shown);
  EXPECT_EQ(out.boxTitles, QStringList{QStringLiteral("CD-Rom einlegen")});
  // The filter leaves 2093, 2094 and 12345. Page 2094 lacks the keyword and 12345 is past the
  // range, so both are removed, which makes the 2 of 3 in the text below.
  EXPECT_EQ(out.numbers, Numbers({2093}));
  EXPECT_TRUE(g_ArchiveSearchText.endsWith(QStringLiteral("'Arkon'  (2 von 3 Einträgen gefiltert)")));
}

TEST_F(ArchiveSearchTest, WhileItRunsTheDialogsCommandsAndClosingWait) {
  // The starting values are the opposite of what is expected below, so the test fails if the
  // callback does not run.
  struct {
    bool ausf = true, rows = true, archive = true, kind = true, close = false, visible = false;
    bool running = false;
  } during;
  // With neither CD nor copy the search stops at the question, which gives a fixed point in the
  // middle of the run to look at the dialog.
  env.boxes.queue(kCancel, [&] {
    frm_filter* d = dialog;
    // A failed assertion leaves just this callback. The values of during then keep their starting
    // state and fail the checks after the search.
    ASSERT_NE(d, nullptr);
    during.running = d->running();
    during.ausf = d->btn_ausf->isEnabled();
    during.rows = d->frm_such->isEnabled();
    during.archive = d->frm_archiv->isEnabled();
    during.kind = d->cmb_aftype->isEnabled();
    during.close = d->btn_beend->isEnabled();
    // The button is disabled at this point and Qt ignores a click on it, so no second search
    // begins inside the first.
    d->btn_ausf->click();
    // Closing during the search is put off: the dialog is still visible right after the call and
    // goes away once the search has ended.
    d->close();
    during.visible = d->isVisible();
  });
  const SearchOutcome out = Search({{fNr, GROESSER, "2000"}}, kFarbe, "Arkon");
  EXPECT_TRUE(during.running);
  EXPECT_FALSE(during.ausf);
  EXPECT_FALSE(during.rows);
  EXPECT_FALSE(during.archive);
  EXPECT_FALSE(during.kind);
  EXPECT_TRUE(during.close);
  EXPECT_TRUE(during.visible);
  // The search ended without a result, then the dialog closed as asked.
  EXPECT_EQ(out.boxTitles, QStringList({QStringLiteral("CD-Rom einlegen"), kNoKeywords}));
  EXPECT_FALSE(out.dialogOpen);
  // The count of one shows that the click and the close request during the run opened no further
  // dialog.
  EXPECT_EQ(modal.shownCount(), 1);
  EXPECT_FALSE(win()->button(QStringLiteral("filter"))->isChecked());
}

}  // namespace
