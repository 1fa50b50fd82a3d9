// The files of an export, byte for byte against the golden files: the
// exchange pair, the text list and its details text, the HTML list and its
// detail pages; the result box with counts, names and sizes; the footers of
// a filter result; the widths, the links and the values of one record only.

#include "export_fixture.h"
#include "keyinput.h"
#include "filter/frm_filter.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/textbox.h"
#include "platform/ansitextfile.h"
#include "platform/flexgrid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>

namespace {

class ExportFilesTest : public ExportTest {
 protected:
  // Taken from the file on disk, so an expected result text follows whatever was written.
  QString Size(const QString& name) const { return QString::number(QFileInfo(Out(name)).size()); }
  // The lines of a file below "out" as the program wrote them.
  QStringList OutLines(const QString& name) const { return platform::ReadAnsiLines(Out(name)).value_or(QStringList()); }
  // Adds an entry after the fixture's with a Details row and the links given.
  static void AddEntryWithLinks(int nr, int links, const QString& person1) {
    // Both %1 take the number, so 200 gets the title "Titel 200". The grid does not learn of the
    // row by itself: call Reload before exporting it.
    RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'Autor', 'Titel %1', 1, 'I', 0, NULL);").arg(nr));
    RunSql(QStringLiteral("INSERT INTO Details (Nr, Ersterscheinung, Person1) VALUES (%1, '2001-01-01', '%2');")
               .arg(nr)
               .arg(person1));
    // Link 16 of entry 200 becomes (200, 16, 1016, 'Text 16', 'Serie'). Numbers from 1001 up let a
    // test tell from the text alone which link it sees.
    for (int e = 1; e <= links; ++e)
      RunSql(QStringLiteral("INSERT INTO Links VALUES (%1, %2, %3, 'Text %2', 'Serie');").arg(nr).arg(e).arg(1000 + e));
  }
};

