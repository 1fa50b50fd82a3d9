// The files the export job writes, byte for byte against the golden files:
// the exchange pair, the text list and its details text, the HTML list and
// its detail pages; the report with counts, names and sizes; the footers;
// the widths, the links and the values of one record only; its progress.

#include "core/globals.h"
#include "export_jobfixture.h"
#include "platform/ansitextfile.h"
#include "platform/database.h"

#include <QFile>

#include <sqlite3.h>

namespace {

class ExportJobFilesTest : public ExportJobTest {
 protected:
  // Adds an entry with a Details row and the links given; returns its row.
  static ExportRow AddEntryWithLinks(int nr, int links, const QString& person1) {
    RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'Autor', 'Titel %1', 1, 'I', 0, NULL);").arg(nr));
    RunSql(QStringLiteral("INSERT INTO Details (Nr, Ersterscheinung, Person1) VALUES (%1, '2001-01-01', '%2');")
               .arg(nr)
               .arg(person1));
    for (int e = 1; e <= links; ++e)
      RunSql(QStringLiteral("INSERT INTO Links VALUES (%1, %2, %3, 'Text %2', 'Serie');").arg(nr).arg(e).arg(1000 + e));
    return ShownRow(nr, "Autor", QStringLiteral("Titel %1").arg(nr), 1, "I", false, QString());
  }
};

// What the job was told, value by value.
class RecordedProgress : public JobProgress {
 public:
  void advance(qint64 value) override { values.push_back(value); }
  bool stopNow() override {
    ++stopAsked;
    return true;
  }
  std::vector<qint64> values;
  int stopAsked = 0;
};

TEST_F(ExportJobFilesTest, EveryFormatWithDetailsWritesTheGoldenFiles) {
  const ExportResult result = Export(QStringLiteral("Liste.dat"), All());
  EXPECT_EQ(OutFiles(), (QStringList{"Liste.dat", "Liste.html", "Liste.txt", "Liste_Details", "Liste_Details.dat",
                                     "Liste_Details.txt", "Liste_Details/105.html", "Liste_Details/12.html",
                                     "Liste_Details/3.html"}));
  for (const char* name : {"Liste.dat", "Liste_Details.dat", "Liste.txt", "Liste_Details.txt", "Liste.html",
                           "Liste_Details/3.html", "Liste_Details/12.html", "Liste_Details/105.html"})
    EXPECT_EQ(OutBytes(QString::fromLatin1(name)), Golden(QString::fromLatin1(name))) << name;

  EXPECT_EQ(result.report, QStringLiteral("Es wurden 5/3 Einträge exportiert.\r\n"
                                          "Verwendete Dateinamen:\r\n ") +
                               Out("Liste.dat") + "\r\n " + Out("Liste_Details.dat") + "\r\n " + Out("Liste.txt") +
                               "\r\n " + Out("Liste_Details.txt") + "\r\n " + Out("Liste.html") +
                               "\r\nErzeugte Dateigrößen:\r\n 281 Bytes (CSV)\r\n 716 Bytes (CSV Details)\r\n 1004 "
                               "Bytes (Text)\r\n 3232 Bytes (Html)\r\n 2044 Bytes (Text Details)");
  EXPECT_EQ(result.written, (QStringList{Out("Liste.dat"), Out("Liste_Details.dat"), Out("Liste.txt"),
                                         Out("Liste.html"), Out("Liste_Details.txt")}));
  EXPECT_TRUE(result.failed.isEmpty());
  EXPECT_EQ(result.detailCount, 3);
  EXPECT_EQ(result.exportedRows, 5);
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(ExportJobFilesTest, WithoutReadColumnAndDashesTheListsLeaveThemOut) {
  ExportChoices o;
  o.csv = false;
  o.text = o.html = true;
  o.read = o.dashes = false;
  const ExportResult result = Export(QStringLiteral("Ohne.txt"), o);
  EXPECT_EQ(OutBytes("Ohne.txt"), Golden("Ohne.txt"));
  EXPECT_EQ(OutBytes("Ohne.html"), Golden("Ohne.html"));
  EXPECT_EQ(result.report, QStringLiteral("Es wurden 5/0 Einträge exportiert.\r\nVerwendete Dateinamen:\r\n ") +
                               Out("Ohne.txt") + "\r\n " + Out("Ohne.html") + "\r\nErzeugte Dateigrößen:\r\n " +
                               Size("Ohne.txt") + " Bytes (Text)\r\n " + Size("Ohne.html") + " Bytes (Html)");
}

// The headings and size lines by the ticked formats.
TEST_F(ExportJobFilesTest, ResultNamesTheFilesOfTheTickedFormats) {
  struct Case {
    ExportChoices options;
    const char* chosen;
    QStringList names;  // below "out"
    QStringList sizes;  // labels in order
  };
  ExportChoices csvOnly;
  ExportChoices csvDetails;
  csvDetails.details = true;
  ExportChoices textOnly;
  textOnly.csv = false;
  textOnly.text = true;
  ExportChoices htmlDetails;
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
    const ExportResult result = Export(QString::fromLatin1(c.chosen), c.options);
    const bool plural = c.names.size() > 1 || !c.options.csv || c.options.details;
    QString expected = QStringLiteral("Es wurden 5/%1 Einträge exportiert.\r\n").arg(c.options.details ? 3 : 0) +
                       (plural ? "Verwendete Dateinamen:\r\n" : "Verwendeter Dateiname:\r\n");
    for (const QString& name : c.names) expected += QLatin1Char(' ') + Out(name) + "\r\n";
    expected += plural ? "Erzeugte Dateigrößen:" : "Erzeugte Dateigröße:";
    for (int i = 0; i < c.sizes.size(); ++i) expected += "\r\n " + Size(c.names[i]) + " Bytes (" + c.sizes[i] + ")";
    EXPECT_EQ(result.report, expected);
  }
}

