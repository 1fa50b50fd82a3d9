#include "core/globals.h"
#include "listgrids/gridrows.h"
#include "platform/msgbox.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"
#include "print_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>

#include <cmath>

namespace {

using platform::mb::kInformation;

// Entries with every kind of field the lines show.
std::vector<TestEntry> ListEntries() {
  return {
      {1, "Clark Darlton", "Unternehmen Stardust", 4, "I", true, "Erstauflage"},
      {2, "K. H. Scheer", "Die dritte Macht", 0, nullptr, false, nullptr},
      {10, "Kurt Mahr", "Ein Titel", 5, "- - -", false, "Eine Bemerkung"},
      {300, "William Voltz", "Spät", 1, "IV", true, nullptr},
  };
}

class ListPagesTest : public PrintTest {
 protected:
  // A list job over the range, printed to PDF.
  QString PrintRange(frm_print* d, const QString& from, const QString& to, const QString& name = "liste.pdf") {
    d->cmb_liste->setCurrentIndex(frm_print::kList);
    d->txt_from->setText(from);
    d->txt_to->setText(to);
    return PrintToPdf(d, name);
  }
  // The character column a word starts at on a list page.
  static int ColumnOf(const frm_print* d, const PdfWord& w) {
    const double perChar = d->MeasuredWidth / 16.0;  // "Test Text String"
    return int(std::lround((w.box.left() - d->PageLeft) / perChar));
  }
  // Each page's lines that begin with "Seite" or the series name: the footers.
  static QStringList Footers(const QString& page) {
    QStringList found;
    for (const QString& line : page.split(QLatin1Char('\n')))
      if (line.trimmed().startsWith(QLatin1String("Perry Rhodan Heftromane"))) found << line.simplified();
    return found;
  }
};

TEST_F(ListPagesTest, EntryLinesStandInTheirColumnsUnderTheHeader) {
  StartWith(ListEntries());
  frm_print* d = Open();
  const QString pdf = PrintRange(d, "1", "300");
  EXPECT_EQ(PdfTitle(pdf), QStringLiteral("Perry Rhodan Heftromane -Gesamtliste-"));
  EXPECT_EQ(d->ListSource, 1);
  EXPECT_EQ(d->PageLeft, 140);  // list pages keep 14 mm on the left

  // The header's titles and the entries' fields at the line's positions.
  struct Expect {
    const char* word;
    int column;
    int occurrence;  // which of the words with that text
  } expected[] = {
      {"Nr", 2, 0},        {"Autor", 5, 0},    {"Titel", 31, 0},        {"AL", 81, 0},
      {"Zyklus", 87, 0},   {"GL", 94, 0},      {"Bemerkung", 99, 0},    {"1", 3, 0},
      {"Clark", 5, 0},     {"Unternehmen", 31, 0}, {"4", 82, 0},         {"I", 92, 0},
      {"Ja", 94, 0},       {"Erstauflage", 99, 0}, {"K.", 5, 0},         {"-", 82, 0},
      {"Nein", 94, 0},     {"10", 2, 0},       {"5", 82, 0},            {"Eine", 99, 0},
      {"300", 1, 0},       {"Spät", 31, 0},    {"IV", 91, 0},
  };
  const std::vector<PdfWord> words = PdfWords(pdf);
  for (const Expect& e : expected) {
    int seen = 0;
    bool found = false;
    for (const PdfWord& w : words) {
      if (w.text != QString::fromUtf8(e.word)) continue;
      if (seen++ != e.occurrence) continue;
      EXPECT_EQ(ColumnOf(d, w), e.column) << e.word;
      found = true;
      break;
    }
    EXPECT_TRUE(found) << e.word;
  }

  // The lines as pdftotext lays them out: no cycle shows "? ? ?", none
  // stored "- - -"; an entry without a remark ends after its read flag.
  const QStringList pages = PdfLayoutPages(pdf);
  ASSERT_EQ(pages.size(), 1);
  QStringList lines;
  for (const QString& line : pages[0].split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines << line.simplified();
  EXPECT_EQ(lines, QStringList({
                       "Nr Autor Titel AL Zyklus GL Bemerkung",
                       "1 Clark Darlton Unternehmen Stardust 4 I Ja Erstauflage",
                       "2 K. H. Scheer Die dritte Macht - ? ? ? Nein",
                       "10 Kurt Mahr Ein Titel 5 - - - Nein Eine Bemerkung",
                       "300 William Voltz Spät 1 IV Ja",
                       "Perry Rhodan Heftromane Nummer 1-300 Seite 1 von 1",
                   }));
  EXPECT_EQ(env.boxes.shown().size(), 0u);
}

TEST_F(ListPagesTest, PagesFollowTheLinesPerPage) {
  // n entries, L lines a page: n \ L pages, one more for a rest; every page
  // ends with one footer; a page filled before the range ends gets no
  // second footer for the numbers after its last entry; a page with room
  // for no line still takes one.
  struct Case {
    int entries;
    int room;   // the lines the page's height leaves room for
    int lines;  // the lines each page holds
    QString to;  // the range's end: past the last entry
    int pages;
  } cases[] = {
      {25, 10, 10, "40", 3},
      {20, 10, 10, "40", 2},
      {7, 0, 1, "9", 7},
  };
  StartWith(NumberedEntries(1, 40));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    RunSql(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr>%1;").arg(c.entries));
    frm_print* d = Open();
    SetLinesPerPage(d, c.room);
    const QString pdf = PrintRange(d, "1", c.to, QStringLiteral("seiten%1.pdf").arg(c.entries));
    EXPECT_EQ(d->ppDoc->PageCount(), c.pages);
    const QStringList pages = PdfLayoutPages(pdf);
    ASSERT_EQ(pages.size(), c.pages);
    for (int p = 0; p < c.pages; ++p) {
      const QString footer = QStringLiteral("Perry Rhodan Heftromane Nummer 1-%1 Seite %2 von %3").arg(c.to).arg(p + 1).arg(c.pages);
      EXPECT_EQ(Footers(pages[p]), QStringList({footer})) << "page " << p + 1;
      // pdftotext shows text drawn twice on the same place once: the page itself.
      EXPECT_EQ(d->ppDoc->PageTexts(p + 1).count(QStringLiteral("Seite %1 von %2").arg(p + 1).arg(c.pages)), 1)
          << "page " << p + 1;
      int entryLines = 0;
      for (const QString& line : pages[p].split(QLatin1Char('\n')))
        if (line.contains(QLatin1String(" Autor ")) && !line.contains(QLatin1String("Zyklus"))) ++entryLines;
      const int expectedLines = p < c.pages - 1 ? c.lines : c.entries - c.lines * (c.pages - 1);
      EXPECT_EQ(entryLines, expectedLines) << "page " << p + 1;
    }
    CloseDialog();
  }
}

TEST_F(ListPagesTest, ARangeIsOrderedAndKeptWithinTheList) {
  StartWith(ListEntries());
  struct Case {
    const char* from;
    const char* to;
    const char* footer;
  } cases[] = {
      {"300", "2", "Nummer 2-300"},      // backwards
      {"", "x", "Nummer 1-300"},         // not numbers: the list's bounds
      {"0", "99999", "Nummer 1-300"},    // past the lowest and the highest number
      {"10", "10", "Nummer 10-10"},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.footer);
    frm_print* d = Open();
    const QString pdf = PrintRange(d, QString::fromLatin1(c.from), QString::fromLatin1(c.to), QStringLiteral("r%1.pdf").arg(++k));
    const QStringList pages = PdfLayoutPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(Footers(pages[0]).size(), 1);
    EXPECT_TRUE(Footers(pages[0])[0].startsWith(QStringLiteral("Perry Rhodan Heftromane ") + QLatin1String(c.footer)));
    CloseDialog();
  }
  EXPECT_EQ(env.boxes.shown().size(), 0u);
}

TEST_F(ListPagesTest, ARangeWithoutEntriesIsReportedAndNothingComesOut) {
  StartWith(ListEntries());
  frm_print* d = Open();
  d->cmb_liste->setCurrentIndex(frm_print::kList);
  d->txt_from->setText(QStringLiteral("200"));
  d->txt_to->setText(QStringLiteral("100"));
  d->btn_print_Click();
  d->btn_preview_Click();
  Settle();
  ASSERT_EQ(env.boxes.shown().size(), 2u);
  for (const auto& box : env.boxes.shown()) {
    EXPECT_EQ(box.title, QStringLiteral("Keine Einträge gefunden"));
    EXPECT_EQ(box.style, kInformation);
    EXPECT_EQ(box.text, QStringLiteral("Im Nummernbereich 100 bis 200 sind\r\nkeine Heftromane Einträge vorhanden."));
  }
  EXPECT_TRUE(prints.printed().isEmpty());
  EXPECT_EQ(prints.cancelled(), 0);
  EXPECT_EQ(modal.shownCount(), 0);
  EXPECT_TRUE(d->AbortPrint);
  EXPECT_FALSE(d->PrintBusy);
  EXPECT_EQ(win()->sbar_stat->text(5), QStringLiteral("Fertig und Bereit."));
}

TEST_F(ListPagesTest, PortraitPagesCutTheLinesAtTheRightEdge) {
  StartWith({{7, "Kurt Mahr", "Titel", 1, "II", true,
              "Anfang der Bemerkung, die ueber den rechten Rand reicht ENDE"}});
  frm_print* d = Open();
  d->chk_landscape->setChecked(false);
  const QString text = PdfLayoutPages(PrintRange(d, "7", "7")).value(0);
  EXPECT_TRUE(text.contains(QLatin1String("Anfang")));
  EXPECT_FALSE(text.contains(QLatin1String("ENDE")));
  // The cut-off characters are not in the document at all.
  for (const PdfWord& w : PdfWords(prints.printed().value(0))) EXPECT_LE(w.box.right(), d->PageRight + 2) << w.text.toStdString();
}

TEST_F(ListPagesTest, FilterRowsPrintAsTheGridShowsThemWithTheFilterInTheFooter) {
  StartWith(ListEntries());
  ShowFilter({10, 1, 2});
  g_FilterText = QStringLiteral("Autor enthält 'a'");
  g_ArchiveFilterNote = QStringLiteral("(Archivfilter:'Gucky')");
  frm_print* d = Open();
  ASSERT_EQ(d->cmb_liste->currentText(), QStringLiteral("-Filter-"));
  const QString pdf = PrintToPdf(d);
  EXPECT_EQ(d->ListSource, 2);
  EXPECT_EQ(PdfTitle(pdf), QStringLiteral("Perry Rhodan Heftromane -Filterliste-"));
  QStringList lines;
  for (const QString& line : PdfLayoutPages(pdf).value(0).split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines << line.simplified();
  EXPECT_EQ(lines, QStringList({
                       "Nr Autor Titel AL Zyklus GL Bemerkung",
                       "10 Kurt Mahr Ein Titel 5 - - - Nein Eine Bemerkung",
                       "1 Clark Darlton Unternehmen Stardust 4 I Ja Erstauflage",
                       "2 K. H. Scheer Die dritte Macht - ? ? ? Nein",
                       "Perry Rhodan Heftromane gefiltert nach: Autor enthält 'a'(Archivfilter:'Gucky') Seite 1 von 1",
                   }));
}

TEST_F(ListPagesTest, AFilterDescriptionIsCutTo145Characters) {
  StartWith(ListEntries());
  ShowFilter({1});
  g_FilterText = QString(200, QLatin1Char('x'));
  g_ArchiveFilterNote.clear();
  frm_print* d = Open();
  const QString text = PdfLayoutPages(PrintToPdf(d)).value(0);
  const QString head = QStringLiteral("Perry Rhodan Heftromane gefiltert nach: ");
  const QRegularExpressionMatch m = QRegularExpression(QRegularExpression::escape(head) + QStringLiteral("(x+)")).match(text);
  ASSERT_TRUE(m.hasMatch());
  EXPECT_EQ(head.size() + m.captured(1).size(), 145);
}

TEST_F(ListPagesTest, AnEmptiedFilterResultIsReportedAndNothingComesOut) {
  StartWith(ListEntries());
  ShowFilter({2});
  frm_print* d = Open();
  ASSERT_EQ(d->cmb_liste->currentIndex(), frm_print::kFilter);
  // The main window stays usable: its last filter row goes.
  RemoveGridRowByNr(win()->fg_filter, 2);
  d->btn_print_Click();
  Settle();
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Keine Einträge gefunden"));
  EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Im Filterergebnis sind\r\nkeine Heftromane Einträge vorhanden."));
  EXPECT_TRUE(prints.printed().isEmpty());
  EXPECT_EQ(prints.cancelled(), 0);
}

}  // namespace