TEST_F(ExportFilesTest, EveryFormatWithDetailsWritesTheGoldenFiles) {
  Export(QStringLiteral("Liste.dat"), All());
  // The order is that of plain strings: "." sorts before "_", and "105" before "12" before "3".
  // Entries 7 and 20 have no Details row and so no page.
  EXPECT_EQ(OutFiles(), (QStringList{"Liste.dat", "Liste.html", "Liste.txt", "Liste_Details", "Liste_Details.dat",
                                     "Liste_Details.txt", "Liste_Details/105.html", "Liste_Details/12.html",
                                     "Liste_Details/3.html"}));
  // Whole files are compared as bytes, so encoding and line ends count as much as the text.
  for (const char* name : {"Liste.dat", "Liste_Details.dat", "Liste.txt", "Liste_Details.txt", "Liste.html",
                           "Liste_Details/3.html", "Liste_Details/12.html", "Liste_Details/105.html"})
    EXPECT_EQ(OutBytes(QString::fromLatin1(name)), Golden(QString::fromLatin1(name))) << name;

  // Five list entries, three of them with details. The two lists differ in order: the details text
  // is named before the HTML file, but its size comes last. The detail pages are not named at all.
  EXPECT_EQ(Result(), QStringLiteral("Es wurden 5/3 Einträge exportiert.\r\n"
                                     "Verwendete Dateinamen:\r\n ") +
                          Out("Liste.dat") + "\r\n " + Out("Liste_Details.dat") + "\r\n " + Out("Liste.txt") + "\r\n " +
                          Out("Liste_Details.txt") + "\r\n " + Out("Liste.html") +
                          "\r\nErzeugte Dateigrößen:\r\n 281 Bytes (CSV)\r\n 716 Bytes (CSV Details)\r\n 1004 Bytes "
                          "(Text)\r\n 3232 Bytes (Html)\r\n 2044 Bytes (Text Details)");
  EXPECT_EQ(exporter->ExportDetailCount, 3);
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(ExportFilesTest, WithoutReadColumnAndDashesTheListsLeaveThemOut) {
  Options o;
  o.csv = false;
  o.text = o.html = true;
  o.read = o.dashes = false;
  Export(QStringLiteral("Ohne.txt"), o);
  EXPECT_EQ(OutBytes("Ohne.txt"), Golden("Ohne.txt"));
  EXPECT_EQ(OutBytes("Ohne.html"), Golden("Ohne.html"));
  // The second count is 0 because the details box is not ticked, although three entries have
  // details. The sizes can come from the disk here, since the golden files already fix the
  // contents.
  EXPECT_EQ(Result(), QStringLiteral("Es wurden 5/0 Einträge exportiert.\r\nVerwendete Dateinamen:\r\n ") + Out("Ohne.txt") +
                          "\r\n " + Out("Ohne.html") + "\r\nErzeugte Dateigrößen:\r\n " + Size("Ohne.txt") +
                          " Bytes (Text)\r\n " + Size("Ohne.html") + " Bytes (Html)");
}

// The headings and size lines by the ticked formats.
TEST_F(ExportFilesTest, ResultNamesTheFilesOfTheTickedFormats) {
  // names and sizes run in parallel: the label at an index belongs to the file at the same index.
  struct Case {
    Options options;
    const char* chosen;
    QStringList names;  // below "out"
    QStringList sizes;  // labels in order
  };
  Options csvOnly;
  Options csvDetails;
  csvDetails.details = true;
  Options textOnly;
  textOnly.csv = false;
  textOnly.text = true;
  // The pages of an HTML export with details add neither a name nor a size, so this case expects
  // d.html alone.
  Options htmlDetails;
  htmlDetails.csv = false;
  htmlDetails.html = true;
  htmlDetails.details = true;
  const std::vector<Case> cases = {
      {csvOnly, "a.dat", {"a.dat"}, {"CSV"}},
      {csvDetails, "b.dat", {"b.dat", "b_Details.dat"}, {"CSV", "CSV Details"}},
      {textOnly, "c.txt", {"c.txt"}, {"Text"}},
      {htmlDetails, "d.html", {"d.html"}, {"Html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Export(QString::fromLatin1(c.chosen), c.options);
    // The wording follows the ticked boxes rather than the number of files: only the exchange file
    // without details gets the singular. The text list c.txt is one file and still reads
    // "Dateinamen".
    const bool plural = c.names.size() > 1 || !c.options.csv || c.options.details;
    QString expected = QStringLiteral("Es wurden 5/%1 Einträge exportiert.\r\n").arg(c.options.details ? 3 : 0) +
                       (plural ? "Verwendete Dateinamen:\r\n" : "Verwendeter Dateiname:\r\n");
    // A name line ends with a line break, while a size line below starts with one, so the text
    // ends without a break.
    for (const QString& name : c.names) expected += QLatin1Char(' ') + Out(name) + "\r\n";
    expected += plural ? "Erzeugte Dateigrößen:" : "Erzeugte Dateigröße:";
    for (int i = 0; i < c.sizes.size(); ++i)
      expected += "\r\n " + Size(c.names[i]) + " Bytes (" + c.sizes[i] + ")";
    EXPECT_EQ(Result(), expected);
  }
}

TEST_F(ExportFilesTest, FilterResultCarriesItsDescriptionInTheFooters) {
  // Nr with the operator of that index (0 "IST", 3 "GRÖßER").
  auto filterBy = [this](int op, const QString& value) {
    // The handler has to be queued before the menu click, which opens the filter dialog and runs
    // it there. That happens inside this call, so capturing op and value by reference holds.
    modal.queue([&](QDialog* d) {
      auto* f = static_cast<frm_filter*>(d);
      f->cmb_choose[0]->setCurrentIndex(0);
      f->cmb_ver[0]->setCurrentIndex(op);
      TypeInto(f->txt_1[0], value);
      f->btn_ausf->click();
    });
    win()->mnu_filter_Click();
    ASSERT_TRUE(IsFilterGrid(g_CurrentGrid));
    ASSERT_FALSE(g_FilterText.isEmpty());
  };
  filterBy(3, QStringLiteral("10"));
  // The note carries &, < and >, so the HTML footer has something to escape while the text footer
  // shows it as it is.
  g_ArchiveFilterNote = QStringLiteral("(Archivfilter:'Mond & <Sonne>')");
  Options o = All();
  Export(QStringLiteral("Filter.dat"), o);
  const QString footer = QStringLiteral("Perry Rhodan Heftromane gefiltert nach: ") + g_FilterText + g_ArchiveFilterNote;
  const QStringList text = OutLines("Filter.txt");
  // Two heading lines, the three entries above 10, then the closing rule and the footer.
  ASSERT_EQ(text.size(), 2 + 3 + 2);
  QStringList numbers;
  // The number column is four characters wide.
  for (const QString& line : text.mid(2, 3)) numbers << line.left(4).trimmed();
  EXPECT_EQ(numbers, (QStringList{"12", "20", "105"}));
  EXPECT_EQ(text.last(), footer + " (3 Einträge)");
  QString html = footer + " (3 Einträge)";
  // The ampersand has to be replaced first; otherwise the "&lt;" made from "<" would turn into
  // "&amp;lt;".
  html.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
  EXPECT_EQ(OutLines("Filter.html").mid(OutLines("Filter.html").size() - 5, 2),
            (QStringList{"</TABLE><P><font size=2>", html}));
  EXPECT_EQ(OutLines("Filter.dat").mid(1).join('|'),
            QStringLiteral("\"12\";\"Zebra\";\"Der Titel\";\"-\";\"? ? ?\";\"Nein\";\"Rand\";|"
                           "\"20\";\"ärger\";\"Letzter\";\"1\";\"- - -\";\"Nein\";\"\";|"
                           "\"105\";\"Weiß\";\"Größe ? Maß\";\"5\";\"XII\";\"Ja\";\"€ 5\";"));
  // Of 12, 20 and 105, only 12 and 105 have details.
  EXPECT_TRUE(Result().startsWith(QStringLiteral("Es wurden 3/2 Einträge exportiert.\r\n")));
  // The same menu entry switches the filter on and off, so without this click the next filterBy
  // would get no dialog.
  win()->mnu_filter_Click();  // off

  filterBy(0, QStringLiteral("7"));
  // The note is a global and would otherwise turn up in the next footer as well.
  g_ArchiveFilterNote.clear();
  Export(QStringLiteral("Eins.txt"), [] {
    Options one;
    one.csv = false;
    one.text = true;
    return one;
  }());
  // A single hit takes the singular in both places, "1 Eintrag" in the footer and "Es wurde" in
  // the result box.
  EXPECT_EQ(OutLines("Eins.txt").last(),
            QStringLiteral("Perry Rhodan Heftromane gefiltert nach: ") + g_FilterText + " (1 Eintrag)");
  EXPECT_TRUE(Result().startsWith(QStringLiteral("Es wurde 1/0 Eintrag exportiert.\r\n")));
}

TEST_F(ExportFilesTest, FooterNamesTheFirstAndLastShownNumbers) {
  // Sorted by author descending: the shown order, whatever the numbers.
  SortGridByColumn(list(), 1);
  Options o;
  o.csv = false;
  o.text = true;
  Export(QStringLiteral("Sortiert.txt"), o);
  const QStringList lines = OutLines("Sortiert.txt");
  QStringList numbers;
  for (const QString& line : lines.mid(2, 5)) numbers << line.left(4).trimmed();
  // Column(0) gives the numbers as the grid shows them, so this pins the file to the sorted order
  // before the footer is checked against it.
  EXPECT_EQ(numbers, Column(0));
  EXPECT_EQ(lines.last(), "Perry Rhodan Heftromane Nummer " + numbers.first() + "-" + numbers.last());
}

TEST_F(ExportFilesTest, LongValuesAreCutToTheirWidthsAndNumbersStayWhole) {
  // The extra row exists in the grid alone, with no entry behind it in the database. Column 5 is
  // left unset and comes out as "Nein".
  list()->setRows(list()->rows() + 1);
  const int r = list()->rows() - 1;
  // The grid shows what its cells say: longer texts than the columns hold.
  for (const auto& [c, text] : std::vector<std::pair<int, QString>>{{0, "99999"},
                                                                    {1, QString(30, 'A')},
                                                                    {2, QString(50, 'T')},
                                                                    {3, "123"},
                                                                    {4, "mmmdccclxxxviii"},
                                                                    {6, QString(70, 'B')}})
    list()->setTextMatrix(r, c, text);
  Options o;
  o.text = true;
  Export(QStringLiteral("Lang.dat"), o);
  // The exchange file cuts nothing.
  EXPECT_EQ(OutLines("Lang.dat").last(), "\"99999\";\"" + QString(30, 'A') + "\";\"" + QString(50, 'T') +
                                             "\";\"123\";\"mmmdccclxxxviii\";\"Nein\";\"" + QString(70, 'B') + "\";");
  // The list cuts author, cycle and remark; number and edition push on.
  EXPECT_EQ(OutLines("Lang.txt")[7], "99999 " + QString(25, 'A') + " " + QString(50, 'T') + "123  MMMDCCCL Nein " +
                                         QString(64, 'B'));
}

// Each record starts from nothing: 17 links, then 15; persons, then none.
TEST_F(ExportFilesTest, EveryRecordHasOnlyItsOwnValues) {
  // The fuller record comes directly before the poorer one, so a link or person left over from 200
  // would show up in 201.
  AddEntryWithLinks(200, 17, "Erster");
  AddEntryWithLinks(201, 15, "");
  RunSql(QStringLiteral("UPDATE Details SET Person5='Fünfter' WHERE Nr=200;"));
  // The new entries were written past the running program, and the export takes its rows from the
  // grid.
  Reload();
  Export(QStringLiteral("Links.dat"), All());

  // The exchange file holds every link, the readable files the first 16.
  const QStringList pair = OutLines("Links_Details.dat");
  // Index 0 is the header and 1 to 3 are entries 3, 12 and 105, so 200 is at 4 and 201 at 5. Each
  // link adds three fields: 17 links give 51 and 15 give 45, on top of the same fixed part.
  EXPECT_EQ(pair[4].count(QStringLiteral("\";")), 18 + 19 + 3 * 17);
  EXPECT_EQ(pair[5].count(QStringLiteral("\";")), 18 + 19 + 3 * 15);
  const QString text = platform::FromAnsi(OutBytes("Links_Details.txt"));
  // Two blank lines, that is three line breaks in a row, separate the records, which gives five
  // blocks with 200 at index 3 and 201 at 4.
  const QStringList blocks = text.split(QStringLiteral("\r\n\r\n\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(blocks.size(), 5);
  EXPECT_EQ(blocks[3].count(QStringLiteral("Verknüpfung ")), 16);
  EXPECT_TRUE(blocks[3].contains(QStringLiteral("Verknüpfung 16:  Serie #1016 - Text 16")));
  // Persons 1 and 5 are joined directly; the empty ones between them leave no stray commas.
  EXPECT_TRUE(blocks[3].contains(QStringLiteral("\r\nPersonen:        Erster, Fünfter\r\n")));
  EXPECT_EQ(blocks[4].count(QStringLiteral("Verknüpfung ")), 15);
  // Without persons the label stays and its value is empty.
  EXPECT_TRUE(blocks[4].contains(QStringLiteral("\r\nPersonen:        \r\n")));
  const QString page = platform::FromAnsi(OutBytes("Links_Details/201.html"));
  EXPECT_EQ(page.count(QStringLiteral("Verknüpfung ")), 15);
  EXPECT_TRUE(page.contains(QStringLiteral(">Verknüpfung 15:</FONT></TD>\r\n<TD><FONT face=Verdana>Serie #1015 - Text 15<")));
  // The 15 in the sum is the links, one value cell each; a cell carried over from entry 200 would
  // raise the count.
  EXPECT_EQ(page.count(QStringLiteral("<TD><FONT face=Verdana>")), 7 + 19 + 15 + 1 + 1);
  EXPECT_EQ(platform::FromAnsi(OutBytes("Links_Details/200.html")).count(QStringLiteral("Verknüpfung ")), 16);
}

TEST_F(ExportFilesTest, DetailsTickedWithoutAnyDetailsWriteTheHeaderAlone) {
  // All four tables are emptied, while HEFTLIST keeps its five entries.
  for (const char* table : {"Details", "Gestaltung", "Status", "Links"})
    RunSql(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
  // An earlier export's details text goes: this one has none.
  env.temp.write(QStringLiteral("out/Leer_Details.txt"), "alt\r\n");
  Export(QStringLiteral("Leer.dat"), All());
  EXPECT_EQ(OutBytes("Leer_Details.dat"), QByteArray("[Perry Rhodan Details]\r\n"));
  // The exchange details file is written with its header alone and the page folder is made but
  // stays empty, whereas the old details text is removed and not replaced.
  EXPECT_EQ(OutFiles(), (QStringList{"Leer.dat", "Leer.html", "Leer.txt", "Leer_Details", "Leer_Details.dat"}));
  EXPECT_TRUE(Result().startsWith(QStringLiteral("Es wurden 5/0 Einträge exportiert.\r\n")));
  EXPECT_FALSE(Result().contains(QStringLiteral("Text Details")));
  EXPECT_TRUE(Result().contains(QStringLiteral(" Bytes (CSV Details)")));
  // No page, so no link.
  EXPECT_FALSE(platform::FromAnsi(OutBytes("Leer.html")).contains(QStringLiteral("<a href")));
}

TEST_F(ExportFilesTest, EmptyListWritesValidFilesWithNoEntries) {
  // SetUp has already started the program on five entries, so that one is closed before an empty
  // one starts. The test framework calls TearDown once more at the end, so it has to bear a second
  // call.
  TearDown();
  StartWith({});
  ASSERT_EQ(list()->rows(), 2);  // the blank row
  Export(QStringLiteral("Leer.dat"), All());
  EXPECT_EQ(OutBytes("Leer.dat"), QByteArray("[Perry Rhodan Heftromane]\r\n"));
  EXPECT_EQ(OutBytes("Leer_Details.dat"), QByteArray("[Perry Rhodan Details]\r\n"));
  // The blank grid row must not be exported: the two rules follow each other directly, and the
  // footer has no first or last number around its dash.
  EXPECT_EQ(OutLines("Leer.txt"),
            (QStringList{"NR   AUTOR                     TITEL                                              AUFL ZYKLUS GL   "
                         "BEMERKUNG",
                         QString(163, '-'), QString(163, '-'), "Perry Rhodan Heftromane Nummer -"}));
  const QStringList html = OutLines("Leer.html");
  // The footer begins five lines from the end with "</TABLE>", so this is the line just before the
  // table closes.
  EXPECT_EQ(html[html.size() - 6], QStringLiteral("</TR>"));
  // Zero takes the plural, like five.
  EXPECT_TRUE(Result().startsWith(QStringLiteral("Es wurden 0/0 Einträge exportiert.\r\n")));
}

TEST_F(ExportFilesTest, ReexportReplacesTheFilesAndKeepsOtherPages) {
  Export(QStringLiteral("Liste.dat"), All());
  // One page under a number the list does not have and one with outdated content: the export has
  // to leave the first alone and overwrite the second.
  env.temp.write(QStringLiteral("out/Liste_Details/999.html"), "eigene Seite");
  env.temp.write(QStringLiteral("out/Liste_Details/3.html"), "alt");
  // The Gestaltung and Status rows of 105 stay, so this also shows that the Details row alone
  // decides whether an entry is exported with details.
  RunSql(QStringLiteral("DELETE FROM Details WHERE Nr=105;"));
  Export(QStringLiteral("Liste.dat"), All());
  EXPECT_EQ(OutBytes("Liste_Details/3.html"), Golden("Liste_Details/3.html"));
  EXPECT_EQ(OutBytes("Liste_Details/999.html"), QByteArray("eigene Seite"));
  // A page of an entry that lost its details stays from the export before.
  EXPECT_EQ(OutBytes("Liste_Details/105.html"), Golden("Liste_Details/105.html"));
  EXPECT_FALSE(platform::FromAnsi(OutBytes("Liste.html")).contains(QStringLiteral("105.html")));
  // The header, entry 3 and entry 12. The line break inside the last value of 3 does not add a
  // line.
  EXPECT_EQ(OutLines("Liste_Details.dat").size(), 3);
}

}  // namespace