// The footers name the filter with its count, or the first and last rows
// as given, whatever their numbers.
TEST_F(ExportJobFilesTest, FootersNameTheFilterOrTheShownRange) {
  const QString filter = QStringLiteral("Nr GRÖßER '10'");
  const QString archive = QStringLiteral("(Archivfilter:'Mond & <Sonne>')");
  const std::vector<ExportRow> filtered(rows.begin() + 2, rows.end());  // 12, 20, 105
  const std::vector<ExportRow> reversed(rows.rbegin(), rows.rend());
  const struct {
    const char* name;
    std::vector<ExportRow> shown;
    ExportFooter footer;
    QStringList numbers;
    QString footerLine;
    QString countLine;
  } cases[] = {
      {"Filter",
       filtered,
       {true, filter, archive},
       {"12", "20", "105"},
       "Perry Rhodan Heftromane gefiltert nach: " + filter + archive + " (3 Einträge)",
       "Es wurden 3/2 Einträge exportiert.\r\n"},
      {"Eins",
       {rows[1]},
       {true, filter, QString()},
       {"7"},
       "Perry Rhodan Heftromane gefiltert nach: " + filter + " (1 Eintrag)",
       "Es wurde 1/0 Eintrag exportiert.\r\n"},
      {"Sortiert", reversed, {}, {"105", "20", "12", "7", "3"}, "Perry Rhodan Heftromane Nummer 105-3",
       "Es wurden 5/3 Einträge exportiert.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name);
    const ExportResult result = Export(name + ".dat", All(), c.shown, c.footer);
    const QStringList text = OutLines(name + ".txt");
    ASSERT_EQ(text.size(), 2 + c.numbers.size() + 2);
    QStringList numbers;
    for (const QString& line : text.mid(2, int(c.numbers.size()))) numbers << line.left(4).trimmed();
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(text.last(), c.footerLine);
    QString html = c.footerLine;
    html.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    const QStringList page = OutLines(name + ".html");
    EXPECT_EQ(page.mid(page.size() - 5, 2), (QStringList{"</TABLE><P><font size=2>", html}));
    EXPECT_TRUE(result.report.startsWith(c.countLine)) << result.report.toStdString();
  }
  EXPECT_EQ(OutLines("Filter.dat").mid(1).join('|'),
            QStringLiteral("\"12\";\"Zebra\";\"Der Titel\";\"-\";\"? ? ?\";\"Nein\";\"Rand\";|"
                           "\"20\";\"ärger\";\"Letzter\";\"1\";\"- - -\";\"Nein\";\"\";|"
                           "\"105\";\"Weiß\";\"Größe ? Maß\";\"5\";\"XII\";\"Ja\";\"€ 5\";"));
}

TEST_F(ExportJobFilesTest, LongValuesAreCutToTheirWidthsAndNumbersStayWhole) {
  // The grid shows what its cells say: longer texts than the columns hold.
  ExportRow row;
  row.nr = 99999;
  row.cells = {"99999", QString(30, 'A'), QString(50, 'T'), "123", "mmmdccclxxxviii", QString(), QString(70, 'B')};
  std::vector<ExportRow> shown = rows;
  shown.push_back(row);
  ExportChoices o;
  o.text = true;
  Export(QStringLiteral("Lang.dat"), o, shown);
  // The exchange file cuts nothing.
  EXPECT_EQ(OutLines("Lang.dat").last(), "\"99999\";\"" + QString(30, 'A') + "\";\"" + QString(50, 'T') +
                                             "\";\"123\";\"mmmdccclxxxviii\";\"Nein\";\"" + QString(70, 'B') + "\";");
  // The list cuts author, cycle and remark; number and edition push on.
  EXPECT_EQ(OutLines("Lang.txt")[7], "99999 " + QString(25, 'A') + " " + QString(50, 'T') + "123  MMMDCCCL Nein " +
                                         QString(64, 'B'));
}

// Each record starts from nothing: 17 links, then 15; persons, then none.
TEST_F(ExportJobFilesTest, EveryRecordHasOnlyItsOwnValues) {
  std::vector<ExportRow> shown = rows;
  shown.push_back(AddEntryWithLinks(200, 17, "Erster"));
  shown.push_back(AddEntryWithLinks(201, 15, ""));
  RunSql(QStringLiteral("UPDATE Details SET Person5='Fünfter' WHERE Nr=200;"));
  Export(QStringLiteral("Links.dat"), All(), shown);

  // The exchange file holds every link, the readable files the first 16.
  const QStringList pair = OutLines("Links_Details.dat");
  EXPECT_EQ(pair[4].count(QStringLiteral("\";")), 18 + 19 + 3 * 17);
  EXPECT_EQ(pair[5].count(QStringLiteral("\";")), 18 + 19 + 3 * 15);
  const QString text = platform::FromAnsi(OutBytes("Links_Details.txt"));
  const QStringList blocks = text.split(QStringLiteral("\r\n\r\n\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(blocks.size(), 5);
  EXPECT_EQ(blocks[3].count(QStringLiteral("Verknüpfung ")), 16);
  EXPECT_TRUE(blocks[3].contains(QStringLiteral("Verknüpfung 16:  Serie #1016 - Text 16")));
  EXPECT_TRUE(blocks[3].contains(QStringLiteral("\r\nPersonen:        Erster, Fünfter\r\n")));
  EXPECT_EQ(blocks[4].count(QStringLiteral("Verknüpfung ")), 15);
  EXPECT_TRUE(blocks[4].contains(QStringLiteral("\r\nPersonen:        \r\n")));
  const QString page = platform::FromAnsi(OutBytes("Links_Details/201.html"));
  EXPECT_EQ(page.count(QStringLiteral("Verknüpfung ")), 15);
  EXPECT_TRUE(page.contains(QStringLiteral(">Verknüpfung 15:</FONT></TD>\r\n<TD><FONT face=Verdana>Serie #1015 - Text 15<")));
  EXPECT_EQ(page.count(QStringLiteral("<TD><FONT face=Verdana>")), 7 + 19 + 15 + 1 + 1);
  EXPECT_EQ(platform::FromAnsi(OutBytes("Links_Details/200.html")).count(QStringLiteral("Verknüpfung ")), 16);
}

// The status values of a record by property, whatever rows the table
// holds: a property missing in between stays empty, one stored twice has
// the value the query gives last, numbers outside 1 to 19 are no property.
TEST_F(ExportJobFilesTest, StatusValuesGoByPropertyTheLastOneStanding) {
  const std::vector<ExportRow> shown = {AddEntryWithLinks(300, 0, "A"), AddEntryWithLinks(301, 0, "B"),
                                        AddEntryWithLinks(302, 0, "C")};
  const char* const rows[] = {
      "(300, 1, 'eins')", "(300, 4, 'vier')", "(300, 19, 'neunzehn')",            // in order, with gaps
      "(301, 2, 'zwei')", "(301, 0, 'null')", "(301, 20, 'zwanzig')",             // outside
      "(301, 3, 'drei')", "(301, 2, 'wieder zwei')", "(301, 5, 'fünf')",          // a property twice
      "(302, 7, 'sieben')", "(302, 7, 'sieben wieder')", "(302, 7, 'und noch')",  // three times
  };
  for (const char* row : rows) RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES %1;").arg(QString::fromUtf8(row)));
  ExportChoices csv;
  csv.csv = csv.details = true;
  Export(QStringLiteral("Status.dat"), csv, shown);

  const QStringList pair = OutLines("Status_Details.dat");
  ASSERT_EQ(pair.size(), 4);
  for (int r = 0; r < 3; ++r) {
    const int nr = 300 + r;
    SCOPED_TRACE(nr);
    // What the rule gives for the rows as the export's query reads them.
    QStringList expected(19);
    auto rs = g_CollectionDb->openRecordset(
        QStringLiteral("SELECT ENum, StatusWert FROM Status WHERE Nr=%1 ORDER BY ENum;").arg(nr));
    for (; !rs->eof(); rs->moveNext()) {
      const int k = rs->value(0).toInt();
      if (k >= 1 && k <= 19) expected[k - 1] = rs->text(1);
    }
    // "v1";"v2";...;"vn";
    const QStringList fields = pair[1 + r].mid(1).chopped(2).split(QStringLiteral("\";\""));
    ASSERT_GE(fields.size(), 18 + 19);
    EXPECT_EQ(fields.mid(18, 19), expected);
  }
  const QStringList twice = pair[2].mid(1).chopped(2).split(QStringLiteral("\";\""));
  EXPECT_TRUE(twice[18 + 1] == QStringLiteral("zwei") || twice[18 + 1] == QStringLiteral("wieder zwei"));
  EXPECT_EQ(twice.mid(18, 5), QStringList({QString(), twice[18 + 1], QStringLiteral("drei"), QString(), QStringLiteral("fünf")}));
}

// What the details text makes of a first appearance and of a link's
// number as other programs may have stored them: a date stands as
// yyyy-mm-dd unless it is the 1900-12-31 of no date, another text not at
// all; a number is whole and above 0, else the links end.
TEST_F(ExportJobFilesTest, DatesAndLinkNumbersAsStoredGiveTheirLines) {
  struct Case {
    const char* stored;     // Ersterscheinung as stored
    const char* shown;      // what its line shows
    const char* linkNum;    // LinkNum as stored
    const char* linkShown;  // the number its line shows; nullptr: no line
  };
  const Case cases[] = {
      {"1961-09-08", "1961-09-08", "7", "7"},
      {"1900-12-31", "", "' 7 '", "7"},
      {"'1961-02-30'", "", "'+7'", "7"},
      {"'0099-01-01'", "", "'07'", "7"},
      {"'1961-9-8'", "1961-09-08", "'7x'", nullptr},
      {"'08.09.1961'", "1961-09-08", "0", nullptr},
      {"''", "", "'\u0663'", nullptr},
      {"' 1961-09-08 '", "1961-09-08", "-1", nullptr},
      {"'1961-09-08 10:11:12'", "1961-09-08", "2147483648", nullptr},
  };
  std::vector<ExportRow> shown;
  int nr = 500;
  for (const Case& c : cases) {
    shown.push_back(AddEntryWithLinks(nr, 0, "P"));
    auto stored = [](const char* value) {
      const QString v = QString::fromUtf8(value);
      return v.startsWith(QLatin1Char('\'')) || !v.contains(QLatin1Char('-')) ? v : QStringLiteral("'%1'").arg(v);
    };
    // Written as they lie, past the engine's checks.
    const QString sql = QStringLiteral("UPDATE Details SET Ersterscheinung=%1 WHERE Nr=%2; "
                                       "INSERT INTO Links VALUES (%2, 1, %3, 'Text', 'Serie');")
                            .arg(stored(c.stored))
                            .arg(nr)
                            .arg(QString::fromUtf8(c.linkNum));
    ASSERT_EQ(sqlite3_exec(g_CollectionDb->handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql.toStdString();
    ++nr;
  }
  ExportChoices text;
  text.csv = false;
  text.text = text.details = true;
  Export(QStringLiteral("Daten.txt"), text, shown);
  const QStringList blocks =
      platform::FromAnsi(OutBytes("Daten_Details.txt")).split(QStringLiteral("\r\n\r\n\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(blocks.size(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.stored);
    EXPECT_TRUE(blocks[int(i)].contains(QStringLiteral("\r\nErsterscheinung: %1\r\n").arg(QString::fromUtf8(c.shown))))
        << blocks[int(i)].section(QStringLiteral("\r\n"), 1, 1).toStdString();
    if (c.linkShown)
      EXPECT_TRUE(blocks[int(i)].contains(QStringLiteral("Verknüpfung 01:  Serie #%1 - Text").arg(c.linkShown)))
          << blocks[int(i)].toStdString();
    else
      EXPECT_FALSE(blocks[int(i)].contains(QStringLiteral("Verknüpfung"))) << c.linkNum;
  }
}

TEST_F(ExportJobFilesTest, DetailsTickedWithoutAnyDetailsWriteTheHeaderAlone) {
  for (const char* table : {"Details", "Gestaltung", "Status", "Links"})
    RunSql(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
  // An earlier export's details text goes: this one has none.
  env.temp.write(QStringLiteral("out/Leer_Details.txt"), "alt\r\n");
  const ExportResult result = Export(QStringLiteral("Leer.dat"), All());
  EXPECT_EQ(OutBytes("Leer_Details.dat"), QByteArray("[Perry Rhodan Details]\r\n"));
  EXPECT_EQ(OutFiles(), (QStringList{"Leer.dat", "Leer.html", "Leer.txt", "Leer_Details", "Leer_Details.dat"}));
  EXPECT_TRUE(result.report.startsWith(QStringLiteral("Es wurden 5/0 Einträge exportiert.\r\n")));
  EXPECT_FALSE(result.report.contains(QStringLiteral("Text Details")));
  EXPECT_TRUE(result.report.contains(QStringLiteral(" Bytes (CSV Details)")));
  // No page, so no link.
  EXPECT_FALSE(platform::FromAnsi(OutBytes("Leer.html")).contains(QStringLiteral("<a href")));
}

TEST_F(ExportJobFilesTest, EmptyListWritesValidFilesWithNoEntries) {
  // The blank row of an empty list holds no entry.
  const ExportResult result = Export(QStringLiteral("Leer.dat"), All(), {ExportRow{}});
  EXPECT_EQ(OutBytes("Leer.dat"), QByteArray("[Perry Rhodan Heftromane]\r\n"));
  EXPECT_EQ(OutBytes("Leer_Details.dat"), QByteArray("[Perry Rhodan Details]\r\n"));
  EXPECT_EQ(OutLines("Leer.txt"),
            (QStringList{"NR   AUTOR                     TITEL                                              AUFL ZYKLUS GL   "
                         "BEMERKUNG",
                         QString(163, '-'), QString(163, '-'), "Perry Rhodan Heftromane Nummer -"}));
  const QStringList html = OutLines("Leer.html");
  EXPECT_EQ(html[html.size() - 6], QStringLiteral("</TR>"));
  EXPECT_TRUE(result.report.startsWith(QStringLiteral("Es wurden 0/0 Einträge exportiert.\r\n")));
}

TEST_F(ExportJobFilesTest, ReexportReplacesTheFilesAndKeepsOtherPages) {
  Export(QStringLiteral("Liste.dat"), All());
  env.temp.write(QStringLiteral("out/Liste_Details/999.html"), "eigene Seite");
  env.temp.write(QStringLiteral("out/Liste_Details/3.html"), "alt");
  RunSql(QStringLiteral("DELETE FROM Details WHERE Nr=105;"));
  Export(QStringLiteral("Liste.dat"), All());
  EXPECT_EQ(OutBytes("Liste_Details/3.html"), Golden("Liste_Details/3.html"));
  EXPECT_EQ(OutBytes("Liste_Details/999.html"), QByteArray("eigene Seite"));
  // A page of an entry that lost its details stays from the export before.
  EXPECT_EQ(OutBytes("Liste_Details/105.html"), Golden("Liste_Details/105.html"));
  EXPECT_FALSE(platform::FromAnsi(OutBytes("Liste.html")).contains(QStringLiteral("105.html")));
  EXPECT_EQ(OutLines("Liste_Details.dat").size(), 3);
}

// A step per row, two with details, the row without an entry counted too;
// the export cannot be stopped, so it never asks.
TEST_F(ExportJobFilesTest, ProgressCountsEveryShownRow) {
  std::vector<ExportRow> shown = rows;
  shown.insert(shown.begin() + 1, ExportRow{});
  for (const bool details : {false, true}) {
    SCOPED_TRACE(details);
    ExportChoices o;
    o.details = details;
    ExportInput input;
    input.choices = o;
    input.rows = shown;
    RecordedProgress progress;
    const ExportResult result = Export(QStringLiteral("Fort.dat"), o, shown, {}, progress);
    const int step = details ? 2 : 1;
    EXPECT_EQ(ExportProgressMaximum(input), 6 * step);
    EXPECT_EQ(progress.values, (std::vector<qint64>{step, 2 * step, 3 * step, 4 * step, 5 * step, 6 * step}));
    EXPECT_EQ(progress.stopAsked, 0);
    EXPECT_EQ(result.exportedRows, 5);
  }
}

}  // namespace
